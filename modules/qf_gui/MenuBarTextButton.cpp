MenuBarTextButton::MenuBarTextButton()
    : font (qf_embedded_fonts::lato (true, false))
{
}

void MenuBarTextButton::mouseEnter (const juce::MouseEvent& e)
{
    MenuBarButton::mouseEnter (e);
    showAlternative = e.mods.isAltDown() && alternativeText.isNotEmpty() && isEnabled();
    repaint();
}

void MenuBarTextButton::mouseExit (const juce::MouseEvent& e)
{
    MenuBarButton::mouseExit (e);
    showAlternative = false;
    repaint();
}

void MenuBarTextButton::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    showAlternative = modifiers.isAltDown() && alternativeText.isNotEmpty() && isEnabled();
    repaint();
}

void MenuBarTextButton::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void MenuBarTextButton::setContentHeight (float height)
{
    font.setHeight (height);
    repaint();
}

int MenuBarTextButton::getContentWidthForHeight (float height)
{
    return (int) std::ceil (font.withHeight (height).getStringWidthFloat (text));
}

void MenuBarTextButton::resized()
{
    repaint();
}

void MenuBarTextButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    auto shown = font;
    if (isButtonDown)
        shown.setHeight (font.getHeight() * (1.0f - pressFactor));

    g.setColour (getContentColour());
    g.setFont (shown);
    g.drawFittedText (showAlternative ? alternativeText : text, getLocalBounds(), juce::Justification::centred, 1);
}
