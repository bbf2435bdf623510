#include "Gallery.h"

#include <qf_gui/include_qf_gui.h>

namespace
{
// One line in each embedded Lato face, then lines in fonts made from a name as the widgets make them, which the
// font policy resolves.
class FontSheet : public juce::Component
{
public:
    FontSheet()
    {
        const auto lato = [this] (const char* caption, bool bold, bool italic)
        { lines.push_back ({ caption, juce::Font (qf_embedded_fonts::lato (bold, italic)).withHeight (height) }); };

        lato ("Lato Regular (embedded)", false, false);
        lato ("Lato Bold (embedded)", true, false);
        lato ("Lato Italic (embedded)", false, true);
        lato ("Lato Bold Italic (embedded)", true, true);
        lines.push_back ({ "default sans, plain", juce::Font (height) });
        lines.push_back ({ "default sans, bold", juce::Font (height, juce::Font::bold) });
        lines.push_back ({ "default sans, italic", juce::Font (height, juce::Font::italic) });
        lines.push_back ({ "\"Helvetica Neue\" Regular", juce::Font ("Helvetica Neue", "Regular", height) });

        setSize (1000, (int) lines.size() * rowHeight + 20);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff242424));

        for (size_t i = 0; i < lines.size(); ++i)
        {
            const juce::Rectangle<int> row (10, 10 + (int) i * rowHeight, getWidth() - 20, rowHeight);
            const auto box = row.withTrimmedLeft (310).withSizeKeepingCentre (row.getWidth() - 310, (int) height);

            g.setColour (juce::Colour (0xff3a3a3a));
            g.fillRect (box);
            g.setColour (juce::Colour (0xffa0a0a0));
            g.setFont (juce::Font (13.0f));
            g.drawText (lines[i].caption + "  -> " + lines[i].font.getTypefacePtr()->getName() + " "
                            + lines[i].font.getTypefacePtr()->getStyle(),
                        row.withWidth (300), juce::Justification::centredLeft, true);

            g.setColour (juce::Colour (0xffd9d9d9));
            g.setFont (lines[i].font);
            g.drawText ("Ygp QF Varnel 2: -12.5 dB LUFS 0123456789", box, juce::Justification::centredLeft, false);
        }
    }

private:
    struct Line
    {
        juce::String caption;
        juce::Font font;
    };

    static constexpr float height = 22.0f;
    static constexpr int rowHeight = 40;
    std::vector<Line> lines;
};
} // namespace

QF_GALLERY_PAGE (fonts)
{
    FontSheet sheet;
    out.save ("lines", sheet, 1.0f);
    out.save ("lines", sheet, 2.0f);
}
