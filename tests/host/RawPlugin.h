#pragma once

// One instance of the built bundle driven call by call through its VST3 interfaces, as Steinberg's hosting and
// validator drive it: component and controller made, initialised and connected both ways, stereo in and out.

#include "Vst3InterfaceHost.h"

#include <core/ParamsManager.h>

#include <gtest/gtest.h>

namespace vst3_host
{
inline constexpr int rawNumControls = 40;

class RawPlugin
{
public:
    static constexpr int blockSize = 128;

    RawPlugin (Module& module, HostApplication& application, EditRecorder& edits)
    {
        TUID componentClass;
        if (! module.findAudioModule (componentClass))
            return;

        component = module.create<Vst::IComponent> (componentClass);
        if (component == nullptr || component->initialize (&application) != kResultOk)
            return;

        TUID controllerClass;
        if (component->getControllerClassId (controllerClass) != kResultOk)
            return;

        controller = module.create<Vst::IEditController> (controllerClass);
        if (controller == nullptr || controller->initialize (&application) != kResultOk
            || controller->setComponentHandler (&edits) != kResultOk)
            return;

        componentPoint = query<Vst::IConnectionPoint> (component);
        controllerPoint = query<Vst::IConnectionPoint> (controller);
        if (componentPoint == nullptr || controllerPoint == nullptr)
            return;

        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);

        // Steinberg's hosting hands the controller the component's state once both are connected (the framework's
        // controller answers that it does not read the bytes, having read the values).
        BytesStream state;
        if (component->getState (&state) != kResultOk)
            return;
        controller->setComponentState (&state);

        for (int index = 0; index < rawNumControls; ++index)
        {
            Vst::ParameterInfo info {};
            if (controller->getParameterInfo (index, info) != kResultOk)
                return;
            ids[(size_t) index] = info.id;
        }

        processor = query<Vst::IAudioProcessor> (component);
        if (processor == nullptr)
            return;

        Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
        processor->setBusArrangements (&stereo, 1, &stereo, 1);
        component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
        ready = true;
    }

    ~RawPlugin() { releaseAll(); }

    bool isReady() const noexcept { return ready; }

    void setUp()
    {
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, 48000.0 };
        EXPECT_EQ (processor->setupProcessing (setup), kResultOk);
    }

    void start()
    {
        setUp();
        EXPECT_EQ (component->setActive (true), kResultOk);
        processor->setProcessing (true);
    }

    // One block of silence, with a value per control (by index) at its start.
    void block (const std::vector<std::pair<int, double>>& changes)
    {
        std::array<std::array<float, blockSize>, 2> input {}, output {};
        std::array<float*, 2> inputChannels { input[0].data(), input[1].data() };
        std::array<float*, 2> outputChannels { output[0].data(), output[1].data() };
        Vst::AudioBusBuffers inputBus, outputBus;
        inputBus.numChannels = outputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputChannels.data();
        outputBus.channelBuffers32 = outputChannels.data();

        BlockChanges parameterChanges;
        for (const auto& [index, value] : changes)
            parameterChanges.add (ids[(size_t) index], value);

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
        data.inputParameterChanges = &parameterChanges;
        EXPECT_EQ (processor->process (data), kResultOk);

        // A host tells the controller what it played too, so that its editor shows it.
        for (const auto& [index, value] : changes)
            controller->setParamNormalized (ids[(size_t) index], value);
    }

    // Stop, deactivate, disconnect and terminate in Steinberg's order.
    void tearDown()
    {
        processor->setProcessing (false);
        component->setActive (false);
        disconnect();
        component->terminate();
        controller->terminate();
    }

    void disconnect()
    {
        componentPoint->disconnect (controllerPoint);
        controllerPoint->disconnect (componentPoint);
    }

    // A host's edit on the controller, as its own generic editor or automation lane makes it.
    void hostSets (int index, double normalised) { controller->setParamNormalized (ids[(size_t) index], normalised); }
    double hostValue (int index) const { return controller->getParamNormalized (ids[(size_t) index]); }

    // The plug-in's own normalised value of a control, read through the state it saves.
    double pluginValue (int index) const
    {
        BytesStream stream;
        if (component->getState (&stream) != kResultOk)
            return -1.0;

        const auto tree = juce::ValueTree::readFromData (stream.bytes.getData(), stream.bytes.getSize());
        const auto row = (int) tree.getChild (0).getChild (0)["VALUE"];
        const auto plain = (double) tree.getChild (row).getChild (index)["VALUE"];

        // A control of choices is told to the host as steps of equal size.
        Vst::ParameterInfo info {};
        if (controller->getParameterInfo (index, info) == kResultOk && info.stepCount > 0)
            return plain / info.stepCount;

        return Varnel2ParamsManager::getRangeForId (index).convertTo0to1 (plain);
    }

    void releaseAll()
    {
        for (auto** object : { (FUnknown**) &processor, (FUnknown**) &componentPoint, (FUnknown**) &controllerPoint,
                               (FUnknown**) &component, (FUnknown**) &controller })
            if (*object != nullptr)
                std::exchange (*object, nullptr)->release();
    }

    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    std::array<Vst::ParamID, rawNumControls> ids {};

private:
    bool ready = false;
};
} // namespace vst3_host
