#pragma once

// A menu-bar button that fills a vector shape.
class MenuBarShapeButton : public MenuBarButton
{
public:
    MenuBarShapeButton() = default;

    // A replaced shape takes the height of the one before; a first shape waits for setContentHeight.
    void setShape (const juce::Path& newShape);
    void setContentHeight (float height) override;
    int getContentWidthForHeight (float height) override;
    void resized() override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    juce::Path shape;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBarShapeButton)
};
