#pragma once

// A component that tells the rest of the plug-in when the mouse is over it, so the hint bar can explain it.
// T is the framework class it extends (Component, Button, Slider, Label, the menu-bar buttons); the base's own
// hover handling runs first.
template <typename T>
class Qf_ComponentWithHint : public T
{
public:
    using T::T;

    void mouseEnter (const juce::MouseEvent& event) override
    {
        T::mouseEnter (event);
        if (onHoverFunc)
            onHoverFunc (true);
    }

    void mouseExit (const juce::MouseEvent& event) override
    {
        T::mouseExit (event);
        if (onHoverFunc)
            onHoverFunc (false);
    }

    // Hovering writes hintValue into the non-automatable parameter naParamId, and -1 on leaving, with no source
    // so every listener hears it, even when the value is unchanged. Replaces any earlier hover call-back. The
    // registry must outlive the component.
    void setHintParamId (QfParamsManager& registry, int naParamId, int hintValue)
    {
        onHoverFunc = [&registry, naParamId, hintValue] (bool entered)
        {
            registry.setNonAutomatableParamValue (nullptr, naParamId, juce::var (entered ? hintValue : -1));
        };
    }

    // true on entering, false on leaving.
    std::function<void (bool)> onHoverFunc;
};
