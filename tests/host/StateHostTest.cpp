#include "PluginHost.h"
#include "support/HostileTrees.h"
#include "support/MessagePump.h"

namespace
{
juce::MemoryBlock hostBlobHolding (const juce::MemoryBlock& pluginState)
{
    juce::XmlElement xml ("VST3PluginState");
    xml.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (xml, blob);
    return blob;
}

// The host hands a value over and plays one block, as automation would; a save right after must hold it.
void setFromHost (juce::AudioPluginInstance& plugin, int index, const juce::String& text)
{
    auto* parameter = plugin.getParameters()[index];
    parameter->setValue (parameter->getValueForText (text));

    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
}

std::vector<float> valuesOf (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (int i = 0; i < 40; ++i)
        values.push_back (plugin.getParameters()[i]->getValue());
    return values;
}
} // namespace

class StateHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = host.create();
        b = host.create();
        ASSERT_NE (a, nullptr);
        ASSERT_NE (b, nullptr);
        a->prepareToPlay (48000.0, 512);
        b->prepareToPlay (48000.0, 512);
    }

    void TearDown() override
    {
        if (a != nullptr)
            a->releaseResources();
        if (b != nullptr)
            b->releaseResources();
    }

    PluginHost host;
    std::unique_ptr<juce::AudioPluginInstance> a, b;
};

TEST_F (StateHostTest, ASecondInstanceRestoresTheFirstOnesState)
{
    setFromHost (*a, 5, "7.3");
    setFromHost (*a, 9, "250");
    const auto blob = saveOf (*a);
    const auto saved = treeIn (blob);
    ASSERT_TRUE (saved.hasType ("QF_VARNEL2_0_9_0_BUILD"));
    EXPECT_EQ ((double) saved.getChild (0).getChild (5)["VALUE"], (double) 7.3f) << "the host's value is in the current row";

    b->setStateInformation (blob.getData(), (int) blob.getSize());
    pumpMessages();

    EXPECT_EQ (b->getParameters()[5]->getCurrentValueAsText(), "7.30");
    const auto expected = valuesOf (*a);
    const auto restored = valuesOf (*b);
    for (int i = 0; i < 40; ++i)
        EXPECT_NEAR (restored[(size_t) i], expected[(size_t) i], 1e-6) << i;

    // B saves what it restored: every row, and every setting that a restore takes back.
    const auto again = treeIn (saveOf (*b));
    for (int r = 0; r < 32; ++r)
        EXPECT_TRUE (again.getChild (r).isEquivalentTo (saved.getChild (r))) << "row " << r;

    const auto settings = again.getChildWithName ("SETTINGS");
    const auto original = saved.getChildWithName ("SETTINGS");
    ASSERT_EQ (settings.getNumChildren(), 109);
    for (const auto* name : { "SHOULD BE CONNECTED", "SELECTED PRESET", "LINK IN -> OUT PARAM", "RELEASE SOURCE",
                              "CONTENT VIEW", "EDITOR SIZE", "RELEASE MS/BPM TEMP SAVER", "WINDOW METER TYPE",
                              "WINDOW METER OPENED", "WINDOW METER SIZE SCALE", "WINDOW K-METER SCALE" })
        EXPECT_TRUE (settings.getChildWithProperty ("NAME", name).isEquivalentTo (original.getChildWithProperty ("NAME", name))) << name;
}

// With the editor open the host's thread is the plug-in's message thread, and nothing else delivers what the
// host set before the save reads the state.
TEST_F (StateHostTest, ASaveRightAfterAHostEditHoldsItWithOrWithoutTheEditor)
{
    for (const bool withEditor : { false, true })
    {
        SCOPED_TRACE (withEditor ? "editor open" : "no editor");
        std::unique_ptr<juce::AudioProcessorEditor> editor;

        if (withEditor)
        {
            editor.reset (a->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->addToDesktop (0);
            editor->setVisible (true);
            pumpMessages();
        }

        auto* attack = a->getParameters()[7];
        for (const auto plain : { 12.5, 80.0, 3.2 })
        {
            attack->setValue (attack->getValueForText (juce::String (plain)));
            EXPECT_NEAR (pluginValueOf (*a, 7), plain, 1e-3) << "saved at once, with no turn of any loop";
        }

        if (editor != nullptr)
        {
            a->editorBeingDeleted (editor.get());
            editor.reset();
            pumpMessages();
        }
    }
}

TEST_F (StateHostTest, GarbageChangesNothing)
{
    setFromHost (*a, 5, "4.5");
    const auto validState = pluginStateIn (saveOf (*a));
    const auto tree = juce::ValueTree::readFromData (validState.getData(), validState.getSize());
    ASSERT_TRUE (tree.isValid());
    juce::MemoryOutputStream treeOnly;
    tree.writeToStream (treeOnly);

    setFromHost (*b, 7, "30");
    const auto before = pluginStateIn (saveOf (*b));
    const auto valuesBefore = valuesOf (*b);

    std::vector<HostileInput> blobs;
    for (auto& input : hostileTreeInputs ("QF_VARNEL2_0_9_0_BUILD"))
        blobs.push_back ({ input.what, hostBlobHolding (input.bytes) });

    blobs.push_back ({ "the plug-in's tree cut by one byte", hostBlobHolding (juce::MemoryBlock (treeOnly.getData(), treeOnly.getDataSize() - 1)) });
    blobs.push_back ({ "64 random bytes to the host", hostileTreeInputs ("X")[4].bytes });

    for (const auto& blob : blobs)
    {
        SCOPED_TRACE (blob.what);
        b->setStateInformation (blob.bytes.getData(), (int) blob.bytes.getSize());
        pumpMessages (2);
        EXPECT_EQ (pluginStateIn (saveOf (*b)), before);
        EXPECT_EQ (valuesOf (*b), valuesBefore);
    }
}
