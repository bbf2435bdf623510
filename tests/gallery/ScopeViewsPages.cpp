#include "Gallery.h"

#include <ManualTime.h>

#include <gui/meters/VN2_VScopeComponent.h>

#include <random>

namespace
{
// Noise on both channels, right = correlation x left + the rest independent.
void feedNoise (VN2_VScopeComponent& view, QF_VScopeProcessor& processor, ManualFrameSource& frames, double correlation)
{
    std::mt19937 random (1234);
    std::normal_distribution<float> normal (0.0f, 0.22f);
    const auto rest = (float) std::sqrt (1.0 - correlation * correlation);
    juce::AudioBuffer<float> block (2, 800);

    for (int frame = 0; frame < 90; ++frame)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const auto a = normal (random);
            block.setSample (0, i, a);
            block.setSample (1, i, (float) correlation * a + rest * normal (random));
        }
        processor.addBuffer (block);
        frames.step();
    }
    juce::ignoreUnused (view);
}
} // namespace

QF_GALLERY_PAGE (scope_views)
{
    const std::pair<const char*, double> signals[] = { { "mono", 1.0 }, { "antiphase", -1.0 }, { "decorrelated", 0.0 } };

    for (const auto& [name, correlation] : signals)
    {
        QF_VScopeProcessor processor;
        processor.prepareToPlay (48000.0, 800, 2);
        VN2_VScopeComponent view (processor);
        ManualClock clock;
        auto source = std::make_unique<ManualFrameSource>();
        auto& frames = *source;
        view.setFrameSource (std::move (source));
        view.setClock ([&clock] { clock.advance (1000.0 / 60.0); return clock.nowMs; });
        view.setBounds (0, 0, 560, 360);
        view.setVisible (true);
        feedNoise (view, processor, frames, correlation);

        for (float s : { 1.0f, 2.0f })
            out.save (juce::String ("vscope_") + name, view, s);
    }
}
