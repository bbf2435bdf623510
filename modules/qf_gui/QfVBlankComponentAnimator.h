#pragma once

// Moves and fades components one step per display frame. Each animated component gets a task driven by its own
// frame source; a 100 ms reaper deletes finished tasks, plays the steps of a named sequence one after another
// and reports starts, ends and cancellations as action messages ("<kind>: <name>"). Message thread only.
class QfVBlankComponentAnimator : public juce::ActionBroadcaster,
                                  public juce::Timer
{
public:
    // The millisecond counter the motion is timed with (wraps at 32 bits).
    using Clock = std::function<juce::uint32()>;
    // Makes the frame source of one task; the default follows the display's vertical blank.
    using FrameSourceFactory = std::function<std::unique_ptr<QfFrameSource>()>;

    explicit QfVBlankComponentAnimator (FrameSourceFactory frameSourceFactory = {}, Clock clock = {});
    ~QfVBlankComponentAnimator() override;

    struct AnimationSequence
    {
        // One animateComponent call, played when the step before it has ended. The component is held weakly:
        // a step whose component has gone ends the sequence.
        struct SequenceTask
        {
            juce::Component::SafePointer<juce::Component> component;
            juce::Rectangle<int> finalBounds;
            float finalAlpha = 1.0f;
            int millisecondsToTake = 0;
            bool useProxyComponent = false;
            double startSpeed = 1.0;
            double endSpeed = 1.0;
        };

        AnimationSequence() = default;
        AnimationSequence (std::initializer_list<SequenceTask> steps, juce::String sequenceName);

        std::vector<SequenceTask> tasks;
        juce::String name;
    };

    // Starts or restarts the animation of a component. Without finalBounds only the opacity changes. Speeds are
    // relative to uniform motion at the two ends: 1 and 1 move uniformly, 0 and 0 start and end at rest.
    void animateComponent (juce::Component* component, const juce::Rectangle<int>* finalBounds, float finalAlpha,
                           int millisecondsToTake, bool useProxyComponent, double startSpeed, double endSpeed,
                           std::function<void()> onStart, std::function<void()> onEnd);
    // Ends a component's animation where it stands: no end values, a proxy goes and the component shows again.
    void cancelAnimation (juce::Component* component);
    void startAnimationSequence (const AnimationSequence& sequence);

    void timerCallback() override;

    int getNumTasks() const noexcept { return tasks.size(); }

    // Fraction of the way covered at time fraction p (0..1) with speeds normalised as the tasks do.
    struct Easing
    {
        double startSpeed, midSpeed, endSpeed;

        static Easing fromSpeeds (double startSpeed, double endSpeed);
        double operator() (double p) const noexcept;
    };

    static const juce::String animationStartMessage;
    static const juce::String animationEndMessage;
    static const juce::String animationCancelledMessage;
    static const juce::String animationAllCancelledMessage;
    static const juce::String animationSequenceStartMessage;
    static const juce::String animationSequenceEndMessage;

    class InternalAnimationTask;

private:
    InternalAnimationTask* findTask (const juce::Component* component) const;
    bool isStepComponent (const juce::Component* component) const;
    void startFirstStep();

    juce::OwnedArray<InternalAnimationTask> tasks;
    AnimationSequence currentSequence;
    std::atomic<bool> sequenceStartPending { false };
    FrameSourceFactory makeFrameSource;
    Clock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfVBlankComponentAnimator)
};

class QfVBlankComponentAnimator::InternalAnimationTask : private juce::ComponentListener
{
public:
    InternalAnimationTask (juce::Component* component, std::function<void()> onStart, std::function<void()> onEnd,
                           std::unique_ptr<QfFrameSource> frameSource, const Clock& clock);
    ~InternalAnimationTask() override;

    void reset (const juce::Rectangle<int>& destination, float finalAlpha, int millisecondsToTake,
                bool useProxyComponent, double startSpeed, double endSpeed, bool moveBounds, bool setVisibility);

    // Called at every display frame of the component (or of the proxy, once the component is gone).
    void frameStep();

    std::unique_ptr<QfFrameSource> vblank;
    juce::WeakReference<juce::Component> component;
    juce::Component::SafePointer<QfProxyComponent> proxy;
    juce::Rectangle<int> destination;
    double destAlpha = 1.0;
    int msElapsed = 0, msTotal = 1;
    Easing easing { 1.0, 1.0, 1.0 };
    double lastProgress = 0.0;
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    double alpha = 1.0;
    bool isMoving = false, isChangingAlpha = false;
    juce::uint32 lastFrameTime = 0;
    std::atomic<bool> running { true };
    std::function<void()> onStart, onEnd;

private:
    void componentBeingDeleted (juce::Component& deleted) override;
    void attachFramesTo (juce::Component* target);
    void deleteProxy();
    // Returns false when the task was deleted by what the end values set off.
    bool applyEnd();

    const Clock& clock;
    juce::Component* framesTarget = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (InternalAnimationTask)
    JUCE_DECLARE_NON_COPYABLE (InternalAnimationTask)
};
