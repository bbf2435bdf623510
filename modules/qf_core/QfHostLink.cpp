namespace
{
bool hasRealtimePolicy()
{
    int policy = 0;
    sched_param parameters {};
    return pthread_getschedparam (pthread_self(), &policy, &parameters) == 0 && (policy == SCHED_FIFO || policy == SCHED_RR);
}

bool currentThreadHoldsTheMessageThread()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->currentThreadHasLockedMessageManager();
}
} // namespace

template <typename Fn>
void QfHostLink::forEachHostParameter (Fn&& fn)
{
    for (int id = 0; id < registry.getNumAutomatableParams(); ++id)
        if (auto* parameter = dynamic_cast<QfDawParameter*> (registry.getHostParameter (id)))
            fn (*parameter);
}

QfHostLink::QfHostLink (QfParamsManager& registryIn, std::function<void()> settleIn)
    : registry (registryIn),
      settle (std::move (settleIn)),
      mainThread (juce::Thread::getCurrentThreadId())
{
    // Closed until the host first uses the plug-in: a host may initialise, connect and take it down again without
    // ever activating it. Nothing is owed to it yet: it reads every value when it hands the controller the
    // component's state after initialising, and a value sent now would race its own first edits.
    registry.setHostLinkOpen (false);
}

QfHostLink::~QfHostLink()
{
    cancelPendingUpdate();
}

bool QfHostLink::wantsLink() const noexcept
{
    return (active.load() && processing.load()) || editorOpen.load();
}

void QfHostLink::activated()
{
    active.store (true);
    processing.store (true);
    ++uses;
    requestUpdate();
}

void QfHostLink::requestUpdate()
{
    ++requested;

    if (juce::MessageManager::existsAndIsCurrentThread())
        update();
    else
        triggerAsyncUpdate();
}

void QfHostLink::deactivated()
{
    // A host that stopped processing first goes on to deactivate and disconnect, and its disconnect runs the
    // closing; one that did not may be terminating the plug-in now.
    const auto wasProcessing = processing.load();
    active.store (false);
    requestClosing (wasProcessing);
}

void QfHostLink::processingStopped()
{
    processing.store (false);
    requestClosing (false);
}

void QfHostLink::requestClosing (bool closeWhenLate)
{
    const auto generation = ++requested;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        update();
        return;
    }

    {
        // An update deciding to open right now either opened already (and is closed below) or sees that the host
        // no longer wants the link. Closed, with no use since the last update, there is nothing to hand over.
        const std::lock_guard lock (decisionLock);

        if (! registry.isHostLinkOpen() && uses.load() == usesSeen)
            return;
    }

    triggerAsyncUpdate();

    if (currentThreadHoldsTheMessageThread())
    {
        // The message thread cannot run the closing while this thread holds it; the queued update settles later,
        // with the link closed.
        forceClose();
        return;
    }

    // The host's main thread may terminate the plug-in next: it waits a little so that what the audio left reaches
    // the host first, and a closing still not run by then is forced when this may be a terminate. An audio thread never waits, and needs not: the host disconnects before it terminates, and
    // its disconnect runs the queued closing first.
    if (mayWaitOnThisThread() && ! waitForApplied (generation) && closeWhenLate)
        forceClose();
}

bool QfHostLink::mayWaitOnThisThread() const
{
    return juce::Thread::getCurrentThreadId() == mainThread && ! hasRealtimePolicy();
}

bool QfHostLink::waitForApplied (std::uint64_t generation)
{
    std::unique_lock lock (appliedLock);
    return appliedChanged.wait_for (lock, std::chrono::milliseconds (maxWaitMs), [&] { return applied >= generation; });
}

void QfHostLink::editorOpened()
{
    editorOpen.store (true);
    ++uses;
    requestUpdate();
}

void QfHostLink::editorClosed()
{
    editorOpen.store (false);
    requestUpdate();
}

void QfHostLink::poll()
{
    if (wantsLink() != registry.isHostLinkOpen())
        update();
}

void QfHostLink::update()
{
    // A host may deactivate from inside a call of ours (a handler on the message thread): the update under way
    // settles first, then this one runs.
    if (updating)
    {
        triggerAsyncUpdate();
        return;
    }

    updating = true;
    const juce::ScopeGuard lowered { [this] { updating = false; } };
    cancelPendingUpdate();
    const auto generation = requested.load();
    // A stop that comes while this one settles has queued the next update, which settles what the audio left
    // before it closes: this one must not close before that.
    const auto wantedAtStart = wantsLink();

    openLink();

    if (settle != nullptr)
        settle();

    if (! wantedAtStart && ! wantsLink())
        closeLink();

    {
        const std::lock_guard lock (appliedLock);
        applied = std::max (applied, generation);
    }

    appliedChanged.notify_all();
}

void QfHostLink::openLink()
{
    {
        // A host that used the plug-in since the last update hears what the audio left, even when it has stopped
        // again by now (it disconnects before it terminates, and its disconnect waits for this).
        const std::lock_guard lock (decisionLock);
        const auto usesNow = uses.load();
        const auto usedSince = usesNow != usesSeen;
        usesSeen = usesNow;

        if (registry.isHostLinkOpen() || ! (wantsLink() || usedSince))
            return;

        registry.setHostLinkOpen (true);
    }

    forEachHostParameter ([] (QfDawParameter& parameter) { parameter.hostLinkOpened(); });
}

void QfHostLink::closeLink()
{
    if (! registry.isHostLinkOpen())
        return;

    // Every gesture the host saw begin ends while it can still hear it.
    forEachHostParameter ([] (QfDawParameter& parameter) { parameter.hostLinkClosing(); });
    forceClose();
}

void QfHostLink::forceClose()
{
    const std::lock_guard lock (decisionLock);
    usesSeen = uses.load();
    registry.setHostLinkOpen (false);
}
