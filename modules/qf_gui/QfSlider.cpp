QfSlider::QfSlider (const juce::String& componentName)
    : Qf_ComponentWithHint<juce::Slider> (componentName)
{
    // Shift alone swaps to the velocity drag; Ctrl and Alt keep the ordinary one (Ctrl is the reset key).
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
}

void QfSlider::setQfNormalisableRange (const juce::NormalisableRange<double>& range, double resetValue)
{
    setNormalisableRange (range);
    setDoubleClickReturnValue (false, resetValue, juce::ModifierKeys::commandModifier);
}

double QfSlider::getResetValue() const
{
    return resetValueFunction ? resetValueFunction() : getDoubleClickReturnValue();
}

void QfSlider::armFrom (const juce::MouseEvent& event)
{
    if (! resetArmed)
        resetArmed = event.mods.testFlags (resetModifiers.getRawFlags());
}

void QfSlider::mouseEnter (const juce::MouseEvent& event)
{
    armFrom (event);
    Qf_ComponentWithHint<juce::Slider>::mouseEnter (event);
}

void QfSlider::mouseExit (const juce::MouseEvent& event)
{
    resetArmed = false;
    Qf_ComponentWithHint<juce::Slider>::mouseExit (event);
}

void QfSlider::mouseDown (const juce::MouseEvent& event)
{
    armFrom (event);
    juce::Slider::mouseDown (event);
}

void QfSlider::mouseDrag (const juce::MouseEvent& event)
{
    armFrom (event);
    juce::Slider::mouseDrag (event);
}

void QfSlider::mouseUp (const juce::MouseEvent& event)
{
    resetArmed = false;
    juce::Slider::mouseUp (event);
}

void QfSlider::mouseDoubleClick (const juce::MouseEvent&)
{
}

void QfSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    armFrom (event);
    juce::Slider::mouseWheelMove (event, wheel);
}

void QfSlider::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    resetArmed = modifiers.testFlags (resetModifiers.getRawFlags());
    juce::Slider::modifierKeysChanged (modifiers);
}

double QfSlider::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    return resetArmed ? getResetValue() : attemptedValue;
}
