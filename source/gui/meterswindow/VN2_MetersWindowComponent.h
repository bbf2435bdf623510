#pragma once

#include <core/PluginInstance.h>
#include <gui/widgets/VN2d_MeterTypeButton.h>
#include <gui/widgets/VN2d_PopupMenu_LAF.h>

// The meters window's content and page host: builds the page NA 54 names, carries the type button and its
// menu in the top-left corner, hides and shows the overlay on NA 61 and publishes the scale (width / 800) in
// NA 58. Its end is the window's end: it tells the registry the window is closed.
class VN2_MetersWindowComponent : public juce::Component,
                                  public QfParamsManager::NonAutomatableParamListener
{
public:
    static constexpr int numTypes = 9;
    static constexpr float designWidth = 800.0f;

    VN2_MetersWindowComponent (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry);
    ~VN2_MetersWindowComponent() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    void openTypesMenu();
    // The nine types, the current one ticked.
    juce::PopupMenu buildTypesMenu() const;
    // What the menu's call-back does with a result, should the content still be there.
    static void applyTypesMenuResult (juce::Component::SafePointer<VN2_MetersWindowComponent> content, int result);

    // The widgets of the window take their scale from its registry.
    Varnel2ParamsManager& getRegistry() const { return registry; }
    Varnel2PluginInstance& getInstance() const { return instance; }

    VN2d_MeterTypeButton& getTypeButton() { return typeButton; }
    // A closing settings panel puts the type button back over its page.
    void bringTypeButtonToFront();

    juce::Component* getPage() const { return page.get(); }
    int getCurrentType() const { return currentType; }
    const juce::Path& getCornerPath() const { return cornerPath; }
    const juce::PopupMenu* getTypeMenu() const { return typeMenu.get(); }

    // The window's size and place are written when they change, not at every layout or move that keeps them.
    static void writeIfChanged (Varnel2ParamsManager& registry, int id, const juce::var& value);

    static juce::String shortTextForType (int type);
    static juce::String menuTextForType (int type);
    // The page of a type; none for the types whose pages are not built yet.
    static std::unique_ptr<juce::Component> createPage (int type, Varnel2PluginInstance& instance,
                                                        Varnel2ParamsManager& registry);

private:
    void buildPage (int type);
    // A click the page keeps for itself does not bring the overlay back.
    bool keepsItsOwnClick (const juce::MouseEvent& e) const;
    void showOverlay (bool show);

    Varnel2PluginInstance& instance;
    Varnel2ParamsManager& registry;
    std::unique_ptr<juce::Component> page;
    VN2d_PopupMenu_LAF menuLook;
    std::unique_ptr<juce::PopupMenu> typeMenu;
    VN2d_MeterTypeButton typeButton;
    int currentType = 2;
    juce::Path cornerPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_MetersWindowComponent)
};
