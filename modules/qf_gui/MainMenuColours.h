#pragma once

// The menu bar's colours, read by the menu-bar kit from its look-and-feel; each reader has defaults of its own
// for a look that is not a QfLookAndFeel.
struct MainMenuColours
{
    juce::Colour backgroundTopColour;
    juce::Colour backgroundBottomColour;
    juce::Colour onColour;
    juce::Colour normalColour;
    juce::Colour disabledColour;
    // The USB button blinks between normalColour and this.
    juce::Colour blinkColour;
};
