#pragma once

#include "HostSession.h"

// What the host proofs read back: the plug-in's settings through its saved state and the screen's pixels.
namespace host_screen
{
// One of the plug-in's settings as the host's saved state holds it.
inline juce::var savedSetting (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    return treeIn (saveOf (plugin)).getChildWithName ("SETTINGS").getChildWithProperty ("NAME", name)["VALUE"];
}

// One bitmap view per picture: a view per pixel cost the sanitizer build more than the painting it checks.
inline int changedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            changed += first.getPixelColour (x, y) != second.getPixelColour (x, y) ? 1 : 0;
    return changed;
}

// Into the test output, for a person to look at.
inline void saveSnapshot (const juce::Image& shot, const juce::String& name)
{
    const auto folder = juce::File (QF_HOST_OUTPUT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (shot, out);
}
} // namespace host_screen
