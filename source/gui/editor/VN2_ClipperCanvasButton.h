#pragma once

#include "SectionPictogram.h"
#include <gui/widgets/VN2_Button.h>
#include <gui/widgets/VN2_CanvasButton.h>

// The clipper section's button: a live picture of one sine period through the clipper as its parameters set it
// (thin: the plain sine, thick: the clipped one), dimmed while the clipper is off, and the power toggle (P 4).
class VN2_ClipperCanvasButton : public VN2_CanvasButton,
                                public QfParamsManager::AutomatableParamListener
{
public:
    static constexpr const char* hintText = "Opens the clipper section. Want more soul in your sound? Be sure to take a look here.";
    static constexpr float dimmedOpacity = 0.4f;
    static constexpr int curvePoints = 101;
    static constexpr float hardLimit = 0.75f;

    // One period, in unit space: x 0..1, y the level (up is positive).
    struct Curves
    {
        std::vector<juce::Point<float>> reference, clipped;
    };

    // The two curves for P 4, P 18 (dB), P 19 and P 20 as the registry holds them.
    static Curves computeCurves (float clipperEngage, float trimDb, float softClipEnable, float hardClipEnable);

    static float wave (float t);
    static float soft (float x, float k);
    static float hard (float x, float limit);

    explicit VN2_ClipperCanvasButton (Varnel2ParamsManager& registry);
    ~VN2_ClipperCanvasButton() override;

    void resized() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float value) override;

    // Renders the picture from the registry's present values, at once.
    void preparePictogramImage();

    float pictogramOpacity() const { return powerButton.getToggleState() ? 1.0f : dimmedOpacity; }

    Varnel2ParamsManager& params;
    VN2_Button powerButton;
    std::function<float (float)> waveFunction;
    std::function<float (float, float)> softClipFunction;
    std::function<float (float, float)> hardClipFunction;
    SectionPictogram pictogram;

private:
    void renderPicture();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ClipperCanvasButton)
};
