#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A row of n labelled segments; the selected one is lit. With one position an on/off switch, or a momentary
// push button when not latching.
class VN2d_SettingsSwitch : public juce::Component
{
public:
    explicit VN2d_SettingsSwitch (int numPositions);
    ~VN2d_SettingsSwitch() override;

    void defineValuesText (juce::Array<juce::String> newLabels);
    void setValue (int v);
    int getValue() const;
    void setLatching (bool shouldLatch);

    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onClick;

    int getNumPositions() const { return positions; }
    int getPressedSegment() const { return pressed; }
    juce::Rectangle<float> getSegmentBounds (int i) const { return segments[i]; }
    juce::Rectangle<float> getBoxBounds() const { return box; }
    float getScale() const { return scale; }
    const juce::Font& getFont() const { return font; }

private:
    const int positions;
    int selected = -1;
    juce::Array<juce::String> labels;
    float scale = 1.0f;
    float lineThickness = 1.0f;
    float boxCorner = 10.0f;
    float segmentCorner = 8.0f;
    float segmentInset = 3.0f;
    bool latching = true;
    juce::Rectangle<float> box;
    juce::Array<juce::Rectangle<float>> segments;
    juce::Font font;
    int pressed = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_SettingsSwitch)
};
