#pragma once

#include <core/ParamsManager.h>
#include <gui/widgets/VN2d_BackButton.h>
#include <gui/widgets/VN2d_SettingsSwitch.h>

// The frame every meters-window settings panel shares: a dimmed cover over the whole page, a framed box with a
// title bar and back button, and one row per setting, a caption and a switch that writes its parameter the
// moment it is pressed. A panel is its title and its row table.
class VN2_SettingsPanel : public juce::Component,
                          public QfParamsManager::NonAutomatableParamListener
{
public:
    struct Row
    {
        juce::String caption;
        int paramId = -1;
        // One position is an on/off switch; more select an index.
        juce::StringArray positions { "ok" };
        // The caption's box is the panel's width over this.
        float captionWidthDivisor = 2.0f;
        // The positions list the values from the highest down.
        bool reversed = false;
    };

    // Where the rows sit across the frame. Most panels inset both sides by a margin inside the title band; a
    // panel may instead put its switches a margin inside the frame and its captions flush with the title band.
    struct RowInsets
    {
        bool switchesFromFrame = false;
        bool captionsFlush = false;
    };

    // scale: the page's scale, kept current by its layout; rowGap: design units between rows.
    VN2_SettingsPanel (Varnel2ParamsManager& registry, const float& scale, juce::String title, std::vector<Row> rows,
                       float rowGap, RowInsets insets);
    VN2_SettingsPanel (Varnel2ParamsManager& registry, const float& scale, juce::String title, std::vector<Row> rows,
                       float rowGap = 10.0f);
    ~VN2_SettingsPanel() override;

    // Shows the panel over its page and the page over its siblings, so the panel covers the type button too.
    void open();
    // Hides the panel and brings the window's type button back in front.
    void close();

    // The page's gear in the top-right corner, 60 units square and 17 from the edges, and the panel over the page.
    void placeWithGear (juce::Component& gear, float s);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // The switch's index for a stored value, and the value a switch index writes.
    static int indexForValue (const Row& row, const juce::var& value);
    static int valueForIndex (const Row& row, int index);

    VN2d_SettingsSwitch& switchFor (int row) { return *switches[(size_t) row]; }
    int getNumRows() const { return (int) rows.size(); }
    VN2d_BackButton& getBackButton() { return backButton; }
    juce::Rectangle<float> getFrameArea() const { return frameArea; }
    juce::Rectangle<float> getTitleArea() const { return titleArea; }
    const juce::String& getTitle() const { return title; }
    juce::Rectangle<int> captionBounds (int row) const;

private:
    Varnel2ParamsManager& registry;
    const float& scale;
    const juce::String title;
    const std::vector<Row> rows;
    const float rowGap;
    const RowInsets rowInsets;
    float lineThickness = 1.0f, cornerRadius = 10.0f, margin = 10.0f;
    int captionX = 0;
    VN2d_BackButton backButton;
    std::vector<std::unique_ptr<VN2d_SettingsSwitch>> switches;
    juce::Rectangle<float> frameArea, titleArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_SettingsPanel)
};
