#pragma once

// The editor view of the raw host, attached as a Linux VST3 host attaches it: into an X11 window of the host's,
// with the host's run loop handed to the plug-in through its frame. A plug-in built with the framework then makes
// the thread that attached the view its message thread and runs its messages only when that loop calls its
// handlers; here the loop turns only when the test turns it, so the test decides when the plug-in's messages run.

#include "Vst3InterfaceHost.h"

#include <pluginterfaces/gui/iplugview.h>

#include <poll.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

namespace vst3_host
{
// The host's run loop. Everything that dispatches belongs to the thread that built it (the GUI thread); the
// plug-in may register and unregister from any thread, and from inside its own callbacks. Handlers are held
// without a reference, as Steinberg's hosts hold them: a handler still registered when the plug-in lets it go is
// the plug-in's fault, and registeredFds() shows it.
class RunLoop : public Handed<Linux::IRunLoop>
{
public:
    using Clock = std::chrono::steady_clock;

    struct Call
    {
        enum class Kind { registerHandler, unregisterHandler, registerTimer, unregisterTimer };
        Kind kind;
        int fd;                  // registerHandler only
        Linux::TimerInterval ms; // registerTimer only
        bool onLoopThread;
        bool duringTurn;         // made from inside a callback of this loop
    };

    RunLoop() = default;

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr || fd < 0)
            return kInvalidArgument;

        const std::lock_guard lock (mutex);
        log (Call::Kind::registerHandler, fd, 0);

        if (std::find (handlers.begin(), handlers.end(), HandlerEntry { handler, fd }) == handlers.end())
            handlers.push_back ({ handler, fd });

        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        const std::lock_guard lock (mutex);
        log (Call::Kind::unregisterHandler, -1, 0);
        const auto before = handlers.size();
        handlers.erase (std::remove_if (handlers.begin(), handlers.end(), [handler] (const auto& e) { return e.handler == handler; }),
                        handlers.end());
        return handlers.size() != before ? kResultTrue : kInvalidArgument;
    }

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
    {
        if (handler == nullptr)
            return kInvalidArgument;

        const std::lock_guard lock (mutex);
        log (Call::Kind::registerTimer, -1, milliseconds);
        timers.push_back ({ handler, milliseconds, Clock::now() + std::chrono::milliseconds (milliseconds) });
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        const std::lock_guard lock (mutex);
        log (Call::Kind::unregisterTimer, -1, 0);
        const auto before = timers.size();
        timers.erase (std::remove_if (timers.begin(), timers.end(), [handler] (const auto& t) { return t.handler == handler; }),
                      timers.end());
        return timers.size() != before ? kResultTrue : kInvalidArgument;
    }

    // One turn: a single poll of the registered fds, waiting at most timeoutMs (less when a timer falls due
    // sooner), then onFDIsSet for each ready fd and onTimer for each due timer. A handler is called only while it
    // is still registered for that fd, so callbacks may (un)register freely. True when any callback ran.
    bool turn (int timeoutMs)
    {
        if (! isLoopThread())
        {
            ADD_FAILURE() << "the run loop turns only on the thread that built it";
            return false;
        }

        std::vector<pollfd> fds;
        auto wait = std::chrono::milliseconds (std::max (0, timeoutMs));
        {
            const std::lock_guard lock (mutex);

            for (const auto& e : handlers)
                if (std::none_of (fds.begin(), fds.end(), [&e] (const pollfd& p) { return p.fd == e.fd; }))
                    fds.push_back ({ e.fd, POLLIN, 0 });

            const auto now = Clock::now();
            for (const auto& t : timers)
                wait = std::min (wait, std::max (std::chrono::milliseconds (0),
                                                 std::chrono::duration_cast<std::chrono::milliseconds> (t.due - now)));
        }

        if (::poll (fds.data(), (nfds_t) fds.size(), (int) wait.count()) < 0 && errno != EINTR)
            return false;

        const TurnScope scope (*this);
        bool called = false;

        for (const auto& p : fds)
        {
            // A descriptor closed under the loop is the plug-in's to notice, not a read to report.
            if (p.revents == 0 || p.revents == POLLNVAL)
                continue;

            std::vector<Linux::IEventHandler*> ready;
            {
                const std::lock_guard lock (mutex);
                for (const auto& e : handlers)
                    if (e.fd == p.fd)
                        ready.push_back (e.handler);
            }

            for (auto* handler : ready)
                if (isRegistered (handler, p.fd))
                {
                    handler->onFDIsSet (p.fd);
                    called = true;
                }
        }

        std::vector<Linux::ITimerHandler*> due;
        {
            const std::lock_guard lock (mutex);
            const auto now = Clock::now();
            for (auto& t : timers)
                if (t.due <= now)
                {
                    due.push_back (t.handler);
                    t.due = now + std::chrono::milliseconds (t.interval);
                }
        }

        for (auto* handler : due)
            if (isRegistered (handler))
            {
                handler->onTimer();
                called = true;
            }

        return called;
    }

    // Turns until the condition holds; false when the hang guard passed first.
    bool turnUntil (const std::function<bool()>& condition, std::chrono::milliseconds hangGuard = std::chrono::seconds (60))
    {
        const auto giveUp = Clock::now() + hangGuard;

        while (! condition())
        {
            if (Clock::now() > giveUp)
                return condition();

            turn (10);
        }

        return true;
    }

    // Polls the registered fds without calling anyone: which are ready now, or within timeoutMs.
    std::vector<int> readyFds (int timeoutMs) const
    {
        std::vector<pollfd> fds;
        {
            const std::lock_guard lock (mutex);
            for (const auto& e : handlers)
                if (std::none_of (fds.begin(), fds.end(), [&e] (const pollfd& p) { return p.fd == e.fd; }))
                    fds.push_back ({ e.fd, POLLIN, 0 });
        }

        std::vector<int> ready;
        if (::poll (fds.data(), (nfds_t) fds.size(), std::max (0, timeoutMs)) > 0)
            for (const auto& p : fds)
                if (p.revents != 0 && p.revents != POLLNVAL)
                    ready.push_back (p.fd);

        return ready;
    }

    // Waits, without dispatching, until a registered fd is ready; false when the hang guard passed first.
    bool awaitReadiness (std::chrono::milliseconds hangGuard = std::chrono::seconds (60)) const
    {
        const auto giveUp = Clock::now() + hangGuard;

        while (readyFds (10).empty())
            if (Clock::now() > giveUp)
                return false;

        return true;
    }

    std::vector<int> registeredFds() const
    {
        const std::lock_guard lock (mutex);
        std::vector<int> fds;
        for (const auto& e : handlers)
            fds.push_back (e.fd);
        return fds;
    }

    size_t timerCount() const
    {
        const std::lock_guard lock (mutex);
        return timers.size();
    }

    // Every registration and unregistration so far, in order.
    std::vector<Call> calls() const
    {
        const std::lock_guard lock (mutex);
        return history;
    }

    bool isLoopThread() const { return std::this_thread::get_id() == loopThread; }

    // True on the loop's thread while one of its callbacks runs: what the plug-in does then, the loop dispatched.
    bool isDispatchingOnThisThread() const { return isLoopThread() && turnDepth.load() > 0; }

private:
    struct HandlerEntry
    {
        Linux::IEventHandler* handler;
        int fd;
        bool operator== (const HandlerEntry&) const = default;
    };

    struct TimerEntry
    {
        Linux::ITimerHandler* handler;
        Linux::TimerInterval interval;
        Clock::time_point due;
    };

    struct TurnScope
    {
        explicit TurnScope (RunLoop& l) : loop (l) { ++loop.turnDepth; }
        ~TurnScope() { --loop.turnDepth; }
        RunLoop& loop;
    };

    void log (Call::Kind kind, int fd, Linux::TimerInterval ms)
    {
        history.push_back ({ kind, fd, ms, isLoopThread(), isDispatchingOnThisThread() });
    }

    bool isRegistered (Linux::IEventHandler* handler, int fd) const
    {
        const std::lock_guard lock (mutex);
        return std::find (handlers.begin(), handlers.end(), HandlerEntry { handler, fd }) != handlers.end();
    }

    bool isRegistered (Linux::ITimerHandler* handler) const
    {
        const std::lock_guard lock (mutex);
        return std::any_of (timers.begin(), timers.end(), [handler] (const auto& t) { return t.handler == handler; });
    }

    const std::thread::id loopThread = std::this_thread::get_id();
    mutable std::mutex mutex;
    std::vector<HandlerEntry> handlers;
    std::vector<TimerEntry> timers;
    std::vector<Call> history;
    std::atomic<int> turnDepth { 0 };
};

// A top-level X11 window of the host's, on the test display through a connection of its own. The X headers stay
// in the source file: their macros collide with the framework's names.
class ParentWindow
{
public:
    ParentWindow (int width, int height);
    ~ParentWindow();

    bool isOpen() const noexcept { return window != 0; }
    unsigned long id() const noexcept { return window; }

    void resize (int width, int height);
    // The windows inside it as the server has them once every request sent before is handled.
    std::vector<unsigned long> children() const;

private:
    void* display = nullptr;
    unsigned long window = 0;

    JUCE_DECLARE_NON_COPYABLE (ParentWindow)
};

// The host's frame around one view: it hands out the run loop, and accepts every resize, as Steinberg's editor
// host does: the window first, then onSize when the view has not already taken the size.
class PlugFrame : public Handed<IPlugFrame>
{
public:
    explicit PlugFrame (RunLoop& loopIn) : loop (loopIn) {}

    void setWindow (ParentWindow* windowIn) { window = windowIn; }

    tresult PLUGIN_API queryInterface (const TUID wanted, void** object) override
    {
        if (FUnknownPrivate::iidEqual (wanted, Linux::IRunLoop::iid))
        {
            loop.addRef();
            *object = static_cast<Linux::IRunLoop*> (&loop);
            return kResultOk;
        }

        return Handed<IPlugFrame>::queryInterface (wanted, object);
    }

    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
    {
        if (view == nullptr || newSize == nullptr)
            return kInvalidArgument;

        ++resizes;
        lastSize = *newSize;

        if (resizing)
            return kResultFalse;

        const juce::ScopedValueSetter<bool> guard (resizing, true);

        if (window != nullptr)
            window->resize (newSize->getWidth(), newSize->getHeight());

        ViewRect current;
        if (view->getSize (&current) == kResultTrue && (current.getWidth() != newSize->getWidth()
                                                       || current.getHeight() != newSize->getHeight()))
            view->onSize (newSize);

        return kResultTrue;
    }

    int resizeRequests() const noexcept { return resizes; }
    ViewRect lastRequestedSize() const noexcept { return lastSize; }

private:
    RunLoop& loop;
    ParentWindow* window = nullptr;
    bool resizing = false;
    int resizes = 0;
    ViewRect lastSize;
};

// One editor view from createView ("editor") to release, step by step, on the thread that builds it (the GUI
// thread, which the run loop must belong to as well). Whatever step the test leaves out, the destructor takes in
// the host's order: removed, then release.
class ViewSession
{
public:
    enum class Attach { now, later };

    ViewSession (Vst::IEditController* controller, RunLoop& loopIn, Attach when = Attach::now)
        : loop (loopIn), frame (loopIn)
    {
        checkThread();

        if (controller == nullptr)
            return;

        plugView = controller->createView (Vst::ViewType::kEditor);

        if (plugView == nullptr)
            return;

        frameResult = plugView->setFrame (&frame);
        frameSet = true;

        if (when == Attach::now)
            attach();
    }

    ~ViewSession()
    {
        removed();
        release();
    }

    // Sizes a window to the view and attaches the view into it. The result of attached().
    tresult attach()
    {
        checkThread();

        if (plugView == nullptr || window != nullptr)
            return kResultFalse;

        ViewRect size (0, 0, 800, 600);
        plugView->getSize (&size);
        window = std::make_unique<ParentWindow> (std::max (1, size.getWidth()), std::max (1, size.getHeight()));
        frame.setWindow (window.get());

        if (! window->isOpen())
            return kResultFalse;

        attachResult = plugView->attached (reinterpret_cast<void*> (window->id()), kPlatformTypeX11EmbedWindowID);
        isAttached = attachResult == kResultTrue;
        return attachResult;
    }

    // IPlugView::removed() while the frame is still set; once only.
    tresult removed()
    {
        checkThread();

        if (plugView == nullptr || ! isAttached)
            return kResultFalse;

        isAttached = false;
        return plugView->removed();
    }

    // Clears the frame, as some hosts do before removed(); release() does it too when still set.
    void clearFrame()
    {
        if (plugView != nullptr && frameSet)
        {
            plugView->setFrame (nullptr);
            frameSet = false;
        }
    }

    // Clears the frame and releases the view; what release() returned (the references left), or -1 with no view.
    int release()
    {
        if (plugView == nullptr)
            return -1;

        clearFrame();
        const auto left = (int) std::exchange (plugView, nullptr)->release();
        frame.setWindow (nullptr);
        return left;
    }

    IPlugView* view() const noexcept { return plugView; }
    ParentWindow* parent() const noexcept { return window.get(); }
    PlugFrame& plugFrame() noexcept { return frame; }
    tresult setFrameResult() const noexcept { return frameResult; }
    tresult attachedResult() const noexcept { return attachResult; }

private:
    void checkThread() const
    {
        if (! loop.isLoopThread())
            ADD_FAILURE() << "a view is driven on the run loop's thread";
    }

    RunLoop& loop;
    PlugFrame frame;
    std::unique_ptr<ParentWindow> window;
    IPlugView* plugView = nullptr;
    tresult frameResult = kResultFalse, attachResult = kResultFalse;
    bool frameSet = false, isAttached = false;

    JUCE_DECLARE_NON_COPYABLE (ViewSession)
};
} // namespace vst3_host
