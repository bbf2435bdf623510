#include <gtest/gtest.h>
#include "MotionRig.h"

using Animator = QfVBlankComponentAnimator;
using Rect = juce::Rectangle<int>;

namespace
{
// An animator on hand-stepped frames and time, with its messages recorded.
struct AnimatorRig
{
    AnimatorRig() { animator.addActionListener (&log); }
    ~AnimatorRig() { animator.removeActionListener (&log); }

    void moveChild (Rect to, int ms, double startSpeed = 1.0, double endSpeed = 1.0, std::function<void()> onStart = {},
                    std::function<void()> onEnd = {})
    {
        animator.animateComponent (&stage.child, &to, 1.0f, ms, false, startSpeed, endSpeed, std::move (onStart),
                                   std::move (onEnd));
    }

    // One reaper tick, then what it and earlier calls have sent.
    juce::StringArray reap()
    {
        stepTimer (animator);
        return log.delivered();
    }

    ManualFrames frames;
    MotionStage stage;
    Animator animator { frames.factory(), frames.animatorClock() };
    MessageLog log;
};

struct AnimatorTest : ::testing::Test, AnimatorRig
{
};

Rect expectedBounds (Rect from, Rect to, double d)
{
    const auto at = [d] (int a, int b) { return a + d * (b - a); };
    const auto x = at (from.getX(), to.getX()), y = at (from.getY(), to.getY());
    return { juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (at (from.getRight(), to.getRight()) - x),
             juce::roundToInt (at (from.getBottom(), to.getBottom()) - y) };
}
} // namespace

TEST (AnimatorEasing, FollowsTheSpeedsAtBothEndsAndAlwaysArrives)
{
    const auto uniform = Animator::Easing::fromSpeeds (1.0, 1.0);
    const auto rest = Animator::Easing::fromSpeeds (0.0, 0.0);

    for (const double p : { 0.0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9 })
    {
        SCOPED_TRACE (p);
        EXPECT_NEAR (uniform (p), p, 1e-12);
        EXPECT_NEAR (rest (p), p < 0.5 ? 2.0 * p * p : 1.0 - 2.0 * (1.0 - p) * (1.0 - p), 1e-12);
    }

    // Speeds below zero count as rest rather than dividing by zero (-1, -1) or running backwards.
    struct Case { double start, end; };
    for (const auto c : { Case { 0, 0 }, Case { 1, 1 }, Case { 0, 3 }, Case { 2, 0.5 }, Case { 5, 5 }, Case { -1, -1 },
                          Case { -3, 2 }, Case { -0.5, -7 } })
    {
        SCOPED_TRACE (juce::String (c.start) + ", " + juce::String (c.end));
        const auto easing = Animator::Easing::fromSpeeds (c.start, c.end);
        const auto clamped = Animator::Easing::fromSpeeds (std::max (0.0, c.start), std::max (0.0, c.end));
        EXPECT_NEAR (easing (1.0), 1.0, 1e-12);
        double previous = 0.0;
        for (int i = 1; i <= 100; ++i)
        {
            const auto d = easing (i / 100.0);
            ASSERT_GE (d, previous);
            EXPECT_DOUBLE_EQ (d, clamped (i / 100.0));
            previous = d;
        }
    }
}

TEST_F (AnimatorTest, UniformSpeedsCoverEqualDistancesInEqualTimes)
{
    stage.child.setBounds (0, 100, 102, 80);
    const auto start = frames.now();
    moveChild ({ 400, 100, 102, 80 }, 400);

    for (const int x : { 100, 200, 300 })
    {
        frames.frameAt (start + (juce::uint32) x);
        EXPECT_EQ (stage.child.getX(), x);
    }
}

TEST_F (AnimatorTest, PlaceDependsOnTheTimeOnlyWhateverTheFrameRate)
{
    const Rect from { 0, 0, 100, 50 }, to { 290, 130, 180, 90 };
    const auto easing = Animator::Easing::fromSpeeds (0.0, 0.0);

    for (const double fraction : { 0.25, 0.5, 0.75 })
    {
        for (const double rate : { 0.0, 30.0, 60.0, 144.0 })
        {
            SCOPED_TRACE (juce::String (fraction) + " of the time at " + juce::String (rate) + " Hz");
            animator.cancelAnimation (&stage.child);
            stage.child.setBounds (from);
            const auto start = frames.now();
            moveChild (to, 200, 0.0, 0.0);

            const auto checkpoint = start + (juce::uint32) (200 * fraction);
            if (rate > 0.0)
                frames.framesEvery (1000.0 / rate, checkpoint - 1);
            frames.frameAt (checkpoint);

            EXPECT_EQ (stage.child.getBounds(), expectedBounds (from, to, easing (fraction)));
        }
    }
}

TEST_F (AnimatorTest, EndsAtTheFirstFrameAtOrAfterItsTime)
{
    struct Case
    {
        const char* what;
        int millisecondsToTake;
        std::vector<juce::uint32> framesRunning; // after the start, each leaves the task running
        juce::uint32 endingFrame;
    };

    const std::vector<Case> cases {
        { "100 ms at 16 ms frames", 100, { 16, 32, 48, 64, 80, 96 }, 112 },
        { "one late frame", 100, {}, 250 },
        { "no time to take", 0, { 0 }, 1 },
    };

    const Rect to { 300, 200, 102, 80 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        stage.child.setBounds (stage.rest);
        const auto start = frames.now();
        moveChild (to, c.millisecondsToTake);

        for (const auto t : c.framesRunning)
        {
            frames.frameAt (start + t);
            EXPECT_NE (stage.child.getBounds(), to);
            stepTimer (animator);
            EXPECT_EQ (animator.getNumTasks(), 1);
        }

        frames.frameAt (start + c.endingFrame);
        EXPECT_EQ (stage.child.getBounds(), to);
        EXPECT_EQ (reap().joinIntoString ("|"), "AnimStart: eye|AnimEnd: eye");
        EXPECT_EQ (animator.getNumTasks(), 0);
        EXPECT_FALSE (animator.isTimerRunning());
        log.messages.clear();
    }
}

TEST_F (AnimatorTest, NothingToChangeEndsAtTheFirstFrame)
{
    moveChild (stage.rest, 500);
    frames.frameAt (frames.now() + 1);
    EXPECT_EQ (reap().joinIntoString ("|"), "AnimStart: eye|AnimEnd: eye");
    EXPECT_EQ (stage.child.getBounds(), stage.rest);
}

TEST_F (AnimatorTest, FadeWithoutBoundsLeavesTheBoundsAlone)
{
    stage.child.setVisible (false);
    const auto start = frames.now();
    animator.animateComponent (&stage.child, nullptr, 0.2f, 100, false, 1.0, 1.0, {}, {});
    EXPECT_TRUE (stage.child.isVisible()) << "a fade without callbacks shows the component";

    frames.frameAt (start + 50);
    EXPECT_NEAR (stage.child.getAlpha(), 0.6f, 1.0f / 255.0f);
    frames.frameAt (start + 100);
    EXPECT_FLOAT_EQ (stage.child.getAlpha(), 0.2f);
    EXPECT_EQ (stage.child.getBounds(), stage.rest);
}

TEST_F (AnimatorTest, EndValuesAreAppliedOnceSoTheOwnersLayoutStands)
{
    const auto start = frames.now();
    moveChild ({ 0, 392, 102, 80 }, 100);
    frames.frameAt (start + 100);
    EXPECT_EQ (stage.child.getX(), 0);

    // The owner lays out again before the reaper has taken the finished task away.
    stage.child.setBounds (stage.rest);
    frames.frameAt (start + 116);
    frames.frameAt (start + 132);
    EXPECT_EQ (stage.child.getBounds(), stage.rest);
    EXPECT_EQ (reap().joinIntoString ("|"), "AnimStart: eye|AnimEnd: eye");
}

TEST_F (AnimatorTest, AnimatingAgainRestartsFromThePresentPlace)
{
    int starts = 0, firstEnds = 0, secondEnds = 0;
    stage.child.setBounds (0, 0, 100, 100);
    const auto start = frames.now();
    moveChild ({ 200, 0, 100, 100 }, 200, 1.0, 1.0, [&] { ++starts; }, [&] { ++firstEnds; });
    frames.frameAt (start + 100);
    ASSERT_EQ (stage.child.getX(), 100);

    moveChild ({ 100, 300, 100, 100 }, 100, 1.0, 1.0, [&] { ++starts; }, [&] { ++secondEnds; });
    frames.frameAt (start + 150);
    EXPECT_EQ (stage.child.getPosition(), juce::Point<int> (100, 150));
    frames.frameAt (start + 200);
    EXPECT_EQ (stage.child.getPosition(), juce::Point<int> (100, 300));

    EXPECT_EQ (reap().joinIntoString ("|"), "AnimStart: eye|AnimEnd: eye");
    EXPECT_EQ (starts, 1);
    EXPECT_EQ (firstEnds, 0);
    EXPECT_EQ (secondEnds, 1);
}

TEST_F (AnimatorTest, ProxyFadeToZeroLeavesTheComponentShownAtAlphaZero)
{
    const auto start = frames.now();
    animator.animateComponent (&stage.child, nullptr, 0.0f, 100, true, 1.0, 1.0, {}, {});

    ASSERT_EQ (stage.page.getNumChildComponents(), 2);
    auto* proxy = dynamic_cast<QfProxyComponent*> (stage.page.getChildComponent (0));
    ASSERT_NE (proxy, nullptr) << "the snapshot sits behind the component";
    EXPECT_TRUE (proxy->isVisible());
    EXPECT_FALSE (stage.child.isVisible());
    bool clicks = true, childClicks = true;
    proxy->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);

    frames.frameAt (start + 50);
    EXPECT_NEAR (proxy->getAlpha(), 0.5f, 1.0f / 255.0f) << "components keep their alpha as a byte";
    EXPECT_FLOAT_EQ (stage.child.getAlpha(), 1.0f) << "the proxy fades, not the hidden component";

    frames.frameAt (start + 100);
    EXPECT_FLOAT_EQ (stage.child.getAlpha(), 0.0f);
    EXPECT_FALSE (stage.child.isVisible());

    reap();
    EXPECT_EQ (stage.page.getNumChildComponents(), 1);
    EXPECT_TRUE (stage.child.isVisible());
    EXPECT_FLOAT_EQ (stage.child.getAlpha(), 0.0f);
}

TEST_F (AnimatorTest, ProxyMovesInThePlaceOfTheComponentAndHandsOverAtTheEnd)
{
    const auto start = frames.now();
    const Rect to { 0, 392, 102, 80 };
    animator.animateComponent (&stage.child, &to, 1.0f, 100, true, 0.0, 0.0, {}, {});
    auto* proxy = dynamic_cast<QfProxyComponent*> (stage.page.getChildComponent (0));
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->getImage().getWidth(), 102);

    frames.frameAt (start + 50);
    EXPECT_EQ (proxy->getX(), -8) << "half the way, eased";
    EXPECT_EQ (stage.child.getBounds(), stage.rest);

    // A late last frame: the snapshot goes to the destination too, not left where the previous frame put it.
    frames.frameAt (start + 180);
    EXPECT_EQ (stage.child.getBounds(), to);
    EXPECT_EQ (proxy->getBounds(), to);
    EXPECT_TRUE (stage.child.isVisible());
}

TEST_F (AnimatorTest, TwoStepSequenceReportsOneStartAndOneEnd)
{
    const auto sequence = showEyeSequence (stage.child, stage.rest);
    animator.startAnimationSequence (sequence);
    EXPECT_EQ (log.delivered().joinIntoString ("|"), "AnimSequenceStart: ShowEyeButton");

    frames.frameAt (frames.now() + 100);
    EXPECT_EQ (stage.child.getBounds(), stage.rest.withX (0));

    // The second step starts at the next reaper tick, with nothing sent between the steps.
    EXPECT_EQ (reap().size(), 1);
    EXPECT_EQ (animator.getNumTasks(), 1);
    const auto secondStart = frames.now();
    frames.frameAt (secondStart + 15);
    EXPECT_EQ (stage.page.getChildComponent (0)->getX(), -8);
    frames.frameAt (secondStart + 30);
    EXPECT_EQ (stage.child.getBounds(), stage.rest);

    EXPECT_EQ (reap().joinIntoString ("|"), "AnimSequenceStart: ShowEyeButton|AnimSequenceEnd: ShowEyeButton");
    EXPECT_EQ (animator.getNumTasks(), 0);
    EXPECT_TRUE (stage.child.isVisible());
    EXPECT_EQ (stage.page.getNumChildComponents(), 1);
}

TEST_F (AnimatorTest, StartingASequenceCancelsThePlayingOneFirst)
{
    juce::Component other;
    other.setName ("other");
    other.setBounds (0, 0, 10, 10);
    stage.page.addAndMakeVisible (other);

    int otherEnds = 0;
    const Rect otherTo { 50, 50, 10, 10 };
    animator.animateComponent (&other, &otherTo, 1.0f, 500, false, 1.0, 1.0, {}, [&] { ++otherEnds; });
    animator.startAnimationSequence ({ { { &stage.child, stage.rest.withX (0), 1.0f, 100, false, 0.0, 0.0 },
                                         { &other, otherTo, 1.0f, 100, false, 0.0, 0.0 } },
                                       "First" });
    frames.frameAt (frames.now() + 20);

    animator.startAnimationSequence (closeEyeSequence (stage.child, stage.rest));
    EXPECT_EQ (otherEnds, 1);
    EXPECT_EQ (log.delivered().joinIntoString ("|"),
               "AnimStart: other|AnimSequenceStart: First|AnimCancelled: eye|AnimCancelled: other|"
               "AnimSequenceStart: CloseHiddenButton");
    EXPECT_EQ (animator.getNumTasks(), 1);
}

TEST_F (AnimatorTest, CancelKeepsThePresentPlaceAndShowsTheComponent)
{
    const Rect to { 0, 392, 102, 80 };
    int ends = 0;
    animator.animateComponent (&stage.child, &to, 1.0f, 100, true, 1.0, 1.0, {}, [&] { ++ends; });
    frames.frameAt (frames.now() + 50);

    animator.cancelAnimation (&stage.child);
    animator.cancelAnimation (&stage.child);
    EXPECT_EQ (ends, 1);
    EXPECT_EQ (stage.child.getBounds(), stage.rest);
    EXPECT_TRUE (stage.child.isVisible());
    EXPECT_EQ (stage.page.getNumChildComponents(), 1);
    EXPECT_FALSE (animator.isTimerRunning());
    EXPECT_TRUE (frames.attached.empty());
    EXPECT_EQ (log.delivered().joinIntoString ("|"), "AnimStart: eye|AnimCancelled: eye");
}

TEST_F (AnimatorTest, ReaperStopsOnceNoTaskIsLeft)
{
    moveChild ({ 0, 0, 10, 10 }, 100);
    moveChild ({ 0, 0, 10, 10 }, 100);
    EXPECT_TRUE (animator.isTimerRunning());

    stepTimer (animator);
    EXPECT_TRUE (animator.isTimerRunning()) << "the task still runs";

    frames.frameAt (frames.now() + 100);
    stepTimer (animator);
    EXPECT_FALSE (animator.isTimerRunning());
    EXPECT_TRUE (frames.attached.empty());
}

//==============================================================================
TEST (AnimatorLifetime, DestroyingTheAnimatorEndsEveryTaskAndDetachesItsFrames)
{
    ManualFrames frames;
    MotionStage stage;
    juce::Component second;
    stage.page.addAndMakeVisible (second);
    juce::StringArray ends;

    auto animator = std::make_unique<Animator> (frames.factory(), frames.animatorClock());
    const Rect to { 0, 0, 50, 50 };
    animator->animateComponent (&stage.child, &to, 1.0f, 100, true, 1.0, 1.0, {}, [&] { ends.add ("eye"); });
    animator->animateComponent (&second, &to, 1.0f, 100, false, 1.0, 1.0, {}, [&] { ends.add ("second"); });
    ASSERT_EQ (frames.attached.size(), 2u);

    animator.reset();
    EXPECT_EQ (ends.joinIntoString (","), "second,eye");
    EXPECT_TRUE (frames.attached.empty());
    EXPECT_TRUE (stage.child.isVisible()) << "the proxy went and showed the component again";
    EXPECT_EQ (stage.page.getNumChildComponents(), 2);
}

TEST (AnimatorLifetime, ComponentsDeletedBeforeTheAnimatorAreLeftAlone)
{
    ManualFrames frames;
    Animator animator (frames.factory(), frames.animatorClock());
    auto stage = std::make_unique<MotionStage>();
    const Rect to { 0, 0, 50, 50 };
    animator.animateComponent (&stage->child, &to, 0.5f, 100, true, 1.0, 1.0, {}, {});
    frames.frameAt (frames.now() + 10);

    stage.reset();
    frames.frameAt (frames.now() + 10);
    frames.frameAt (frames.now() + 200);
    stepTimer (animator);
    EXPECT_EQ (animator.getNumTasks(), 0);
    EXPECT_TRUE (frames.attached.empty());
}

TEST (AnimatorLifetime, ComponentDeletedMidWayEndsWithAnUnnamedEnd)
{
    for (const bool useProxy : { false, true })
    {
        SCOPED_TRACE (useProxy ? "with a proxy" : "without a proxy");
        AnimatorRig rig;
        auto& [frames, stage, animator, log] = rig;

        auto doomed = std::make_unique<juce::Component> ("doomed");
        doomed->setBounds (0, 0, 40, 40);
        stage.page.addAndMakeVisible (*doomed);
        const Rect to { 200, 0, 40, 40 };
        const auto start = frames.now();
        animator.animateComponent (doomed.get(), &to, 0.0f, 100, useProxy, 1.0, 1.0, {}, {});
        frames.frameAt (start + 20);

        doomed.reset();

        if (useProxy)
        {
            // The snapshot goes on to the end on its own frames.
            auto* proxy = findProxy (stage.page);
            ASSERT_NE (proxy, nullptr);
            EXPECT_TRUE (frames.isAttachedTo (proxy));
            frames.frameAt (start + 60);
            EXPECT_EQ (proxy->getX(), 120);
            stepTimer (animator);
            EXPECT_EQ (animator.getNumTasks(), 1);
            frames.frameAt (start + 100);
        }
        else
        {
            EXPECT_TRUE (frames.attached.empty());
        }

        stepTimer (animator);
        EXPECT_EQ (log.delivered().joinIntoString ("|"), "AnimStart: doomed|AnimEnd: ");
        EXPECT_EQ (animator.getNumTasks(), 0);
        EXPECT_EQ (stage.page.getNumChildComponents(), 1) << "the proxy went with the task";
    }
}

TEST (AnimatorLifetime, SequenceWhoseNextStepLostItsComponentEnds)
{
    struct Case
    {
        const char* what;
        bool deleteCurrent;
    };

    for (const auto c : { Case { "the next step's component", false }, Case { "the playing step's component", true } })
    {
        SCOPED_TRACE (c.what);
        AnimatorRig rig;
        auto& [frames, stage, animator, log] = rig;

        auto first = std::make_unique<juce::Component> ("first");
        auto second = std::make_unique<juce::Component> ("second");
        first->setBounds (0, 0, 10, 10);
        second->setBounds (0, 0, 10, 10);
        stage.page.addAndMakeVisible (*first);
        stage.page.addAndMakeVisible (*second);
        animator.startAnimationSequence ({ { { first.get(), { 10, 10, 10, 10 }, 1.0f, 50, true, 0.0, 0.0 },
                                             { second.get(), { 20, 20, 10, 10 }, 1.0f, 50, true, 0.0, 0.0 } },
                                           "Pair" });
        if (c.deleteCurrent)
            first.reset();
        second.reset();

        frames.frameAt (frames.now() + 60);
        stepTimer (animator);
        EXPECT_EQ (log.delivered().joinIntoString ("|"), "AnimSequenceStart: Pair|AnimSequenceEnd: Pair");
        EXPECT_EQ (animator.getNumTasks(), 0);
        EXPECT_FALSE (animator.isTimerRunning());
    }
}

TEST (AnimatorLifetime, DisplayFramesLetGoOfADeletedComponent)
{
    // The display's frame source holds on to its component: each task must let go before the component goes.
    for (const bool useProxy : { false, true })
    {
        SCOPED_TRACE (useProxy ? "with a proxy" : "without a proxy");
        ManualClock time;
        Animator animator ({}, [&time] { return (juce::uint32) time.nowMs; });
        auto stage = std::make_unique<MotionStage>();
        const Rect to { 0, 0, 50, 50 };
        animator.animateComponent (&stage->child, &to, 1.0f, 100, useProxy, 1.0, 1.0, {}, {});

        stage.reset();
        time.advance (200);
        stepTimer (animator);
        EXPECT_EQ (animator.getNumTasks(), useProxy ? 1 : 0) << "the proxy's own frames would still end its task";
    }
}
