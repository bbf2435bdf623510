#pragma once

#include <qf_core/include_qf_core.h>

// A small registry inside a real processor: a float (0..20, step 0.1f), a three-way choice and a bool, plus
// three non-automatable values. The processor owns the host parameters, as in the plug-in.
class TestRegistryInstance : public QfPluginInstance
{
public:
    static QfParamsManager* buildRegistry()
    {
        auto* registry = new QfParamsManager();
        registry->addHostParameter (new QfDawParameter (*registry, 0, "FLOAT", { 0.0, 20.0, (double) 0.1f }, 2.0f, {}, juce::AudioProcessorParameter::genericParameter));
        registry->addHostParameter (new QfDawParameterChoice (*registry, 1, "CHOICE", { "A", "B", "C" }, 0, {}, juce::AudioProcessorParameter::genericParameter));
        registry->addHostParameter (new QfDawParameterBool (*registry, 2, "BOOL", 1.0f, {}, juce::AudioProcessorParameter::genericParameter));
        registry->addNonAutomatableParam (false);
        registry->addNonAutomatableParam (7);
        registry->addNonAutomatableParam ("text");
        return registry;
    }

    // A host that uses the plug-in hears the registry's writes.
    TestRegistryInstance() : QfPluginInstance (buildRegistry(), BusesProperties()) { hostLink.activated(); }

    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    QfParamsManager& registry() { return *paramsManager; }
};

// Records what a host would hear from a parameter.
struct HostEventRecorder : juce::AudioProcessorParameter::Listener
{
    std::vector<std::pair<int, float>> values;
    std::vector<std::pair<int, bool>> gestures;

    void parameterValueChanged (int index, float value) override { values.emplace_back (index, value); }
    void parameterGestureChanged (int index, bool starting) override { gestures.emplace_back (index, starting); }
};

// Records registry call-backs with their sources.
struct RecordingListener : QfParamsManager::AutomatableParamListener, QfParamsManager::NonAutomatableParamListener
{
    struct Call
    {
        int id;
        float value;
    };

    std::vector<Call> values;
    std::vector<std::pair<int, bool>> gestures;
    std::vector<std::pair<int, juce::var>> settings;
    std::vector<std::string>* order = nullptr;
    std::string tag;

    using QfParamsManager::AutomatableParamListener::paramGestureChanged;
    using QfParamsManager::AutomatableParamListener::paramValueChanged;

    void paramValueChanged (int id, float value) override
    {
        values.push_back ({ id, value });
        if (order != nullptr)
            order->push_back (tag);
    }

    void paramGestureChanged (int id, bool starting) override { gestures.emplace_back (id, starting); }

    void nonAutomatableParamValueChanged (int id, juce::var value) override
    {
        settings.emplace_back (id, value);
        if (order != nullptr)
            order->push_back (tag);
    }
};
