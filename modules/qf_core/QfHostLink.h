#pragma once

// Decides when registry writes may reach the host's edit controller, and keeps the host's view whole across the
// times they may not.
//
// The link is open while the host uses the plug-in: prepared and processing, or with an editor open. A host
// stops processing or deactivates before it disconnects and terminates, and its disconnect runs every message
// queued before it, so the closing that those calls queue has run before the controller can go: whatever starts
// later (a unit frame, a timer, the meters window) finds the link closed. The framework tells the plug-in
// nothing of the controller's own terminate, so the link must already be closed by then.
//
// Closed, writes still enter the registry and the host parameters; what the host missed (values, the ends of
// gestures it saw begin) is sent when the link opens again, so a host edit back to an old value is never taken
// for no change.
class QfHostLink : private juce::AsyncUpdater
{
public:
    // settle: message thread, run by every update before the link changes: what the audio left and what it sets
    // off, delivered while the link is still as it was.
    QfHostLink (QfParamsManager& registry, std::function<void()> settle);
    ~QfHostLink() override;

    // Any thread; never waits. The host prepared the plug-in.
    void activated();
    // Any thread. The host deactivated the plug-in or stopped its processing. Waits only on the host's main
    // thread, and there at most maxWaitMs, for the closing to be applied; never on the message thread (which
    // applies it at once), a real-time thread or any other thread (a host's audio thread). A deactivation with
    // no stop before it may be the framework's component terminating: past the wait it closes the link itself.
    void deactivated();
    void processingStopped();
    // Audio thread: processing runs again after a stop; the steady poll opens the link.
    void processingRan() noexcept
    {
        if (! processing.load (std::memory_order_relaxed))
            processing.store (true, std::memory_order_relaxed);
    }

    // Message thread (or a thread holding the message manager's lock, which queues the update instead).
    void editorOpened();
    void editorClosed();

    // Message thread: applies the link's state now when it differs from what the host's use asks for.
    void poll();
    // Message thread: settles, then opens or closes as the host's use asks.
    void update();
    // Message thread, before the owner's parts go: nothing queued runs after this.
    void stop() { cancelPendingUpdate(); }

    bool wantsLink() const noexcept;

    static constexpr int maxWaitMs = 100;

private:
    void handleAsyncUpdate() override { update(); }
    void requestUpdate();
    void requestClosing (bool closeWhenLate);
    bool mayWaitOnThisThread() const;
    bool waitForApplied (std::uint64_t generation);
    void openLink();
    void closeLink();
    void forceClose();
    template <typename Fn>
    void forEachHostParameter (Fn&& fn);

    QfParamsManager& registry;
    std::function<void()> settle;
    const juce::Thread::ThreadID mainThread;

    std::atomic<bool> active { false }, processing { false }, editorOpen { false };
    bool updating = false; // message thread
    std::atomic<std::uint64_t> requested { 0 };
    std::uint64_t applied = 0; // guarded by appliedLock
    std::mutex appliedLock;
    std::condition_variable appliedChanged;
    // Activations and editors opened, and how many of them the link has answered (under decisionLock).
    std::atomic<std::uint64_t> uses { 0 };
    std::uint64_t usesSeen = 0;
    // Held only to decide and set the link's flag, never across a call into the host.
    std::mutex decisionLock;

    JUCE_DECLARE_NON_COPYABLE (QfHostLink)
};
