#include "CountingAllocator.h"
#include <gtest/gtest.h>
#include "MotionRig.h"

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
