#pragma once

#include "ParamsManager.h"

// The product's audio processor: the registry first, then the framework base with stereo "Input"/"Output".
class Varnel2PluginInstance : public QfPluginInstance
{
public:
    Varnel2PluginInstance();
    ~Varnel2PluginInstance() override;

    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    Varnel2ParamsManager& varnelParamsManager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Varnel2PluginInstance)
};
