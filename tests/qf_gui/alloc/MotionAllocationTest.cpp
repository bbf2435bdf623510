#include "CountingAllocator.h"
#include <gtest/gtest.h>
#include "MotionRig.h"

#include <gui/meters/VN2_PpmMeterComponent.h>
#include <gui/meters/VN2_Vu1MeterComponent.h>
#include <gui/meters/VN2_Vu2MeterComponent.h>

TEST (MotionAllocation, FrameStepsOfARunningTaskAllocateNothing)
{
    for (const bool useProxy : { false, true })
    {
        SCOPED_TRACE (useProxy ? "through a proxy" : "on the component");
        ManualFrames frames;
        MotionStage stage;
        QfVBlankComponentAnimator animator (frames.factory(), frames.animatorClock());

        // Long enough that 1 000 one-millisecond frames keep it moving and fading. The tab keeps its size, as it
        // does when it slides: a resize is the tab's own work (its shadow), not the animator's.
        const auto to = stage.rest.withPosition (600, 0);
        animator.animateComponent (&stage.child, &to, 0.25f, 10000, useProxy, 1.0, 1.0, [] {}, [] {});
        frames.frameAt (frames.now() + 1);

        const auto startBounds = (useProxy ? (juce::Component*) findProxy (stage.page) : &stage.child)->getBounds();
        {
            allocation::Count count;
            for (int i = 0; i < 1000; ++i)
                frames.frameAt (frames.now() + 1);
            EXPECT_EQ (count.total(), 0) << "news " << allocation::news << ", mallocs " << allocation::mallocs;
        }

        const auto* moved = useProxy ? (juce::Component*) findProxy (stage.page) : &stage.child;
        EXPECT_NE (moved->getBounds(), startBounds) << "the frames did move it";
    }
}

// The detectors up-sample every hop their page hands them on the message thread, once per display frame: that
// work must take no memory of its own, at any rate and hop length.
TEST (NeedleDetectorAllocation, HopsAndFramesOfTheVuAndPpmFacesAllocateNothing)
{
    VN2_Vu1MeterComponent vu1;
    VN2_Vu2MeterComponent vu2;
    VN2_PpmMeterComponent ppm;
    juce::AudioBuffer<float> window (2, 19200);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < window.getNumSamples(); ++i)
            window.setSample (c, i, (float) std::sin (0.37 * i + c));

    for (const auto rate : { 44100.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        const auto hop = (int) std::lround (rate / 60.0);
        for (VN2_AnalogMeterInterface* face : { (VN2_AnalogMeterInterface*) &vu1, (VN2_AnalogMeterInterface*) &vu2, (VN2_AnalogMeterInterface*) &ppm })
        {
            face->setSampleRate (rate);
            allocation::Count count;
            for (int frame = 0; frame < 20; ++frame)
            {
                face->setVuLevel (window, 0, hop);
                // A long hop, and one in a window without the channel.
                face->setVuLevel (window, 1, window.getNumSamples());
                face->setVuLevel (window, 3, hop);
                face->updateMeterWithBalistic (1000.0 / 60.0);
            }
            EXPECT_EQ (count.total(), 0) << "news " << allocation::news << ", mallocs " << allocation::mallocs;
        }
    }
}
