#pragma once

#include <core/PluginInstance.h>
#include <gui/widgets/VN2d_LufsComponent.h>
#include <gui/widgets/VN2d_LufsPropertySlider.h>

// The loudness page's read-out face: the momentary and true-peak bars on their scales with the highest values
// beside them, drawn in an 800 x 480 design space that the page scales. Once per display frame it takes the
// calculator's published values and writes the page's INTEGRATED, SHORT and RANGE boxes. While it is visible
// the calculator's worker runs.
//
// Every reset goes to the calculator as a request that its worker takes up before its next hop; the face's own
// fields and texts change at once, and the calculator publishes nothing from before the reset afterwards.
class VN2_LufsMeterInternal : public juce::Component
{
public:
    VN2_LufsMeterInternal (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry,
                           VN2_LufsCalculator& calculator, VN2d_LufsPropertySlider& clock,
                           VN2d_LufsComponent& integratedBox, VN2d_LufsComponent& shortBox,
                           VN2d_LufsComponent& rangeBox);
    ~VN2_LufsMeterInternal() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void prepareBackgroundImg();
    void resetLUFS();
    void resetShortTermLufs();
    void resetIntegratedLufs();
    void resetLoudnessRange();
    // Clears INTEGRATED's warning colours, leaving the measurement alone.
    void clearWarning();

    // Replaces the display-frame source (tests step frames by hand); attached at once while visible.
    void setFrameSource (std::unique_ptr<QfFrameSource> source);
    bool isFrameSourceAttached() const { return frameSource != nullptr && frameSource->isAttached(); }
    // One display frame: takes the calculator's values, writes the boxes, repaints.
    void frameStep();

    // "---" below -70 LUFS, else one decimal place.
    static juce::String loudnessText (float lufs);
    // "---" for a negative range, else one decimal place.
    static juce::String rangeText (float lu);
    // The texts beside the bars: "-inf" without a value, "+" above 0, two decimal places.
    static juce::String maximumText (float value);
    // The labels of the momentary scale, left to right, for NA 76 and NA 77.
    static juce::StringArray momentaryScaleLabels (int scaleIndex, bool relative);
    static juce::StringArray truePeakScaleLabels();

    // Set by the page.
    int integrationTimeMs = 5000;
    float target = -23.0f;
    float scaleMinimum = -59.0f, scaleMaximum = -5.0f, scaleSpan = 54.0f;
    int playState = 0;
    bool automaticWarningRelease = true;

    // Shown now.
    float momentary = -300.0f;
    float shownShortTerm = -300.0f;
    int shownOverCount = 0, shownUnderCount = 0;
    float shownIntegrated = -300.0f;
    float lowestIntegrated = 300.0f, highestIntegrated = -300.0f;
    float shownRange = 0.0f;
    float truePeak = -300.0f;
    float highestTruePeak = -300.0f;
    float highestMomentary = -300.0f;
    float textSize = 15.0f;

    // Design geometry.
    static constexpr float barLeft = 60.0f, barHeight = 20.0f, barWidth = 680.0f;
    static constexpr float momentaryBarTop = 112.0f, truePeakBarTop = 192.0f;
    static constexpr float truePeakMinimum = -25.0f, truePeakMaximum = 2.0f;
    const juce::Rectangle<float> highestMomentaryBox { 745.0f, 112.0f, 50.0f, 20.0f };
    const juce::Rectangle<float> highestTruePeakBox { 745.0f, 192.0f, 50.0f, 20.0f };

    const juce::Image& getBackgroundImage() const { return backgroundImage; }
    // The length of a bar for a value over its range, in design units.
    static float barLength (float value, float minimum, float span);

private:
    void setWarning (bool on);

    std::unique_ptr<QfFrameSource> frameSource;
    Varnel2PluginInstance& instance;
    Varnel2ParamsManager& registry;
    VN2_LufsCalculator& calculator;
    VN2d_LufsPropertySlider& clock;
    VN2d_LufsComponent& integratedBox;
    VN2d_LufsComponent& shortBox;
    VN2d_LufsComponent& rangeBox;
    juce::Image backgroundImage;
    // The picture at the size of the pixels it was last drawn to.
    juce::Image screenBackground;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_LufsMeterInternal)
};
