#pragma once

// The menu bar's buttons: flat content in one of three colours, no background, a slight shrink while pressed,
// and a content size the bar gives them.
class MenuBarButton : public juce::Button
{
public:
    MenuBarButton();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    virtual void setColours (const MainMenuColours& colours);
    virtual void setContentHeight (float height) = 0;
    virtual int getContentWidthForHeight (float height) = 0;

    // Disabled wins over on, on over normal.
    juce::Colour getContentColour() const;

    std::function<void()> onMouseEnterFunc = [] {}, onMouseDownFunc = [] {}, onMouseUpFunc = [] {},
                          onMouseExitFunc = [] {};
    juce::Colour normalColour, onColour, disabledColour;
    float pressFactor = 0.04f;

    // True only while a press or release of the right button is handled, so a click handler can tell.
    bool isRightClick = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBarButton)
};

// Fits a path, keeping its proportions, centred into a rectangle; nothing for an empty rectangle or a flat path.
void fitPathInto (juce::Path& path, juce::Rectangle<float> target);
