#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

// Every palette entry by name as a second translation unit sees it.
std::vector<std::pair<std::string, juce::Colour>> paletteSeenFromSecondUnit();
