#pragma once

// Keeps named animation sequences under integer ids, plays them by id and turns the animator's sequence start
// and end messages into per-sequence callbacks (delivered on a later turn of the message loop).
class QfAnimatorComposer : public juce::ActionListener
{
public:
    using AnimationSequence = QfVBlankComponentAnimator::AnimationSequence;

    explicit QfAnimatorComposer (QfVBlankComponentAnimator::FrameSourceFactory frameSourceFactory = {},
                                 QfVBlankComponentAnimator::Clock clock = {});
    ~QfAnimatorComposer() override;

    // Storing a sequence again under its id drops the start callback set for it.
    void addAnimationSequence (const AnimationSequence& sequence, int id);
    void setOnStartSequenceCallback (int id, std::function<void()> callback);
    // An id without a sequence cancels what plays and starts nothing.
    void startAnimationSequence (int id);

    void actionListenerCallback (const juce::String& message) override;

    QfVBlankComponentAnimator& getAnimator() noexcept { return animator; }

private:
    QfVBlankComponentAnimator animator;
    std::map<int, AnimationSequence> sequences;
    std::map<juce::String, std::function<void()>> onStartCallbacks;
    std::map<juce::String, std::function<void()>> onEndCallbacks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfAnimatorComposer)
};
