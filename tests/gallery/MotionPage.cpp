#include "Gallery.h"

#include <MotionRig.h>

namespace
{
struct Backdrop : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff15181c)); }
};
} // namespace

// The eye tab sliding in ("ShowEyeButton") at its first display frame, half-way out and at rest.
QF_GALLERY_PAGE (motion_eye_tab)
{
    ManualFrames frames;
    Backdrop backdrop;
    VN2d_RtaEyeButton2 tab;
    const juce::Rectangle<int> rest { -15, 20, 102, 80 };
    backdrop.setBounds (0, 0, 200, 120);
    tab.setBounds (rest.withX (-rest.getWidth()));
    backdrop.addAndMakeVisible (tab);

    QfAnimatorComposer composer (frames.factory(), frames.animatorClock());
    composer.addAnimationSequence (showEyeSequence (tab, rest), 0);
    composer.startAnimationSequence (0);
    const auto start = frames.now();

    const auto saveBoth = [&] (const juce::String& name)
    {
        out.save (name, backdrop, 1.0f);
        out.save (name, backdrop, 2.0f);
    };

    frames.frameAt (start + 16);
    saveBoth ("start");
    frames.frameAt (start + 50);
    saveBoth ("middle");

    for (int tick = 0; tick < 5 && composer.getAnimator().getNumTasks() > 0; ++tick)
    {
        frames.framesEvery (16.0, frames.now() + 100);
        stepTimer (composer.getAnimator());
    }
    saveBoth ("end");
}

// One frame of 100 stars where a waveform crosses its clip line, with a fixed seed.
QF_GALLERY_PAGE (motion_sparkler)
{
    Backdrop backdrop;
    QfSparkler sparkler ([] { return 0.0; });
    backdrop.setBounds (0, 0, 320, 160);
    sparkler.setBounds (backdrop.getLocalBounds());
    backdrop.addAndMakeVisible (sparkler);

    sparkler.generator.seed (2024);
    const juce::Colour colours[] = { juce::Colour (0xffffd24a), juce::Colour (0xffff7a3d), juce::Colour (0xfffff3c4) };
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    sparkler.activeCount = (int) sparkler.particles.size();

    for (size_t i = 0; i < sparkler.particles.size(); ++i)
    {
        auto& p = sparkler.particles[i];
        const auto x = 10.0f + 300.0f * unit (sparkler.generator);
        const auto y = (i % 2 == 0 ? 40.0f : 120.0f) + 12.0f * (unit (sparkler.generator) - 0.5f);
        const auto size = sparkler.sizeRange (sparkler.generator);
        p.colour = colours[i % 3];
        p.alpha = 0.3f + 0.7f * unit (sparkler.generator);
        p.outerFactor = 0.5f + unit (sparkler.generator);
        p.bounds = juce::Rectangle<float> (0.5f * size, 0.5f * size).withCentre ({ x, y });
    }

    out.save ("frame", backdrop, 1.0f);
    sparkler.generator.seed (2024);
    out.save ("frame", backdrop, 2.0f);
}
