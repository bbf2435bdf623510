#pragma once

#include <qf_gui/include_qf_gui.h>

// The look of the analyser settings window: rotary knobs with their caption above and value box below, and
// toggles drawn as tick boxes for any framework toggle button placed in it.
class QfFftDefault_LAF : public juce::LookAndFeel_V4
{
public:
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

    // Whether text drawn over a colour should be black rather than white: its perceived brightness.
    static bool isLight (juce::Colour colour);

    juce::Colour powerCaptionColour { juce::Colours::whitesmoke };
    juce::Colour tickColour { juce::Colours::transparentBlack };

private:
    static void drawNeedle (juce::Graphics& g, juce::Point<float> centre, float radius, float angle);
};
