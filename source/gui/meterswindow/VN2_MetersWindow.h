#pragma once

#include <qf_gui/include_qf_gui.h>
#include "BorderBoundsConstrainer.h"
#include "VN2_MetersWindowComponent.h"

// The separate window of the large meters. The instance creates it and keeps only a weak reference: the
// window deletes itself when the user closes it, and the menu bar or the instance's end delete it otherwise.
class VN2_MetersWindow : public juce::DocumentWindow
{
public:
    static constexpr const char* title = "Varnel 2 - Meters Window";
    static constexpr juce::uint32 backgroundArgb = 0xff36383d;
    static constexpr float aspectRatio = 5.0f / 3.0f;

    // Placed before its content exists, so the content's first layout is at the window's real size and the
    // registry never sees a passing scale.
    VN2_MetersWindow (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry, juce::Rectangle<int> bounds);
    ~VN2_MetersWindow() override;

    void paint (juce::Graphics& g) override;
    void closeButtonPressed() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void moved() override;

    VN2_MetersWindowComponent* getContent() const { return dynamic_cast<VN2_MetersWindowComponent*> (getContentComponent()); }

    // The height that brings the content back to 5:3 within the size limits, or the present height when it is
    // within a pixel of it.
    int correctedHeight() const;

private:
    // Declared before the font policy: setting the look while it is built makes the window lay itself out.
    Varnel2PluginInstance& instance;
    Varnel2ParamsManager& registry;
    bool closing = false;
    bool correctionPosted = false;

    // The meters' texts name "Helvetica Neue": while the window lives they resolve through the policy.
    QfFontPolicy fontPolicy;

public:
    BorderBoundsConstrainer borderConstrainer;

    // True from the start of the destructor: the content's farewell reaches the instance while it runs.
    bool isClosing() const noexcept { return closing; }

private:
    // X11 window managers are told only the size limits, not the ratio: a frame drag that leaves 5:3 is put right
    // once the drag's own resize has been handled.
    void correctAspectLater();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_MetersWindow)
};
