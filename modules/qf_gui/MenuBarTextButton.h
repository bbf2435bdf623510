#pragma once

// A menu-bar button showing a word in the embedded Lato Bold face, whatever the look-and-feel. With Alt held
// over it, it may show an alternative word.
class MenuBarTextButton : public MenuBarButton
{
public:
    MenuBarTextButton();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;

    void setText (const juce::String& newText);
    void setContentHeight (float height) override;
    int getContentWidthForHeight (float height) override;
    void resized() override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    juce::Font font;
    juce::String text, alternativeText;
    bool showAlternative = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBarTextButton)
};
