#include "Gallery.h"

#include <PaletteEntries.h>
#include <gui/look/Palettes.h>

namespace
{
// Every palette entry as a swatch with its name and value; colours with alpha sit on a chequerboard so their
// transparency shows.
class PaletteSheet : public juce::Component
{
public:
    PaletteSheet() : entries (QF_PALETTE_ENTRIES)
    {
        const auto rows = ((int) entries.size() + columns - 1) / columns;
        setSize (columns * cellWidth + 2 * margin, rows * cellHeight + 2 * margin);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff303030));

        for (size_t i = 0; i < entries.size(); ++i)
        {
            const auto& [name, colour] = entries[i];
            const juce::Rectangle<int> cell (margin + (int) (i % columns) * cellWidth, margin + (int) (i / columns) * cellHeight,
                                             cellWidth - 8, cellHeight - 8);
            auto swatch = cell.withHeight (40);

            g.fillCheckerBoard (swatch.toFloat(), 8.0f, 8.0f, juce::Colours::white, juce::Colour (0xffc0c0c0));
            g.setColour (colour);
            g.fillRect (swatch);
            g.setColour (juce::Colours::black);
            g.drawRect (swatch);

            g.setColour (juce::Colours::white);
            g.setFont (juce::Font (13.0f));
            g.drawText (juce::String (name).fromLastOccurrenceOf (":", false, false), cell.withTop (swatch.getBottom() + 2).withHeight (16),
                        juce::Justification::centredLeft, true);
            g.setColour (juce::Colour (0xffa0a0a0));
            g.setFont (juce::Font (12.0f));
            g.drawText (juce::String (name).upToLastOccurrenceOf ("::", false, false) + "  "
                            + colour.toDisplayString (true),
                        cell.withTop (swatch.getBottom() + 18).withHeight (14), juce::Justification::centredLeft, true);
        }
    }

private:
    static constexpr int columns = 6, cellWidth = 220, cellHeight = 84, margin = 12;
    std::vector<std::pair<std::string, juce::Colour>> entries;
};
} // namespace

QF_GALLERY_PAGE (palettes)
{
    PaletteSheet sheet;
    out.save ("swatches", sheet, 1.0f);
    out.save ("swatches", sheet, 2.0f);
}
