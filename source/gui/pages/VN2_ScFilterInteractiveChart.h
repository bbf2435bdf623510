#pragma once

#include <core/ParamsManager.h>

// The side-chain filter drawn over its spectrum: the high-pass curve, whose handle drags its frequency (P 14,
// 20..200 Hz in 10 Hz steps), and the mid-boost bell, whose handle drags between 2 and 7 kHz (P 16); a
// double-click on a handle switches that filter (P 13, P 15). A drag is one host gesture from the press to the
// release, a double-click one gesture with one value.
class VN2_ScFilterInteractiveChart : public juce::Component,
                                     public QfParamsManager::AutomatableParamListener
{
public:
    explicit VN2_ScFilterInteractiveChart (Varnel2ParamsManager& registry);
    ~VN2_ScFilterInteractiveChart() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float value) override;

    // The two shapes in their own coordinates.
    static juce::Path highPassShape();
    static juce::Path bellShape();

    // The high-pass frequency a handle shift stands for, and the value written for it (10 Hz steps, ties to
    // the even step).
    static float highPassFrequencyForShift (float shift, float scale);
    static float highPassValueForFrequency (float hz);

    Varnel2ParamsManager& registry;
    float scale = 1.0f;
    juce::Path baseLine, highPassCurve, highPassDot;
    float highPassDotX = 0.0f, highPassDotY = 0.0f;
    float highPassOffset = 0.0f, highPassDragPosition = 0.0f, highPassDragStart = 0.0f;
    juce::Rectangle<float> highPassHitArea;
    juce::Path midBoostBell, midBoostDot;
    juce::Rectangle<float> bellArea;
    float bellCentreX = 0.0f;
    float midBoostOffset = 0.0f, midBoostDragPosition = 0.0f, midBoostDragStart = 0.0f;
    juce::Rectangle<float> midBoostHitArea;
    juce::Rectangle<int> clipRectangle;
    bool mouseOver = false;
    bool highPassDragging = false, highPassHovered = false;
    bool midBoostDragging = false, midBoostHovered = false;

private:
    float param (int id) const { return registry.getParamValue (id); }
    void placeHighPassHitArea();
    void placeMidBoostHitArea();
    static bool inside (juce::Rectangle<float> area, juce::Point<int> p);
    // The drag's gesture: one parameter at a time.
    void openGesture (int id);
    void closeGesture();
    void write (int id, float value);

    int gestureId = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ScFilterInteractiveChart)
};
