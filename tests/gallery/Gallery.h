#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The picture book of the GUI: each page file registers itself with QF_GALLERY_PAGE and writes its sheets.
namespace qf_gallery
{
class Output
{
public:
    explicit Output (juce::File folderToWrite) : folder (std::move (folderToWrite)) {}

    // Writes <page>_<name>@<scale>x.png from the component at its present size.
    bool save (const juce::String& name, juce::Component& component, float scale);
    bool saveImage (const juce::String& name, const juce::Image& image);

    // A probe of a picture: a failed one is reported and makes the program fail.
    bool check (bool passed, const juce::String& what);

    juce::String pageName;
    int filesWritten = 0;
    int failures = 0;

private:
    juce::File folder;
};

using PageFunction = void (*) (Output&);

struct Registration
{
    Registration (const char* name, PageFunction function);
};
} // namespace qf_gallery

#define QF_GALLERY_PAGE(id)                                                                           \
    static void qfGalleryPage_##id (qf_gallery::Output&);                                            \
    static const qf_gallery::Registration qfGalleryRegistration_##id (#id, qfGalleryPage_##id);       \
    static void qfGalleryPage_##id (qf_gallery::Output& out)
