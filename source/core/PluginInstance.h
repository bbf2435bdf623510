#pragma once

#include "ParamsManager.h"
#include "HidBridgeFlags.h"

// The product's audio processor: the registry first, then the framework base with stereo "Input"/"Output",
// then the command queue, whose first listener is the registry.
class Varnel2PluginInstance : public QfPluginInstance,
                              public CommandManager
{
public:
    Varnel2PluginInstance();
    ~Varnel2PluginInstance() override;

    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    Varnel2ParamsManager& varnelParamsManager;

    // Shared with the hardware link's frame layer, which reads it on the link thread.
    HidBridgeFlags bridgeFlags;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (Varnel2PluginInstance)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Varnel2PluginInstance)
};
