#include <benchmark/benchmark.h>

#include <qf_gui/include_qf_gui.h>
#include <qf_gui/qf_stack_blur.h>

#include <random>

namespace
{
juce::Image noiseMask (int width, int height)
{
    juce::Image image (juce::Image::SingleChannel, width, height, true);
    std::mt19937 random (1);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *data.getPixelPointer (x, y) = (juce::uint8) (random() & 0xff);
    return image;
}

juce::Path panelShape (float width, float height, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (0.0f, 0.0f, width, height, corner);
    return p;
}

struct Panel : public QfNeuMorphComponent<juce::Component, NeuMorphVariant::outer>
{
    Panel() : QfNeuMorphComponent ("panel") {}
    juce::Path getComponentShape() const override
    {
        return panelShape ((float) getWidth(), (float) getHeight(), 10.0f * scale);
    }
    float scale = 1.0f;
};
} // namespace

// Both passes over a chart-sized mask; the cost per pixel should not depend on the radius.
static void BM_StackBlur400x300 (benchmark::State& state)
{
    auto image = noiseMask (400, 300);
    const auto radius = (unsigned int) state.range (0);
    for (auto _ : state)
    {
        applyStackBlur (image, radius);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * 400 * 300);
}
BENCHMARK (BM_StackBlur400x300)->Arg (2)->Arg (12)->Arg (254)->Unit (benchmark::kMicrosecond);

// A raised control's two looks of one large panel: a drop shadow and an inner shadow at blur 12.
static void BM_DropAndInnerShadow340x440 (benchmark::State& state)
{
    juce::Image target (juce::Image::ARGB, 400, 500, true);
    auto placed = panelShape (340.0f, 440.0f, 10.0f);
    placed.applyTransform (juce::AffineTransform::translation (30.0f, 30.0f));
    const FigmaShadow drop { juce::Colours::black.withAlpha (0.2f), { 6, 6 }, 12, 0 };
    const FigmaShadow inner { juce::Colours::white, { -6, -6 }, 12, 0 };

    for (auto _ : state)
    {
        juce::Graphics g (target);
        drop.drawOuterShadowForPath (g, placed, false);
        inner.drawInnerShadowForPath (g, placed);
    }
}
BENCHMARK (BM_DropAndInnerShadow340x440)->Unit (benchmark::kMillisecond);

// The render a panel's shading sibling does once the editor has settled, at UI scale 1 and 2.
static void BM_PanelShadingSettleRender (benchmark::State& state)
{
    static juce::ScopedJuceInitialiser_GUI gui;
    const auto scale = (float) state.range (0);
    juce::Component parent;
    Panel panel;
    panel.scale = scale;
    panel.outerNeu->blur = juce::roundToInt (12.0f * scale);
    panel.outerNeu->distance = juce::roundToInt (6.0f * scale);
    parent.setBounds (0, 0, juce::roundToInt (500 * scale), juce::roundToInt (600 * scale));
    parent.addAndMakeVisible (panel);
    panel.setBounds (juce::Rectangle<int> (40, 40, 340, 440) * scale);

    for (auto _ : state)
        panel.outerNeu->prepNeuImages();
}
BENCHMARK (BM_PanelShadingSettleRender)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
