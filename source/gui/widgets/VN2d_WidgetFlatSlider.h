#pragma once

#include "VN2d_FlatSlider.h"

#include <core/ParameterTools.h>

// The side widget's read-out: the RMS level, the crest factor, or the input/output gain, which alone can be
// dragged and typed. A press on a level or crest reading resets it.
class VN2d_WidgetFlatSlider : public VN2d_FlatSlider
{
public:
    VN2d_WidgetFlatSlider();
    ~VN2d_WidgetFlatSlider() override;

    void setSliderMode (const ParamData::WindowMeterWidgetMode& newMode);
    void setIoGain (const float& gain);
    void setLevelReading (const float& newLevel);
    void setCrestReading (const float& newCrest);

    juce::String getValueBoxTextForValue (const float& value) override;
    void resized() override;
    void enablementChanged() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify (const juce::MouseEvent&, float scaleFactor) override;

    VN2d_LAF_Methods boxLook;
    float ioGain = -100.0f;
    float level = -100.0f;
    float crest = 1.0f;
    ParamData::WindowMeterWidgetMode mode = ParamData::ioGain;

private:
    // Only the gain answers the mouse; a reading only resets on a press.
    bool isGainMode() const { return mode >= ParamData::ioGain; }
    void refreshText();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_WidgetFlatSlider)
};
