#pragma once

// Where a component's display frames come from. The default follows the display's vertical blank; tests hand
// a component a source that they step by hand, so that no window or real display is needed.
class QfFrameSource
{
public:
    virtual ~QfFrameSource() = default;

    // Starts calling onFrame once per display frame of the component, replacing any earlier call-back.
    virtual void attach (juce::Component& component, std::function<void()> onFrame) = 0;
    // No call-back after this returns.
    virtual void detach() = 0;
    virtual bool isAttached() const = 0;
};

// Paced by the display the component is shown on (on Linux the framework drives it from a timer at the
// screen's refresh rate).
class QfVBlankFrameSource final : public QfFrameSource
{
public:
    void attach (juce::Component& component, std::function<void()> onFrame) override;
    void detach() override;
    bool isAttached() const override;

private:
    juce::VBlankAttachment vblankAttachment;
    bool attached = false;
};
