#pragma once

#include <qf_gui/include_qf_gui.h>
#include <gui/widgets/VN2d_RtaEyeButton2.h>

#include "ComponentRender.h"
#include "ManualTime.h"
#include "MessagePump.h"

#include <algorithm>
#include <vector>

// Display frames and the millisecond counter on demand, for every frame source an animator makes (an animator
// makes one per task, and lets it go with the task).
class ManualFrames
{
public:
    class Source final : public QfFrameSource
    {
    public:
        explicit Source (ManualFrames& ownerIn) : owner (ownerIn) {}
        ~Source() override { detach(); }

        void attach (juce::Component& component, std::function<void()> onFrameIn) override
        {
            attachedTo = &component;
            onFrame = std::move (onFrameIn);
            if (std::find (owner.attached.begin(), owner.attached.end(), this) == owner.attached.end())
                owner.attached.push_back (this);
        }

        void detach() override
        {
            onFrame = nullptr;
            attachedTo = nullptr;
            owner.attached.erase (std::remove (owner.attached.begin(), owner.attached.end(), this), owner.attached.end());
        }

        bool isAttached() const override { return onFrame != nullptr; }

        ManualFrames& owner;
        juce::Component* attachedTo = nullptr;
        std::function<void()> onFrame;
    };

    QfVBlankComponentAnimator::FrameSourceFactory factory()
    {
        return [this] { ++made; return std::unique_ptr<QfFrameSource> (new Source (*this)); };
    }

    QfVBlankComponentAnimator::Clock animatorClock()
    {
        return [this] { return now(); };
    }

    juce::uint32 now() const { return (juce::uint32) time.nowMs; }

    // One display frame for every attached source; a source that goes during the round is skipped.
    void step()
    {
        // Reuses its storage, so that stepping allocates nothing of its own.
        round.assign (attached.begin(), attached.end());
        for (auto* source : round)
            if (std::find (attached.begin(), attached.end(), source) != attached.end())
                source->onFrame();
    }

    void frameAt (juce::uint32 ms)
    {
        time.nowMs = ms;
        step();
    }

    // Frames every periodMs from the present time up to and including untilMs.
    void framesEvery (double periodMs, juce::uint32 untilMs)
    {
        const auto start = now();
        for (int i = 1;; ++i)
        {
            const auto t = start + (juce::uint32) std::llround (i * periodMs);
            if (t > untilMs)
                break;
            frameAt (t);
        }
    }

    bool isAttachedTo (const juce::Component* c) const
    {
        return std::any_of (attached.begin(), attached.end(), [c] (auto* s) { return s->attachedTo == c; });
    }

    std::vector<Source*> attached;
    std::vector<Source*> round = std::vector<Source*> (64);
    ManualClock time { 10000.0 };
    int made = 0;
};

// Records the animator's action messages as they are delivered.
struct MessageLog : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }

    // What has been delivered once the messages posted so far are handled.
    juce::StringArray delivered()
    {
        pumpMessages();
        return messages;
    }

    juce::StringArray messages;
};

// A page with the analyser page's eye tab to animate, laid out as at scale 1.
struct MotionStage
{
    MotionStage()
    {
        page.setBounds (0, 0, 800, 480);
        child.setName ("eye");
        child.setBounds (rest);
        page.addAndMakeVisible (child);
    }

    const juce::Rectangle<int> rest { -15, 392, 102, 80 };
    juce::Component page;
    VN2d_RtaEyeButton2 child;
};

inline QfProxyComponent* findProxy (juce::Component& parent)
{
    for (auto* c : parent.getChildren())
        if (auto* proxy = dynamic_cast<QfProxyComponent*> (c))
            return proxy;
    return nullptr;
}

// The analyser page's two sequences on a component of the eye tab's size.
inline QfVBlankComponentAnimator::AnimationSequence showEyeSequence (juce::Component& eye, juce::Rectangle<int> rest)
{
    return { { { &eye, rest.withX (0), 1.0f, 100, true, 0.0, 0.0 },
               { &eye, rest, 1.0f, 30, true, 0.0, 0.0 } },
             "ShowEyeButton" };
}

inline QfVBlankComponentAnimator::AnimationSequence closeEyeSequence (juce::Component& eye, juce::Rectangle<int> rest)
{
    return { { { &eye, rest.withX (0), 1.0f, 30, true, 0.0, 0.0 },
               { &eye, rest.withX (-rest.getWidth()), 1.0f, 100, true, 0.0, 0.0 } },
             "CloseHiddenButton" };
}
