#pragma once

// The slider base of the whole interface: a framework slider with the hover hint, whose every value a click, a
// drag or a wheel turn would set becomes the reset value while the command key (Ctrl on Linux) is held. A
// double-click does nothing; Shift alone swaps to a velocity drag. Owners hang the registry's begin, set and end
// on onDragStart, onValueChange and onDragEnd: a drag is one gesture, a wheel notch or a reset one gesture with
// one value. Draws nothing: subclasses paint.
class QfSlider : public Qf_ComponentWithHint<juce::Slider>
{
public:
    explicit QfSlider (const juce::String& componentName);

    // The range and the reset value. The framework's own double-click and command-click to that value stay off:
    // the reset comes only through snapValue.
    void setQfNormalisableRange (const juce::NormalisableRange<double>& range, double resetValue);

    // When set, asked for the reset value each time it is applied, for a reset that follows a setting (the
    // output bar's follows the unit's output-gain offset); otherwise the value given with the range.
    std::function<double()> resetValueFunction;

    double getResetValue() const;
    bool isResetArmed() const noexcept { return resetArmed; }

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;

protected:
    juce::ModifierKeys resetModifiers { juce::ModifierKeys::commandModifier };
    bool resetArmed = false;

private:
    // Sets the flag from an event's keys; never clears it.
    void armFrom (const juce::MouseEvent& event);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfSlider)
};
