#include "Vst3InterfaceHost.h"

#include <map>
#include <random>

using namespace vst3_host;

namespace
{
// The framework's parameter index of a control is its registry id.
constexpr int snapshotIndex = 0, msMatrixIndex = 2, firstDriveCh1Index = 27, colourLinkIndex = 39, numControls = 40;
constexpr int blockSize = 128;

// One block of silence through the processor, with the given changes at its start.
void processBlock (Vst::IAudioProcessor& processor, const std::vector<std::pair<Vst::ParamID, double>>& changes)
{
    std::array<std::array<float, blockSize>, 2> input {}, output {};
    std::array<float*, 2> inputChannels { input[0].data(), input[1].data() };
    std::array<float*, 2> outputChannels { output[0].data(), output[1].data() };
    Vst::AudioBusBuffers inputBus, outputBus;
    inputBus.numChannels = outputBus.numChannels = 2;
    inputBus.channelBuffers32 = inputChannels.data();
    outputBus.channelBuffers32 = outputChannels.data();

    BlockChanges parameterChanges;
    for (const auto& [id, value] : changes)
        parameterChanges.add (id, value);

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = blockSize;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    data.inputParameterChanges = &parameterChanges;
    EXPECT_EQ (processor.process (data), kResultOk);
}
} // namespace

// Steinberg's validator and hosting deactivate and tear down on one thread with no pause between: stop processing,
// deactivate, disconnect both sides, terminate the component, then the controller. The last block selects another
// snapshot and links the colour channels again, which the plug-in answers with a recall and linked edits on its own
// message thread. Nothing of that may reach the controller once the component is terminated (the controller's
// terminate then runs on the host's thread, and an edit meeting it crashes the host), every gesture the host saw
// ends, and the recall reaches the live controller whole, in every cycle.
TEST (VST3InterfaceHost, DeactivatingAndTearingDownAtOnceOnTheHostsThreadLeavesNothingForTheController)
{
    Module module;
    ASSERT_NE (module.factory, nullptr);
    TUID componentClass;
    ASSERT_TRUE (module.findAudioModule (componentClass));
    HostApplication hostApplication;
    std::mt19937 random (50);
    std::uniform_real_distribution<double> anyValue (0.0, 1.0);

    for (int cycle = 0; cycle < 300; ++cycle)
    {
        SCOPED_TRACE ("cycle " + std::to_string (cycle));
        EditRecorder edits;

        auto* component = module.create<Vst::IComponent> (componentClass);
        ASSERT_NE (component, nullptr);
        ASSERT_EQ (component->initialize (&hostApplication), kResultOk);
        TUID controllerClass;
        ASSERT_EQ (component->getControllerClassId (controllerClass), kResultOk);
        auto* controller = module.create<Vst::IEditController> (controllerClass);
        ASSERT_NE (controller, nullptr);
        ASSERT_EQ (controller->initialize (&hostApplication), kResultOk);
        ASSERT_EQ (controller->setComponentHandler (&edits), kResultOk);

        auto* componentPoint = query<Vst::IConnectionPoint> (component);
        auto* controllerPoint = query<Vst::IConnectionPoint> (controller);
        ASSERT_TRUE (componentPoint != nullptr && controllerPoint != nullptr);
        ASSERT_EQ (componentPoint->connect (controllerPoint), kResultOk);
        ASSERT_EQ (controllerPoint->connect (componentPoint), kResultOk);

        std::array<Vst::ParamID, numControls> ids {};
        for (int index = 0; index < numControls; ++index)
        {
            Vst::ParameterInfo info {};
            ASSERT_EQ (controller->getParameterInfo (index, info), kResultOk);
            ids[(size_t) index] = info.id;
        }

        auto* processor = query<Vst::IAudioProcessor> (component);
        ASSERT_NE (processor, nullptr);
        Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
        ASSERT_EQ (processor->setBusArrangements (&stereo, 1, &stereo, 1), kResultOk);
        component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, 48000.0 };
        ASSERT_EQ (processor->setupProcessing (setup), kResultOk);
        ASSERT_EQ (component->setActive (true), kResultOk);
        processor->setProcessing (true);

        // M/S on with the colour link off parts the channels; the last block selects another snapshot and turns
        // M/S off, which links them again.
        processBlock (*processor, { { ids[msMatrixIndex], 1.0 }, { ids[colourLinkIndex], 0.0 },
                                    { ids[firstDriveCh1Index], anyValue (random) } });
        processBlock (*processor, {});
        processBlock (*processor, { { ids[snapshotIndex], (1 + cycle % 31) / 31.0 }, { ids[msMatrixIndex], 0.0 } });

        processor->setProcessing (false);
        ASSERT_EQ (component->setActive (false), kResultOk);
        componentPoint->disconnect (controllerPoint);
        controllerPoint->disconnect (componentPoint);
        component->terminate();
        edits.controllerGone();
        controller->terminate();

        for (auto* object : std::initializer_list<FUnknown*> { processor, componentPoint, controllerPoint, component, controller })
            object->release();

        EXPECT_EQ (edits.callsAfterTheControllerWent(), 0);

        std::map<Vst::ParamID, std::string> kindsById;
        for (const auto& edit : edits.edits())
            kindsById[edit.id] += edit.kind;

        for (int index = snapshotIndex + 1; index < numControls; ++index)
        {
            const auto& kinds = kindsById[ids[(size_t) index]];
            SCOPED_TRACE ("control " + std::to_string (index) + ": " + kinds);
            EXPECT_EQ (std::count (kinds.begin(), kinds.end(), 'b'), std::count (kinds.begin(), kinds.end(), 'e'));
            EXPECT_NE (kinds.find ("bpe"), std::string::npos) << "the recall did not reach the controller";
        }

        if (HasFailure())
            break;
    }
}
