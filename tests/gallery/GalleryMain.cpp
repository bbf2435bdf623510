#include "Gallery.h"

#include <ComponentRender.h>
#include <DisplayLoss.h>
#include <qf_gui/include_qf_gui.h>

#include <map>

namespace qf_gallery
{
static std::map<juce::String, PageFunction>& pages()
{
    static std::map<juce::String, PageFunction> all;
    return all;
}

Registration::Registration (const char* name, PageFunction function) { pages()[name] = function; }

bool Output::save (const juce::String& name, juce::Component& component, float scale)
{
    return saveImage (name + "@" + juce::String (scale, scale == std::floor (scale) ? 0 : 2) + "x",
                      qf_test::renderComponent (component, scale));
}

bool Output::saveImage (const juce::String& name, const juce::Image& image)
{
    const auto file = folder.getChildFile (pageName + "_" + name + ".png");
    file.deleteFile();
    bool written = false;

    if (image.isValid())
        if (auto stream = file.createOutputStream())
            written = juce::PNGImageFormat().writeImageToStream (image, *stream);

    written ? ++filesWritten : ++failures;
    return written;
}

bool Output::check (bool passed, const juce::String& what)
{
    if (! passed)
    {
        std::fprintf (stderr, "%s: check failed: %s\n", pageName.toRawUTF8(), what.toRawUTF8());
        ++failures;
    }
    return passed;
}
} // namespace qf_gallery

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: qf_gallery <folder> [page ...]\n");
        return 2;
    }

    display_loss::stopWithAMessage();
    juce::ScopedJuceInitialiser_GUI juce;
    // Pages draw their text as the editor does, through the font policy.
    QfFontPolicy fontPolicy;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    juce::StringArray wanted;
    for (int i = 2; i < argc; ++i)
        wanted.add (argv[i]);

    qf_gallery::Output out (folder);
    for (auto& [name, function] : qf_gallery::pages())
    {
        if (! wanted.isEmpty() && ! wanted.contains (name))
            continue;

        out.pageName = name;
        const auto before = out.filesWritten;
        function (out);
        std::printf ("%s: %d files\n", name.toRawUTF8(), out.filesWritten - before);
        if (out.filesWritten == before)
            ++out.failures;
    }

    std::printf ("%d files written, %d failed\n", out.filesWritten, out.failures);
    return out.failures == 0 ? 0 : 1;
}
