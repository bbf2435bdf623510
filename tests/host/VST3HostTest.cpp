#include "HostSession.h"
#include "support/BusyMessageThread.h"
#include "support/HostEditorClosing.h"
#include "support/MessagePump.h"

#include <random>

class VST3HostTest : public ::testing::Test
{
protected:
    PluginHost host;
};

TEST_F (VST3HostTest, BundleDescribesOnePlugin)
{
    ASSERT_TRUE (juce::File (PluginHost::bundlePath()).getChildFile ("Contents/x86_64-linux/QF Varnel 2.so").existsAsFile());
    ASSERT_EQ (host.types.size(), 1u);

    const auto& d = host.types.front();
    EXPECT_EQ (d.name, "QF Varnel 2");
    EXPECT_EQ (d.manufacturerName, "Quillfen");
    EXPECT_EQ (d.version, "1.0.6");
    EXPECT_TRUE (d.category.contains ("Fx|Dynamics|Mastering")) << d.category;
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 2);
    EXPECT_EQ (d.numOutputChannels, 2);

    auto plugin = host.create();
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getBusCount (true), 1);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_FALSE (plugin->acceptsMidi());
}

TEST_F (VST3HostTest, ParametersInIdOrderWithDefaultsAndTexts)
{
    auto plugin = host.create();
    ASSERT_NE (plugin, nullptr);
    const auto& params = plugin->getParameters();
    ASSERT_EQ (params.size(), 41);

    // Id, name, normalised default and its text, as the host sees them.
    struct Row
    {
        const char* name;
        double normalisedDefault;
        const char* defaultText;
    };
    const double tenth = (double) 0.1f;
    const std::vector<Row> rows {
        { "SBNAPSHOT", 0.0, "1" },
        { "ENGAGE", 1.0, "ON" },
        { "MS MATRIX ENGAGE", 0.0, "OFF" },
        { "COLOR ENGAGE", 0.0, "OFF" },
        { "CLIPPER ENGAGE", 0.0, "OFF" },
        { "INPUT GAIN", 0.0, "0.00" },
        { "OUTPUT GAIN", 10.0 / 22.0, "0.00" },
        { "ATTACK", (std::round ((5.0 - tenth) / tenth) * tenth) / (250.0 - tenth), "5.00" },
        { "WIDTH", 0.5, "0.00" },
        { "RELEASE", 599.0 / 1999.0, "600.00" },
        { "IRELEASE", 0.0, "OFF" },
        { "GR RANGE ENABLE", 0.0, "OFF" },
        { "GR RANGE", (std::round ((5.0 - tenth) / tenth) * tenth) / (10.0 - tenth), "5.00" },
        { "HPF ENABLE", 0.0, "OFF" },
        { "HPF FREQ", 30.0 / 180.0, "50.00" },
        { "MF ENABLE", 0.0, "OFF" },
        { "MF FREQ", 0.0, "2kHz" },
        { "CLIPPER", 9.0 / 99.0, "10.00" },
        { "CLIPPER TRIM", 0.5, "0.00" },
        { "SOFT CLIP ENABLE", 0.0, "OFF" },
        { "HARD CLIP ENABLE", 1.0, "ON" },
        { "1ST COLOR ENABLE CH1", 1.0, "ON" },
        { "2ND COLOR ENABLE CH1", 1.0, "ON" },
        { "1ST COLOR ENABLE CH2", 1.0, "ON" },
        { "2ND COLOR ENABLE CH2", 1.0, "ON" },
        { "2ND COLOR MODE CH1", 1.0, "ODD" },
        { "2ND COLOR MODE CH2", 1.0, "ODD" },
        { "1ST COLOR DRIVE CH1", 0.05, "5.00" },
        { "1ST COLOR FREQ CH1", 8.0 / 30.0, "125 Hz" },
        { "1ST COLOR MIX CH1", 0.1, "10.00" },
        { "2ND COLOR DRIVE CH1", 0.05, "5.00" },
        { "2ND COLOR FREQ CH1", 27.0 / 30.0, "10 kHz" },
        { "2ND COLOR MIX CH1", 0.1, "10.00" },
        { "1ST COLOR DRIVE CH2", 0.05, "5.00" },
        { "1ST COLOR FREQ CH2", 8.0 / 30.0, "125 Hz" },
        { "1ST COLOR MIX CH2", 0.1, "10.00" },
        { "2ND COLOR DRIVE CH2", 0.05, "5.00" },
        { "2ND COLOR FREQ CH2", 27.0 / 30.0, "10 kHz" },
        { "2ND COLOR MIX CH2", 0.1, "10.00" },
        { "COLOR LINK M/S", 1.0, "ON" },
    };

    for (int id = 0; id < 40; ++id)
    {
        SCOPED_TRACE (rows[(size_t) id].name);
        auto* p = params[id];
        EXPECT_EQ (p->getName (100), rows[(size_t) id].name);
        EXPECT_NEAR (p->getDefaultValue(), rows[(size_t) id].normalisedDefault, 1e-6);
        EXPECT_EQ (p->getText (p->getDefaultValue(), 100), rows[(size_t) id].defaultText);
        // The host starts at the plug-in's own value; the colour drives' 6 lies between steps of 5.
        const auto startsBetweenSteps = juce::String (rows[(size_t) id].name).contains ("COLOR DRIVE");
        EXPECT_NEAR (p->getValue(), startsBetweenSteps ? 0.06f : p->getDefaultValue(), 1e-6);
    }

    EXPECT_EQ (plugin->getBypassParameter(), params[40]);

    auto* inputGain = params[5];
    EXPECT_FLOAT_EQ (inputGain->getValueForText ("2,5"), inputGain->getValueForText ("2.5"));
    EXPECT_FLOAT_EQ (inputGain->getValueForText ("2.5"), 0.125f);
}

TEST_F (VST3HostTest, HostValueReachesThePluginAndReadsBack)
{
    auto plugin = host.create();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    auto* inputGain = plugin->getParameters()[5];
    inputGain->setValue (inputGain->getValueForText ("7.3"));

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    buffer.clear();
    plugin->processBlock (buffer, midi);

    // The plug-in itself holds it, not only the hosting side's copy.
    EXPECT_NEAR (pluginValueOf (*plugin, 5), 7.3, 1e-4);
    EXPECT_EQ (inputGain->getCurrentValueAsText(), "7.30");
    EXPECT_NEAR (inputGain->getValue(), 7.3f / 20.0f, 1e-5);
    plugin->releaseResources();
}

namespace
{
// Random blocks of every size up to 64 and many above, each compared bit for bit with what went in.
void expectBitExactPassThrough (juce::AudioPluginInstance& plugin, double rate, std::mt19937& random)
{
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);

    std::vector<int> blockSizes;
    for (int n = 1; n <= 64; ++n)
        blockSizes.push_back (n);
    for (int n : { 100, 127, 128, 255, 256, 441, 480, 512, 1000, 1024, 2047, 2048, 3000, 4095, 4096 })
        blockSizes.push_back (n);

    for (int size : blockSizes)
    {
        juce::AudioBuffer<float> buffer (2, size), reference (2, size);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < size; ++i)
                reference.setSample (ch, i, sample (random));
        buffer.makeCopyOf (reference);

        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (std::memcmp (buffer.getReadPointer (ch), reference.getReadPointer (ch), sizeof (float) * (size_t) size), 0)
                << "rate " << rate << " block " << size << " channel " << ch;
    }
}

// The editor in a window of the host's: from then on the host's message thread runs the plug-in's messages.
std::unique_ptr<juce::AudioProcessorEditor> openEditorOf (juce::AudioPluginInstance& plugin)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor != nullptr)
    {
        editor->addToDesktop (0);
        editor->setVisible (true);
        pumpMessages();
    }
    return editor;
}

// A host parameter's gestures ('b', 'e') up to the instance's end. It outlives the parameter, so it never
// unregisters; the plug-in reports on its own message thread, hence the lock.
class GestureTally : public juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureTally (juce::AudioProcessorParameter& parameter) { parameter.addListener (this); }

    std::string kinds() const
    {
        const std::scoped_lock lock (mutex);
        return log;
    }

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override
    {
        const std::scoped_lock lock (mutex);
        log += starting ? 'b' : 'e';
    }

    mutable std::mutex mutex;
    std::string log;
};
} // namespace

TEST_F (VST3HostTest, AudioPassesThroughBitExact)
{
    std::mt19937 random (1234);

    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto plugin = host.create (rate, 4096);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, 4096);
        expectBitExactPassThrough (*plugin, rate, random);
        plugin->releaseResources();
    }
}

// A host that deactivates from its audio thread while its GUI thread, which runs the plug-in's messages once the
// editor is open, is busy: the deactivation does not wait for it, and the plug-in plays again once prepared.
TEST_F (VST3HostTest, DeactivatingOnAnotherThreadWithTheEditorOpenDoesNotWaitForTheBusyMessageThread)
{
    auto plugin = host.create (48000.0, 4096);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 4096);
    auto editor = openEditorOf (*plugin);
    ASSERT_NE (editor, nullptr);

    std::mt19937 random (4321);
    expectBitExactPassThrough (*plugin, 48000.0, random);

    const auto released = callWhileMessageThreadBusy ([&] { plugin->releaseResources(); });
    EXPECT_TRUE (released.returnedWhileBusy);
    EXPECT_LT (released.ms, 50.0);

    // The hosting framework itself prepares under its own message thread's lock, so the host prepares from there.
    plugin->prepareToPlay (48000.0, 4096);
    expectBitExactPassThrough (*plugin, 48000.0, random);

    plugin->releaseResources();
    closeEditor (*plugin, editor);
    pumpMessages();
}

// The host deactivates from another thread while its message thread is busy, then at once, still inside the busy
// message, closes the editor and takes the instance down. The release gesture that the last block left reaches the
// host once, before its controller goes; nothing reaches the controller after that (the sanitizer stages watch).
TEST_F (VST3HostTest, ADeactivationThenAnImmediateTeardownDeliversTheLastGestureOnceBeforeTheControllerGoes)
{
    // The hosting framework deletes its run loop with its last instance, while the loop may still be dispatching
    // the plug-in's ready descriptor in the same turn as the busy message: a second instance keeps it.
    auto keeper = host.create (48000.0, 512);
    auto plugin = host.create (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    HostTransport transport;
    transport.bpm = 120.0;
    transport.playing = true;
    plugin->setPlayHead (&transport);
    plugin->prepareToPlay (48000.0, 512);
    auto editor = openEditorOf (*plugin);
    ASSERT_NE (editor, nullptr);
    GestureTally releaseGestures (*plugin->getParameters()[9]);

    restoreSettings (*plugin, { { "RELEASE SOURCE", 2 } });
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    const auto playBlock = [&]
    {
        block.clear();
        plugin->processBlock (block, midi);
        transport.advance (512);
    };

    // The release follows the host's tempo once the restored setting has been applied.
    auto* releaseParameter = plugin->getParameters()[9];
    ASSERT_TRUE (pumpUntil ([&]
    {
        playBlock();
        return releaseParameter->getCurrentValueAsText() == "500.00";
    }, hangGuardMs)) << releaseParameter->getCurrentValueAsText();
    pumpMessages();
    const auto before = releaseGestures.kinds();
    ASSERT_FALSE (before.empty());

    // A new tempo leaves a release for the message thread, and a host value waits too.
    transport.bpm = 90.0;
    plugin->getParameters()[5]->setValue (0.25f);
    playBlock();

    const auto released = callWhileMessageThreadBusy ([&] { plugin->releaseResources(); }, [&]
    {
        EXPECT_EQ (releaseGestures.kinds(), before) << "delivered while the message thread was busy";
        closeEditor (*plugin, editor);
        plugin->setPlayHead (nullptr);
        plugin.reset();
    });
    EXPECT_TRUE (released.returnedWhileBusy);
    EXPECT_EQ (releaseGestures.kinds(), before + "be");
    pumpMessages();
    EXPECT_EQ (releaseGestures.kinds(), before + "be");
    keeper.reset();
}

// The host's last value before it deactivates still counts: it links the colour channels again, which the plug-in
// answers on its own message thread by copying channel 1 over channel 2, each control an edit the host sees.
TEST_F (VST3HostTest, TheLastHostValueBeforeADeactivationRelinksTheColourChannelsAsEditsTheHostSees)
{
    constexpr int msMatrix = 2, firstDriveCh1 = 27, firstDriveCh2 = 33, colourLink = 39;
    auto plugin = host.create (48000.0, 128);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 128);
    auto& params = plugin->getParameters();
    GestureTally driveCh2 (*params[firstDriveCh2]);
    juce::AudioBuffer<float> block (2, 128);
    juce::MidiBuffer midi;
    const auto playBlock = [&]
    {
        block.clear();
        plugin->processBlock (block, midi);
    };

    // M/S on with the colour link off: the channels go their own ways, and channel 1's drive moves alone.
    params[msMatrix]->setValue (1.0f);
    params[colourLink]->setValue (0.0f);
    params[firstDriveCh1]->setValue (0.75f);
    playBlock();
    ASSERT_TRUE (pumpUntil ([&] { return pluginValueOf (*plugin, firstDriveCh1) != pluginValueOf (*plugin, firstDriveCh2); },
                            hangGuardMs));
    ASSERT_EQ (pluginValueOf (*plugin, msMatrix), 1.0);
    ASSERT_EQ (driveCh2.kinds(), "");

    // M/S off in the last block, and the host deactivates from its own thread straight after it.
    params[msMatrix]->setValue (0.0f);
    playBlock();
    plugin->releaseResources();

    EXPECT_TRUE (pumpUntil ([&] { return driveCh2.kinds() == "be"; }, hangGuardMs)) << driveCh2.kinds();
    EXPECT_EQ (pluginValueOf (*plugin, msMatrix), 0.0);
    EXPECT_EQ (pluginValueOf (*plugin, firstDriveCh2), pluginValueOf (*plugin, firstDriveCh1));
    EXPECT_FLOAT_EQ (params[firstDriveCh2]->getValue(), params[firstDriveCh1]->getValue());
    plugin.reset();
}

TEST_F (VST3HostTest, CreateAndDestroyRepeatedlyAndSideBySide)
{
    // Warm up once: the framework keeps the module loaded after the first instance.
    host.create().reset();
    pumpMessages();
    const int threadsBefore = countProcessThreads();

    for (int i = 0; i < 50; ++i)
    {
        auto plugin = host.create();
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
        plugin->releaseResources();
    }

    {
        auto first = host.create();
        auto second = host.create();
        ASSERT_NE (first, nullptr);
        ASSERT_NE (second, nullptr);
        first->getParameters()[5]->setValue (0.5f);
        EXPECT_NEAR (pluginValueOf (*first, 5), 10.0, 1e-4);
        EXPECT_NEAR (pluginValueOf (*second, 5), 0.0, 1e-6) << "each instance holds its own values";
    }

    // Threads end when their last user goes: wait for that, bounded only against a hang.
    EXPECT_TRUE (pumpUntil ([&] { return countProcessThreads() <= threadsBefore; }, hangGuardMs))
        << countProcessThreads() << " threads, " << threadsBefore << " before";
}
