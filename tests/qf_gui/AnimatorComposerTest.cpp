#include <gtest/gtest.h>
#include "MotionRig.h"

namespace
{
struct ComposerTest : ::testing::Test
{
    ComposerTest()
    {
        composer.addAnimationSequence (showEyeSequence (stage.child, stage.rest), 0);
        composer.addAnimationSequence (closeEyeSequence (stage.child, stage.rest), 1);
        composer.setOnStartSequenceCallback (0, [this] { eyeShown = true; ++starts; });
        composer.setOnStartSequenceCallback (1, [this] { eyeShown = false; ++starts; });
    }

    // Frames every 16 ms and a reaper tick every 100 ms until the animator has nothing left to do.
    void playToTheEnd()
    {
        auto& animator = composer.getAnimator();
        for (int tick = 0; tick < 20 && animator.getNumTasks() > 0; ++tick)
        {
            frames.framesEvery (16.0, frames.now() + 100);
            stepTimer (animator);
        }
        ASSERT_EQ (animator.getNumTasks(), 0);
    }

    ManualFrames frames;
    MotionStage stage;
    QfAnimatorComposer composer { frames.factory(), frames.animatorClock() };
    bool eyeShown = false;
    int starts = 0;
};
} // namespace

TEST_F (ComposerTest, AnalyserSequencesSlideTheEyeAndReportOnALaterTurn)
{
    composer.startAnimationSequence (0);
    EXPECT_EQ (starts, 0) << "callbacks come through the message loop, not from inside the call";
    pumpMessages();
    EXPECT_TRUE (eyeShown);

    frames.framesEvery (16.0, frames.now() + 112);
    EXPECT_EQ (stage.child.getBounds(), stage.rest.withX (0)) << "out to the edge first";
    playToTheEnd();
    EXPECT_EQ (stage.child.getBounds(), stage.rest);
    EXPECT_TRUE (stage.child.isVisible());
    EXPECT_EQ (findProxy (stage.page), nullptr);

    composer.startAnimationSequence (1);
    pumpMessages();
    EXPECT_FALSE (eyeShown);
    playToTheEnd();
    EXPECT_EQ (stage.child.getBounds(), stage.rest.withX (-stage.rest.getWidth()));
    EXPECT_EQ (starts, 2);
}

TEST_F (ComposerTest, StoringASequenceAgainDropsItsStartCallback)
{
    composer.addAnimationSequence (showEyeSequence (stage.child, stage.rest), 0);
    composer.startAnimationSequence (0);
    pumpMessages();
    EXPECT_EQ (starts, 0);

    composer.setOnStartSequenceCallback (0, [this] { ++starts; });
    composer.startAnimationSequence (0);
    pumpMessages();
    EXPECT_EQ (starts, 1);
}

TEST_F (ComposerTest, UnknownIdsAndEmptyCallbacksChangeNothing)
{
    composer.setOnStartSequenceCallback (0, {});
    composer.setOnStartSequenceCallback (7, [this] { starts += 100; });
    composer.startAnimationSequence (0);
    pumpMessages();
    EXPECT_EQ (starts, 1);
    EXPECT_TRUE (eyeShown);

    // Starting an id without a sequence cancels what plays and starts nothing.
    composer.startAnimationSequence (7);
    EXPECT_EQ (composer.getAnimator().getNumTasks(), 0);
    EXPECT_EQ (stage.child.getBounds(), stage.rest);
}

TEST_F (ComposerTest, OnlySequenceStartsAndEndsCallAnything)
{
    using A = QfVBlankComponentAnimator;
    for (const auto* kind : { &A::animationStartMessage, &A::animationEndMessage, &A::animationCancelledMessage,
                              &A::animationAllCancelledMessage })
        composer.actionListenerCallback (*kind + ": ShowEyeButton");
    composer.actionListenerCallback ("Something: ShowEyeButton");
    EXPECT_EQ (starts, 0);

    composer.actionListenerCallback (A::animationSequenceStartMessage + ": CloseHiddenButton");
    EXPECT_EQ (starts, 1);
    composer.actionListenerCallback (A::animationSequenceEndMessage + ": CloseHiddenButton");
    EXPECT_EQ (starts, 1) << "end callbacks do nothing";
}

TEST_F (ComposerTest, ANameThatEndsAnotherTakesItsMessagesFromALowerId)
{
    QfAnimatorComposer suffixes { frames.factory(), frames.animatorClock() };
    juce::StringArray calls;
    suffixes.addAnimationSequence ({ {}, "Button" }, 3);
    suffixes.addAnimationSequence ({ {}, "ShowEyeButton" }, 5);
    suffixes.setOnStartSequenceCallback (3, [&] { calls.add ("Button"); });
    suffixes.setOnStartSequenceCallback (5, [&] { calls.add ("ShowEyeButton"); });

    suffixes.actionListenerCallback ("AnimSequenceStart: ShowEyeButton");
    EXPECT_EQ (calls.joinIntoString (","), "Button");
}

TEST (ComposerLifetime, DestroyedComposerGetsNoPostedMessage)
{
    ManualFrames frames;
    MotionStage stage;
    int starts = 0;
    auto composer = std::make_unique<QfAnimatorComposer> (frames.factory(), frames.animatorClock());
    composer->addAnimationSequence (showEyeSequence (stage.child, stage.rest), 0);
    composer->setOnStartSequenceCallback (0, [&] { ++starts; });
    composer->startAnimationSequence (0);

    composer.reset();
    pumpMessages();
    EXPECT_EQ (starts, 0);
    EXPECT_TRUE (frames.attached.empty());
    EXPECT_TRUE (stage.child.isVisible());
}
