#pragma once

#include <core/PluginInstance.h>
#include <qf_gui/include_qf_gui.h>
#include "MenuBar.h"
#include <gui/widgets/VN2_ResizableCorner.h>

// The plug-in's window content: the menu bar and the signature. Everything it shows lives in the registry and
// in the instance; it keeps no state of its own.
class Varnel2AudioProcessorEditor : public QfPluginEditor,
                                    public CommandListener
{
public:
    // The design size without the optional bands.
    static constexpr int designWidth = 985, designHeight = 545;

    // The editor params, in the order they are added; widgets read 1 to 3 at their layout.
    enum EditorParam
    {
        resizingParam = 0,      // bool: the resize corner is held
        uiScaleParam = 1,       // double: width / designWidth
        cornerRadiusParam = 2,  // double: 10 x the scale
        outlineThicknessParam = 3, // double: the scale
        contentViewParam = 4    // int
    };

    Varnel2AudioProcessorEditor (Varnel2PluginInstance& instance, Varnel2ParamsManager& params);
    ~Varnel2AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Takes "Set version to initial" only.
    bool commandListenerCallback (QfCommand* command) override;

    juce::String getSignatureText() const { return signature.getText(); }

    static juce::String signatureFor (const juce::String& version) { return "VARNEL v" + version; }

private:
    // Built before every child and gone after them: the children draw with them from the start to the end.
    QfFontPolicy fontPolicy;
    QfLookAndFeel lookAndFeel;

public:
    MenuBar menuBar;
    // Built once the editor's constrainer exists, which the corner resizes through.
    std::unique_ptr<VN2_ResizableCorner> resizeCorner;

private:
    Varnel2PluginInstance& instance;
    Varnel2ParamsManager& registry;
    juce::Label signature;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Varnel2AudioProcessorEditor)
};
