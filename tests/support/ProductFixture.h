#pragma once

#include <gtest/gtest.h>
#include <core/PluginInstance.h>
#include <core/CommandIds.h>
#include "MessagePump.h"
#include "RegistryFixture.h"

// Stands for a control of the editor: the source of the writes a user makes.
struct EditorControl : QfParamsManager::AutomatableParamListener
{
};

// Stands for the unit's mirror of a parameter: the source of the writes a knob on the unit makes.
struct UnitMirror : HwParameter,
                    QfParamsManager::AutomatableParamListener
{
};

// A product instance whose undo history runs on a clock the test moves by hand.
class ProductFixture : public ::testing::Test
{
protected:
    ProductFixture()
    {
        registry.undoManager.setClock ([this] { return now; });
        // A host that uses the plug-in hears the registry's writes.
        instance.hostLink.activated();
    }

    ~ProductFixture() override
    {
        for (auto& [id, recorder] : hostRecorders)
            registry.getHostParameter (id)->removeListener (recorder.get());
    }

    // A drag of a control: a gesture around the values, the clock moved past the quiet time first.
    void drag (int id, std::initializer_list<float> values, QfParamsManager::AutomatableParamListener* source = nullptr)
    {
        registry.beginParamGesture (source != nullptr ? source : &control, id);
        for (auto v : values)
            registry.setParamValue (source != nullptr ? source : &control, id, v);
        registry.endParamGesture (source != nullptr ? source : &control, id);
    }

    // What a host would hear from the host parameter of an id.
    HostEventRecorder& hostOf (int id)
    {
        auto& recorder = hostRecorders[id];
        if (recorder == nullptr)
        {
            recorder = std::make_unique<HostEventRecorder>();
            registry.getHostParameter (id)->addListener (recorder.get());
        }
        return *recorder;
    }

    // The host sets a plain value through the host parameter, as automation would.
    void automate (int id, float plain)
    {
        auto* parameter = dynamic_cast<QfDawParameter*> (registry.getHostParameter (id));
        parameter->setValue ((float) parameter->getRange().convertTo0to1 ((double) plain));
        instance.realtimeDrain.drainNow();
        pumpMessages (2);
    }

    juce::uint32 now = 1000000;
    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    EditorControl control;
    std::map<int, std::unique_ptr<HostEventRecorder>> hostRecorders;
};
