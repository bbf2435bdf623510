const juce::String QfVBlankComponentAnimator::animationStartMessage { "AnimStart" };
const juce::String QfVBlankComponentAnimator::animationEndMessage { "AnimEnd" };
const juce::String QfVBlankComponentAnimator::animationCancelledMessage { "AnimCancelled" };
const juce::String QfVBlankComponentAnimator::animationAllCancelledMessage { "AnimAllCancelled" };
const juce::String QfVBlankComponentAnimator::animationSequenceStartMessage { "AnimSequenceStart" };
const juce::String QfVBlankComponentAnimator::animationSequenceEndMessage { "AnimSequenceEnd" };

namespace
{
juce::String animatorMessage (const juce::String& kind, const juce::String& name)
{
    return kind + ": " + name;
}
} // namespace

//==============================================================================
QfVBlankComponentAnimator::AnimationSequence::AnimationSequence (std::initializer_list<SequenceTask> steps,
                                                                 juce::String sequenceName)
    : tasks (steps), name (std::move (sequenceName))
{
}

QfVBlankComponentAnimator::Easing QfVBlankComponentAnimator::Easing::fromSpeeds (double startSpeed, double endSpeed)
{
    // Negative speeds would make the normalisation divide by zero or run backwards: they count as rest.
    startSpeed = juce::jmax (0.0, startSpeed);
    endSpeed = juce::jmax (0.0, endSpeed);
    const auto k = 4.0 / (startSpeed + endSpeed + 2.0);
    return { startSpeed * k, k, endSpeed * k };
}

double QfVBlankComponentAnimator::Easing::operator() (double p) const noexcept
{
    if (p < 0.5)
        return p * (startSpeed + p * (midSpeed - startSpeed));

    const auto q = p - 0.5;
    return 0.5 * (startSpeed + 0.5 * (midSpeed - startSpeed)) + q * (midSpeed + q * (endSpeed - midSpeed));
}

//==============================================================================
QfVBlankComponentAnimator::QfVBlankComponentAnimator (FrameSourceFactory frameSourceFactory, Clock clockToUse)
    : makeFrameSource (frameSourceFactory != nullptr ? std::move (frameSourceFactory)
                                                     : [] { return std::unique_ptr<QfFrameSource> (new QfVBlankFrameSource()); }),
      clock (clockToUse != nullptr ? std::move (clockToUse) : [] { return juce::Time::getMillisecondCounter(); })
{
}

QfVBlankComponentAnimator::~QfVBlankComponentAnimator()
{
    while (! tasks.isEmpty())
        tasks.removeLast();

    stopTimer();
}

QfVBlankComponentAnimator::InternalAnimationTask* QfVBlankComponentAnimator::findTask (const juce::Component* c) const
{
    for (int i = tasks.size(); --i >= 0;)
        if (tasks.getUnchecked (i)->component.get() == c)
            return tasks.getUnchecked (i);

    return nullptr;
}

bool QfVBlankComponentAnimator::isStepComponent (const juce::Component* c) const
{
    return std::any_of (currentSequence.tasks.begin(), currentSequence.tasks.end(),
                        [c] (const auto& step) { return step.component.getComponent() == c; });
}

void QfVBlankComponentAnimator::animateComponent (juce::Component* component, const juce::Rectangle<int>* finalBounds,
                                                  float finalAlpha, int millisecondsToTake, bool useProxyComponent,
                                                  double startSpeed, double endSpeed, std::function<void()> onStart,
                                                  std::function<void()> onEnd)
{
    if (component == nullptr)
        return;

    const bool noCallbacks = onStart == nullptr && onEnd == nullptr;
    auto* task = findTask (component);

    if (task != nullptr)
    {
        task->onEnd = std::move (onEnd);
    }
    else
    {
        const juce::Component::SafePointer<juce::Component> alive (component);
        task = tasks.add (new InternalAnimationTask (component, std::move (onStart), std::move (onEnd),
                                                     makeFrameSource(), clock));

        // onStart may have deleted the component or started something else with it.
        if (alive == nullptr || ! tasks.contains (task))
            return;

        if (sequenceStartPending && ! currentSequence.tasks.empty()
            && currentSequence.tasks.front().component.getComponent() == component)
        {
            sequenceStartPending = false;
            sendActionMessage (animatorMessage (animationSequenceStartMessage, currentSequence.name));
        }

        if (! isStepComponent (component))
            sendActionMessage (animatorMessage (animationStartMessage, component->getName()));
    }

    if (finalBounds != nullptr)
        task->reset (*finalBounds, finalAlpha, millisecondsToTake, useProxyComponent, startSpeed, endSpeed, true, true);
    else
        task->reset (component->getBounds(), finalAlpha, millisecondsToTake, useProxyComponent, startSpeed, endSpeed,
                     false, noCallbacks);

    if (! isTimerRunning())
        startTimer (100);
}

void QfVBlankComponentAnimator::cancelAnimation (juce::Component* component)
{
    if (component == nullptr)
        return;

    auto* task = findTask (component);

    if (task == nullptr)
        return;

    // Taken first: the task's onEnd may delete the component.
    const auto message = animatorMessage (animationCancelledMessage, component->getName());
    tasks.removeObject (task);

    if (tasks.isEmpty())
        stopTimer();

    sendActionMessage (message);
}

void QfVBlankComponentAnimator::startAnimationSequence (const AnimationSequence& sequence)
{
    const auto previousSteps = currentSequence.tasks;

    for (const auto& step : previousSteps)
        cancelAnimation (step.component.getComponent());

    currentSequence.tasks = sequence.tasks;

    if (currentSequence.tasks.empty())
        return;

    currentSequence.name = sequence.name;
    sequenceStartPending = true;
    startFirstStep();
}

void QfVBlankComponentAnimator::startFirstStep()
{
    const auto step = currentSequence.tasks.front();
    animateComponent (step.component.getComponent(), &step.finalBounds, step.finalAlpha, step.millisecondsToTake,
                      step.useProxyComponent, step.startSpeed, step.endSpeed, {}, {});
}

void QfVBlankComponentAnimator::timerCallback()
{
    if (tasks.isEmpty())
    {
        stopTimer();
        return;
    }

    // Callbacks may add or remove tasks: walk what was there when the tick began.
    const juce::Array<InternalAnimationTask*> snapshot (tasks.begin(), tasks.size());

    for (auto* task : snapshot)
    {
        if (! tasks.contains (task) || task->running)
            continue;

        // A step whose component has gone still matches its (likewise emptied) task, so the sequence moves on.
        auto* taskComponent = task->component.get();

        if (! currentSequence.tasks.empty() && currentSequence.tasks.front().component.getComponent() == taskComponent)
        {
            currentSequence.tasks.erase (currentSequence.tasks.begin());
            tasks.removeObject (task);

            if (! currentSequence.tasks.empty())
            {
                if (currentSequence.tasks.front().component != nullptr)
                {
                    startFirstStep();
                    return;
                }

                // The next step's component was deleted: the sequence cannot go on.
                currentSequence.tasks.clear();
            }

            sendActionMessage (animatorMessage (animationSequenceEndMessage, currentSequence.name));
            continue;
        }

        const auto message = animatorMessage (animationEndMessage,
                                              taskComponent != nullptr ? taskComponent->getName() : juce::String());
        tasks.removeObject (task);
        sendActionMessage (message);
    }

    if (tasks.isEmpty())
        stopTimer();
}

//==============================================================================
QfVBlankComponentAnimator::InternalAnimationTask::InternalAnimationTask (juce::Component* c,
                                                                         std::function<void()> onStartIn,
                                                                         std::function<void()> onEndIn,
                                                                         std::unique_ptr<QfFrameSource> frameSource,
                                                                         const Clock& clockToUse)
    : vblank (std::move (frameSource)),
      component (c),
      onStart (std::move (onStartIn)),
      onEnd (std::move (onEndIn)),
      clock (clockToUse)
{
    jassert (vblank != nullptr);

    // Deletion is heard from here on, so that no frame source outlives the component it is attached to.
    c->addComponentListener (this);

    if (onStart != nullptr)
        onStart();

    lastFrameTime = clock();

    if (auto* stillThere = component.get())
        attachFramesTo (stillThere);
}

QfVBlankComponentAnimator::InternalAnimationTask::~InternalAnimationTask()
{
    if (onEnd != nullptr)
        onEnd();

    attachFramesTo (nullptr);

    if (auto* c = component.get())
        c->removeComponentListener (this);

    deleteProxy();
    masterReference.clear();
}

void QfVBlankComponentAnimator::InternalAnimationTask::attachFramesTo (juce::Component* target)
{
    if (target == framesTarget)
        return;

    if (target != nullptr)
        vblank->attach (*target, [this] { frameStep(); });
    else
        vblank->detach();

    framesTarget = target;
}

void QfVBlankComponentAnimator::InternalAnimationTask::deleteProxy()
{
    if (auto* p = proxy.getComponent())
    {
        p->removeComponentListener (this);

        if (framesTarget == p)
            attachFramesTo (nullptr);

        delete p;
    }

    proxy = nullptr;
}

void QfVBlankComponentAnimator::InternalAnimationTask::componentBeingDeleted (juce::Component& deleted)
{
    deleted.removeComponentListener (this);

    auto* p = proxy.getComponent();
    const bool proxyGoes = &deleted == p;

    if (! proxyGoes && &deleted != component.get())
        return;

    // The frames move to whichever of the two stays; with neither there is nothing left to animate.
    auto* survivor = proxyGoes ? component.get() : p;

    if (framesTarget == &deleted || framesTarget == nullptr)
        attachFramesTo (survivor);

    if (survivor == nullptr)
        running = false;
}

void QfVBlankComponentAnimator::InternalAnimationTask::reset (const juce::Rectangle<int>& destinationIn,
                                                              float finalAlpha, int millisecondsToTake,
                                                              bool useProxyComponent, double startSpeed,
                                                              double endSpeed, bool moveBounds, bool setVisibility)
{
    auto* c = component.get();
    jassert (c != nullptr);

    msElapsed = 0;
    msTotal = juce::jmax (1, millisecondsToTake);
    lastProgress = 0.0;
    destination = destinationIn;
    destAlpha = finalAlpha;
    running = true;
    // A restart is timed from now, not from the last frame the task saw.
    lastFrameTime = clock();

    isMoving = moveBounds && destination != c->getBounds();
    isChangingAlpha = finalAlpha != c->getAlpha();

    left = c->getX();
    top = c->getY();
    right = c->getRight();
    bottom = c->getBottom();
    alpha = c->getAlpha();

    easing = Easing::fromSpeeds (startSpeed, endSpeed);

    deleteProxy();

    if (useProxyComponent)
    {
        auto* newProxy = new QfProxyComponent (*c);
        proxy = newProxy;
        newProxy->addComponentListener (this);
    }

    if (setVisibility)
        c->setVisible (! useProxyComponent);

    attachFramesTo (c);
}

bool QfVBlankComponentAnimator::InternalAnimationTask::applyEnd()
{
    const juce::WeakReference<InternalAnimationTask> self (this);

    if (auto* c = component.get())
    {
        c->setAlpha ((float) destAlpha);

        if (isMoving)
            c->setBounds (destination);

        if (self == nullptr)
            return false;
    }

    // A late last frame would leave the snapshot where the previous frame put it until the reaper takes it away.
    if (auto* p = proxy.getComponent())
    {
        if (isMoving)
            p->setBounds (destination);

        p->setAlpha ((float) destAlpha);

        if (self == nullptr)
            return false;

        if (auto* c = component.get())
            c->setVisible (destAlpha > 0.0);
    }

    running = false;
    return true;
}

void QfVBlankComponentAnimator::InternalAnimationTask::frameStep()
{
    // Once the end values are applied they stay applied: the owner may lay the component out meanwhile.
    if (! running)
        return;

    const auto now = clock();
    const auto elapsed = (int) (now - lastFrameTime);
    lastFrameTime = now;

    const juce::WeakReference<InternalAnimationTask> self (this);

    const auto busy = [&]
    {
        juce::Component* target = proxy.getComponent();

        if (target == nullptr)
            target = component.get();

        if (target == nullptr)
            return false;

        msElapsed += elapsed;
        const auto p = (double) msElapsed / (double) msTotal;

        if (p < 0.0 || p >= 1.0 || lastProgress >= 1.0)
            return false;

        const auto d = easing (p);
        const auto delta = (d - lastProgress) / (1.0 - lastProgress);
        lastProgress = d;

        if (delta >= 1.0)
            return false;

        bool moved = false;

        if (isMoving)
        {
            left += delta * (destination.getX() - left);
            top += delta * (destination.getY() - top);
            right += delta * (destination.getRight() - right);
            bottom += delta * (destination.getBottom() - bottom);

            const juce::Rectangle<int> bounds (juce::roundToInt (left), juce::roundToInt (top),
                                               juce::roundToInt (right - left), juce::roundToInt (bottom - top));

            if (bounds != destination)
            {
                juce::Component::SafePointer<juce::Component> targetAlive (target);
                target->setBounds (bounds);
                moved = true;

                if (self == nullptr)
                    return true;

                target = targetAlive.getComponent();
            }
        }

        if (isChangingAlpha)
        {
            alpha += (destAlpha - alpha) * delta;

            if (target != nullptr)
                target->setAlpha ((float) alpha);

            return true;
        }

        return moved;
    }();

    if (self == nullptr)
        return;

    if (! busy && ! applyEnd())
        return;

    if (auto* c = component.get())
        c->repaint();
}
