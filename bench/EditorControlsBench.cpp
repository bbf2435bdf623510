#include "PaintOnce.h"

#include <benchmark/benchmark.h>
#include <gui/widgets/VN2_Button_hud.h>
#include <gui/widgets/VN2_Slider_big.h>

// The large slider and the HUD button at 1x and 2x: a steady paint draws cached images, the renders run once per
// settled size. Targets: slider paint under 0.2 ms at 1x, its image under 3 ms, both HUD images under 2 ms, a
// HUD paint under 0.05 ms.
namespace
{
// Components need the framework's GUI side, once for the program.
void needGui()
{
    static juce::ScopedJuceInitialiser_GUI gui;
}

struct BigSlider : VN2_Slider_big
{
    BigSlider (float uiScale) : VN2_Slider_big ("DRIVE")
    {
        setRange (0.0, 10.0, 0.1);
        setValue (6.0, juce::dontSendNotification);
        setTextValueSuffix (" dB");
        setBounds (0, 0, juce::roundToInt (110.0f * uiScale), juce::roundToInt (110.0f * uiScale));
        // Laid out without an editor: the scale it would read from one.
        VN2_Slider_big::uiScale = uiScale;
        lineThickness = uiScale;
        prepareSliderImage();
        updateValueText();
    }
};

struct Hud : VN2_Button_hud
{
    Hud (float uiScale) : VN2_Button_hud (VN2_Pictograms::midSide, VN2_Button_hud::chamferTopLeftBottomRight)
    {
        setName ("LINK MS");
        setBounds (0, 0, juce::roundToInt (110.0f * uiScale), juce::roundToInt (22.0f * uiScale));
        scale = outlineThickness = uiScale;
        prepareHudImage();
        setVisible (true);
    }
};

void BM_LargeSliderPaint (benchmark::State& state)
{
    needGui();
    const auto s = (float) state.range (0);
    BigSlider slider (s);
    PaintOnce paint (slider, s);
    for (auto _ : state)
        paint();
}

void BM_LargeSliderImageRender (benchmark::State& state)
{
    needGui();
    const auto s = (float) state.range (0);
    BigSlider slider (s);
    for (auto _ : state)
        slider.prepareSliderImage();
}

void BM_HudImagesRender (benchmark::State& state)
{
    needGui();
    const auto s = (float) state.range (0);
    Hud hud (s);
    for (auto _ : state)
        hud.prepareHudImage();
}

void BM_HudPaint (benchmark::State& state)
{
    needGui();
    const auto s = (float) state.range (0);
    Hud hud (s);
    hud.setToggleState (true, juce::dontSendNotification);
    PaintOnce paint (hud, s);
    for (auto _ : state)
        paint();
}
} // namespace

BENCHMARK (BM_LargeSliderPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_LargeSliderImageRender)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_HudImagesRender)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_HudPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
