#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qf_test
{
// Paints a component and its children into an ARGB image at the given scale, without a window.
inline juce::Image renderComponent (juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}
} // namespace qf_test
