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
        // Each palette starts a section of its own under its name.
        int row = -1, column = columns;
        juce::String section;
        for (const auto& [name, colour] : entries)
        {
            const auto palette = juce::String (name).upToLastOccurrenceOf ("::", false, false);
            if (palette != section || column == columns)
            {
                if (palette != section)
                    headings.push_back ({ palette, top (++row) });
                ++row;
                column = 0;
                section = palette;
            }
            cells.push_back ({ margin + column++ * cellWidth, top (row), cellWidth - 8, cellHeight - 8 });
        }
        setSize (columns * cellWidth + 2 * margin, top (row + 1) + margin);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff303030));

        for (const auto& [title, y] : headings)
        {
            g.setColour (juce::Colours::white);
            g.setFont (juce::Font (18.0f, juce::Font::bold));
            g.drawText (title, margin, y + cellHeight - 30, getWidth() - 2 * margin, 24, juce::Justification::bottomLeft);
        }

        for (size_t i = 0; i < entries.size(); ++i)
        {
            const auto& [name, colour] = entries[i];
            const auto cell = cells[i];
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
    static int top (int row) { return margin + row * cellHeight; }

    std::vector<std::pair<std::string, juce::Colour>> entries;
    std::vector<juce::Rectangle<int>> cells;
    std::vector<std::pair<juce::String, int>> headings;
};
} // namespace

QF_GALLERY_PAGE (palettes)
{
    PaletteSheet sheet;
    out.save ("swatches", sheet, 1.0f);
    out.save ("swatches", sheet, 2.0f);
}
