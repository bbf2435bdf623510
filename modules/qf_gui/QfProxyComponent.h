#pragma once

// A snapshot of a component that moves and fades in its place while the real one is hidden, so that an
// expensive component is not re-laid-out and repainted at every display frame of an animation.
class QfProxyComponent : public juce::Component
{
public:
    explicit QfProxyComponent (juce::Component& source);
    ~QfProxyComponent() override;

    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const juce::Image& getImage() const noexcept { return image; }

private:
    juce::Component::SafePointer<juce::Component> source;
    juce::Component::SafePointer<juce::Component> parent;
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfProxyComponent)
};
