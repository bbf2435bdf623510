#include "PaletteSecondUnit.h"
#include "PaletteEntries.h"
#include <gui/look/Palettes.h>

std::vector<std::pair<std::string, juce::Colour>> paletteSeenFromSecondUnit()
{
    return QF_PALETTE_ENTRIES;
}
