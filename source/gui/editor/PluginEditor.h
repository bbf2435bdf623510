#pragma once

#include <core/PluginInstance.h>
#include "MenuBar.h"

// The plug-in's window content: the menu bar and the signature. Everything it shows lives in the registry and
// in the instance; it keeps no state of its own.
class Varnel2AudioProcessorEditor : public QfPluginEditor,
                                    public CommandListener
{
public:
    // The design size without the optional bands.
    static constexpr int designWidth = 985, designHeight = 545;

    Varnel2AudioProcessorEditor (Varnel2PluginInstance& instance, Varnel2ParamsManager& params);
    ~Varnel2AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Takes "Set version to initial" only.
    bool commandListenerCallback (QfCommand* command) override;

    juce::String getSignatureText() const { return signature.getText(); }

    static juce::String signatureFor (const juce::String& version) { return "VARNEL v" + version; }

    MenuBar menuBar;

private:
    Varnel2PluginInstance& instance;
    juce::Label signature;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Varnel2AudioProcessorEditor)
};
