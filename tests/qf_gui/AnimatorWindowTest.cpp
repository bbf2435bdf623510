#include <gtest/gtest.h>
#include "MotionRig.h"
#include "TolerantXErrors.h"

[[maybe_unused]] static auto* const xErrors = ::testing::AddGlobalTestEnvironment (new TolerantXErrors);

namespace
{
// The display's own frames, counted on their way to the animator.
class CountedVBlank final : public QfFrameSource
{
public:
    explicit CountedVBlank (int& countIn) : count (countIn) {}

    void attach (juce::Component& component, std::function<void()> onFrame) override
    {
        inner.attach (component, [this, onFrame = std::move (onFrame)] { ++count; onFrame(); });
    }

    void detach() override { inner.detach(); }
    bool isAttached() const override { return inner.isAttached(); }

private:
    QfVBlankFrameSource inner;
    int& count;
};
} // namespace

TEST (AnimatorWindow, EyeTabSlidesInOnTheDisplaysFramesAndEndsAtItsPlace)
{
    int frameCount = 0;
    MotionStage stage;
    stage.child.setBounds (stage.rest.withX (-stage.rest.getWidth()));
    stage.page.setVisible (true);
    stage.page.addToDesktop (0);
    ASSERT_NE (stage.page.getPeer(), nullptr);

    // Real frames, the real clock and the real 100 ms reaper: the only test here that lets time pass.
    QfAnimatorComposer composer ([&] { return std::unique_ptr<QfFrameSource> (new CountedVBlank (frameCount)); });
    MessageLog log;
    composer.getAnimator().addActionListener (&log);
    composer.addAnimationSequence (showEyeSequence (stage.child, stage.rest), 0);
    composer.startAnimationSequence (0);

    const auto ended = pumpUntil ([&] { return log.messages.contains ("AnimSequenceEnd: ShowEyeButton"); }, 10000);
    composer.getAnimator().removeActionListener (&log);

    ASSERT_TRUE (ended) << frameCount << " frames seen";
    EXPECT_EQ (stage.child.getBounds(), stage.rest);
    EXPECT_TRUE (stage.child.isVisible());
    EXPECT_EQ (findProxy (stage.page), nullptr);
    EXPECT_GE (frameCount, 2) << "each step ends on a display frame";
    EXPECT_FALSE (composer.getAnimator().isTimerRunning());
}
