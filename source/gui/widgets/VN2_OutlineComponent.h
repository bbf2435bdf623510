#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Strokes another component's outline just inside its edge: an overlay in the same parent that follows the
// component's bounds. Its owner puts it into the parent and sets its visibility and enablement.
class VN2_OutlineComponent : public juce::Component, public juce::ComponentListener
{
public:
    VN2_OutlineComponent (juce::Component& componentToFollow, std::function<juce::Path()> shapeToStroke);
    ~VN2_OutlineComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    float thickness = 1.0f;
    juce::Path outlinePath;
    juce::Colour enabledColour = juce::Colours::red;
    juce::Colour disabledColour = juce::Colours::red.withAlpha ((juce::uint8) 0x80);
    std::function<juce::Path()> shapeSource;

private:
    // Only to unregister on destruction, whichever of the two goes first.
    juce::Component::SafePointer<juce::Component> followed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_OutlineComponent)
};
