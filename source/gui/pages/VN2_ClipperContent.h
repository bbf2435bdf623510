#pragma once

#include "ClipTrimAnimPict.h"
#include "HardClipAnimPist.h"
#include "PageBinder.h"
#include "SoftClipAnimPict.h"
#include "VN2_ClipperVisualisation.h"

#include <core/ParamsManager.h>
#include <gui/widgets/VN2_Button_hud.h>
#include <gui/widgets/VN2_Component.h>
#include <gui/widgets/VN2_Slider_big.h>

// The editor page of the clipper section: the amount and trim sliders, the engage, saturation and hard-clip
// buttons, three pictures of what the clipper does to a sine, lit connector lines between the controls and, once
// the audio processor has been ready for a second, the round oscilloscope of the signal.
class VN2_ClipperContent : public VN2_Component,
                           public QfParamsManager::AutomatableParamListener,
                           public QfParamsManager::NonAutomatableParamListener,
                           public juce::Timer
{
public:
    static constexpr int readyWaitMs = 1000;
    static constexpr int numConnectors = 4;

    VN2_ClipperContent (QF_OSC_Processor& oscilloscopeBuffer, Varnel2ParamsManager& registry);
    ~VN2_ClipperContent() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    void timerCallback() override;

    // Pushes the engage, saturation and hard-clip states into the pictures and repaints the lines.
    void updateAnimatedElements();

    // Where a trim value lies in the trim control's range, 0..1.
    static float trimProportion (double trimValue, const juce::Range<double>& trimRange);

    // The amount control's two-line text, and what a typed text gives it.
    static juce::String clipperText (double value);

    // The lines' colours for the present engage, saturation and hard-clip states.
    std::array<juce::Colour, numConnectors> connectorColours() const;

    VN2_ClipperVisualisation* getOscilloscope() const noexcept { return oscilloscope.get(); }

    // Views built later take their clock and frames from here (tests step them by hand).
    std::function<double()> oscilloscopeClock;
    std::function<std::unique_ptr<QfFrameSource>()> oscilloscopeFrames;

    QF_OSC_Processor& oscBuffer;
    Varnel2ParamsManager& registry;

    VN2_Button_hud clipperButton { VN2_Pictograms::engage, VN2_Button_hud::chamferTopLeftBottomRight };
    VN2_Slider_big clipperSlider { {} };
    VN2_Slider_big trimSlider { {} };
    VN2_Button_hud saturationButton { VN2_Pictograms::engage, VN2_Button_hud::chamferTopLeftBottomRight };
    VN2_Button_hud hardClipButton { VN2_Pictograms::engage, VN2_Button_hud::chamferTopLeftBottomRight };

    ClipTrimAnimPict trimPicture;
    SoftClipAnimPict softClipPicture;
    HardClipAnimPist hardClipPicture;

    std::array<juce::Path, numConnectors> connectors;

    // How often the lines' glows were rendered: they are cached per size and colour.
    int glowRenders = 0;

private:
    // A line's shadow in one colour, rendered at the display's pixel density.
    struct Glow
    {
        juce::Image image;
        float pixelScale = 0.0f;
        juce::Rectangle<int> area;
    };

    bool isOn (int paramId) const;
    void applyTrimProportion (double trimValue);
    void buildOscilloscope();
    void applyInstanceCondition();
    juce::Rectangle<int> scaled (int x, int y, int w, int h) const;
    void buildConnectors();
    void drawGlow (juce::Graphics& g, int index, bool lit);

    std::unique_ptr<VN2_ClipperVisualisation> oscilloscope;
    std::array<std::array<Glow, 2>, numConnectors> glows; // dark, lit
    PageBinder binder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ClipperContent)
};
