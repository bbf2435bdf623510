/*
 * Stress-tests the loudness page with three threads at once. An audio thread feeds random stereo
 * blocks into the calculator while its worker measures, and the test thread clicks resets and
 * steps frames at about 50 Hz. After every round, each published loudness and true-peak value must
 * stay finite. showLufs stops the worker, so it is restarted here.
 */
#include "LufsPageFixture.h"

using namespace ParamData;

using LufsPageConcurrency = LufsPageTest;

// Resets clicked at 50 Hz while audio arrives and the worker measures: every value a frame takes stays finite,
// and a box just cleared shows its no-value text at once.
TEST_F (LufsPageConcurrency, ResetsClickedWhileAudioIsFedAndTheWorkerRuns)
{
    auto& page = showLufs();
    auto& c = calculator();
    startMeasuring();
    clock.advance (6000.0);
    page.propertySlider.timerCallback (VN2d_LufsPropertySlider::clockTimer);
    c.startThread();

    std::atomic<bool> stop { false };
    // The audio thread puts a 64-sample block in about every 0.5 ms until stop is set.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 64);
        juce::Random random (37);
        while (! stop.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (ch, i, 0.3f * (random.nextFloat() * 2.0f - 1.0f));
            c.addBuffer (block);
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    juce::Component* boxes[] = { &page.integratedBox, &page.shortBox, &page.rangeBox };
    for (int click = 0; click < 100; ++click)
    {
        auto& box = *boxes[click % 3];
        MouseDriver (box).click ({ 20.0f, 20.0f });
        // The integrated box is left out because a click there may only clear a warning, as the
        // warning test shows.
        if (&box != &page.integratedBox)
            EXPECT_EQ (dynamic_cast<VN2d_LufsComponent&> (box).valueText, "---");
        MouseDriver (page.face).click (click % 2 == 0 ? page.face.highestMomentaryBox.getCentre()
                                                        : page.face.highestTruePeakBox.getCentre());
        frame();

        for (const auto v : { c.momentaryLufs.load(), c.shortTermLufs.load(), c.integratedLufs.load(),
                              c.loudnessRange.load(), c.maxMomentaryLufs.load(), c.maxShortTermLufs.load() })
            ASSERT_TRUE (std::isfinite (v));
        ASSERT_TRUE (std::isfinite (c.getTruePeakDb()) && std::isfinite (c.getMaxTruePeakDb()));
        ASSERT_TRUE (std::isfinite (page.face.momentary) && std::isfinite (page.face.highestMomentary));
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    // The audio thread is joined before the worker is stopped.
    stop = true;
    audio.join();
    c.stopThread (1000);
    // At least one measured hop shows that the worker really ran alongside the clicks.
    EXPECT_GT (c.getNumHopsMeasured(), 0);
}
