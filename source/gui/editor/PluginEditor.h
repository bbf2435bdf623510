#pragma once

#include <core/PluginInstance.h>
#include <qf_gui/include_qf_gui.h>
#include "EditorFrameLayout.h"
#include "MenuBar.h"
#include "VN2_ClipperCanvasButton.h"
#include "VN2_ColourCanvasButton.h"
#include "VN2_HintBar.h"
#include "VN2_LimiterCanvasButton.h"
#include "VN2_MasterComponent.h"
#include "VN2_MetersComponent.h"
#include "VN2_Signature.h"
#include <gui/pages/VN2_ClipperContent.h>
#include <gui/pages/VN2_ColorContent.h>
#include <gui/pages/VN2_FftAnalyserView.h>
#include <gui/pages/VN2_LimiterContent.h>
#include <gui/widgets/VN2_ResizableCorner.h>

// The parts of the window that come from elsewhere, by the place they take.
using EditorMetersStrip = VN2_MetersComponent;
using EditorMasterStrip = VN2_MasterComponent;
using EditorColourPage = VN2_ColorContent;
using EditorLimiterPage = VN2_LimiterContent;
using EditorClipperPage = VN2_ClipperContent;

// The plug-in's window content. It keeps no interface state of its own: the page, the bands, the size and the
// corner's visibility follow registry values, which it applies again when it opens.
class Varnel2AudioProcessorEditor : public QfPluginEditor,
                                    public QfParamsManager::AutomatableParamListener,
                                    public QfParamsManager::NonAutomatableParamListener,
                                    public CommandListener
{
public:
    // The design size without the optional bands.
    static constexpr int designWidth = EditorFrameLayout::designWidth, designHeight = EditorFrameLayout::baseHeight;

    // The editor params, in the order they are added; widgets read 1 to 3 at their layout.
    enum EditorParam
    {
        resizingParam = 0,         // bool: the resize corner is held
        uiScaleParam = 1,          // double: width / designWidth
        cornerRadiusParam = 2,     // double: 10 x the scale
        outlineThicknessParam = 3, // double: the scale
        contentViewParam = 4       // int: the page the editor opened on
    };

    enum Page
    {
        colourPageIndex = 0,
        limiterPageIndex = 1,
        clipperPageIndex = 2
    };

    Varnel2AudioProcessorEditor (Varnel2PluginInstance& instance, Varnel2ParamsManager& params);
    ~Varnel2AudioProcessorEditor() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // Takes "Set version to initial" only.
    bool commandListenerCallback (QfCommand* command) override;

    // Sizes the window for the stored scale and the bands shown, and sets the limits the host and the corner
    // obey.
    void setEditorSize();

    juce::String getSignatureText() const { return signature.caption.getText(); }
    static juce::String signatureFor (const juce::String& version) { return VN2_Signature::captionFor (version); }

    // The snapshot key a P 0 value lights: truncated as the registry recalls it, within the 32 keys; none for a
    // value that is not a number.
    static std::optional<int> snapshotIndexFor (float value) noexcept;

    // A stored scale as the window can take it: 1 for one that is not a positive number, 2 above 4.
    static float usableScale (const juce::var& stored) noexcept;
    static constexpr double maxStoredScale = 4.0;

    EditorFrameLayout::Bands bandsShown() const;

    juce::Component& page (int index);
    VN2_CanvasButton& sectionButton (int index);

private:
    Varnel2PluginInstance& instance;
    Varnel2ParamsManager& registry;

    // Built before every child and gone after them: the children draw with them from the start to the end.
    QfFontPolicy fontPolicy;
    QfLookAndFeel lookAndFeel;

public:
    VN2_FftAnalyserView analyserView;
    MenuBar menuBar;
    QfSnapshotsAnimated snapshotsBar;
    EditorMetersStrip metersStrip;
    EditorMasterStrip masterStrip;
    VN2_ColourCanvasButton colourButton;
    VN2_LimiterCanvasButton limiterButton;
    VN2_ClipperCanvasButton clipperButton;
    EditorColourPage colourPage;
    EditorLimiterPage limiterPage;
    EditorClipperPage clipperPage;
    VN2_Signature signature;
    VN2_HintBar hintBar;
    VN2_ResizableCorner resizeCorner;

private:
    void showOnlyPage (int index);
    void sectionButtonClicked (int index);
    void snapshotClicked (int index);
    std::array<juce::Component*, 14> hoverWatchedChildren();

    // While the limits change, the framework may lay the window out at a size that is not the one chosen:
    // that layout waits for the final size, so the stored scale only ever takes the final one.
    bool holdLayout = false;
    bool layoutHeld = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Varnel2AudioProcessorEditor)
};
