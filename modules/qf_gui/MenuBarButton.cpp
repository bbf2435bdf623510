void fitPathInto (juce::Path& path, juce::Rectangle<float> target)
{
    const auto bounds = path.getBounds();
    if (target.getWidth() <= 0.0f || target.getHeight() <= 0.0f || bounds.getWidth() <= 0.0f
        || bounds.getHeight() <= 0.0f)
        return;

    const auto scale = juce::jmin (target.getWidth() / bounds.getWidth(), target.getHeight() / bounds.getHeight());
    path.applyTransform (juce::AffineTransform::translation (-bounds.getCentre())
                             .scaled (scale)
                             .translated (target.getCentre()));
}

// Owners may clear a hook: an empty one is skipped.
static void callIfSet (const std::function<void()>& hook)
{
    if (hook != nullptr)
        hook();
}

MenuBarButton::MenuBarButton() : juce::Button ("MenuBarButton") {}

void MenuBarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    callIfSet (onMouseEnterFunc);
}

void MenuBarButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    callIfSet (onMouseExitFunc);
}

void MenuBarButton::mouseDown (const juce::MouseEvent& e)
{
    isRightClick = e.mods.isRightButtonDown();
    callIfSet (onMouseDownFunc);
    juce::Button::mouseDown (e);
    isRightClick = false;
}

void MenuBarButton::mouseUp (const juce::MouseEvent& e)
{
    isRightClick = e.mods.isRightButtonDown();
    juce::Button::mouseUp (e);
    callIfSet (onMouseUpFunc);
    isRightClick = false;
}

void MenuBarButton::setColours (const MainMenuColours& colours)
{
    onColour = colours.onColour;
    normalColour = colours.normalColour;
    disabledColour = colours.disabledColour;
}

juce::Colour MenuBarButton::getContentColour() const
{
    if (! isEnabled())
        return disabledColour;
    return getToggleState() ? onColour : normalColour;
}
