#include <gtest/gtest.h>
#include "RegistryFixture.h"

class QfParamsManagerTest : public ::testing::Test
{
protected:
    TestRegistryInstance instance;
    QfParamsManager& registry = instance.registry();
    RecordingListener a, b;
    HostEventRecorder host;

    void SetUp() override
    {
        a.tag = "a";
        b.tag = "b";
        registry.getHostParameter (0)->addListener (&host);
    }

    void TearDown() override
    {
        registry.getHostParameter (0)->removeListener (&host);
        for (int id = 0; id < 3; ++id)
        {
            registry.removeParamListener (&a, id);
            registry.removeParamListener (&b, id);
            registry.removeNonAutomatableParamListener (&a, id);
            registry.removeNonAutomatableParamListener (&b, id);
        }
    }
};

TEST_F (QfParamsManagerTest, RecordsStartFromTheHostParametersDefaults)
{
    EXPECT_FLOAT_EQ (registry.getParamValue (0), 2.0f);
    EXPECT_FLOAT_EQ (registry.getParamValue (1), 0.0f);
    EXPECT_FLOAT_EQ (registry.getParamValue (2), 1.0f);
    EXPECT_EQ (registry.getNumAutomatableParams(), 3);
    EXPECT_EQ (registry.getNumNonAutomatableParams(), 3);
}

TEST_F (QfParamsManagerTest, DoubleRegistrationKeepsOneEntryButCallsTwice)
{
    registry.addParamListener (&a, 0, QfParamsManager::initialCallback);
    registry.addParamListener (&a, 0, QfParamsManager::initialCallback);
    EXPECT_EQ (a.values.size(), 2u);

    registry.setParamValue (nullptr, 0, 3.0f);
    EXPECT_EQ (a.values.size(), 3u);

    registry.addNonAutomatableParamListener (&a, 1, QfParamsManager::initialCallback);
    registry.addNonAutomatableParamListener (&a, 1, QfParamsManager::noInitialCallback);
    ASSERT_EQ (a.settings.size(), 1u);
    EXPECT_TRUE (a.settings[0].second.equalsWithSameType (juce::var (7)));
    registry.setNonAutomatableParamValue (nullptr, 1, 8);
    EXPECT_EQ (a.settings.size(), 2u);
}

TEST_F (QfParamsManagerTest, EqualWritesNotifyAgainAndTheSourceIsSkipped)
{
    registry.addParamListener (&a, 0, QfParamsManager::noInitialCallback);
    registry.addParamListener (&b, 0, QfParamsManager::noInitialCallback);

    registry.setParamValue (nullptr, 0, 2.0f);
    registry.setParamValue (nullptr, 0, 2.0f);
    EXPECT_EQ (a.values.size(), 2u);
    EXPECT_EQ (host.values.size(), 2u);

    // The writer does not hear its own change; the host parameter and everybody else do.
    registry.setParamValue (&a, 0, 5.0f);
    EXPECT_EQ (a.values.size(), 2u);
    EXPECT_EQ (b.values.size(), 3u);
    ASSERT_EQ (host.values.size(), 3u);
    EXPECT_FLOAT_EQ (host.values.back().second, 0.25f);
}

TEST_F (QfParamsManagerTest, ListenersAreCalledInRegistrationOrder)
{
    std::vector<std::string> order;
    a.order = b.order = &order;
    registry.addNonAutomatableParamListener (&b, 0, QfParamsManager::noInitialCallback);
    registry.addNonAutomatableParamListener (&a, 0, QfParamsManager::noInitialCallback);
    registry.addParamListener (&a, 1, QfParamsManager::noInitialCallback);
    registry.addParamListener (&b, 1, QfParamsManager::noInitialCallback);

    registry.setNonAutomatableParamValue (nullptr, 0, true);
    registry.setParamValue (nullptr, 1, 2.0f);
    EXPECT_EQ (order, (std::vector<std::string> { "b", "a", "a", "b" }));

    // A non-automatable write skips exactly its source.
    order.clear();
    registry.setNonAutomatableParamValue (&b, 0, false);
    EXPECT_EQ (order, (std::vector<std::string> { "a" }));
}

TEST_F (QfParamsManagerTest, OverlappingGesturesGiveOneStartAndOneEnd)
{
    registry.addParamListener (&a, 0, QfParamsManager::noInitialCallback);

    registry.beginParamGesture (nullptr, 0);
    registry.beginParamGesture (&b, 0);
    registry.endParamGesture (nullptr, 0);
    registry.endParamGesture (&b, 0);

    EXPECT_EQ (a.gestures, (std::vector<std::pair<int, bool>> { { 0, true }, { 0, false } }));
    EXPECT_EQ (host.gestures, (std::vector<std::pair<int, bool>> { { 0, true }, { 0, false } }));
    EXPECT_EQ (registry.getGestureDepth (0), 0);
}

TEST_F (QfParamsManagerTest, StrayGestureEndIsIgnored)
{
    registry.addParamListener (&a, 0, QfParamsManager::noInitialCallback);

    registry.endParamGesture (nullptr, 0);
    EXPECT_EQ (registry.getGestureDepth (0), 0);
    EXPECT_TRUE (a.gestures.empty());

    // The next gesture is heard in full.
    registry.beginParamGesture (nullptr, 0);
    registry.endParamGesture (nullptr, 0);
    EXPECT_EQ (a.gestures, (std::vector<std::pair<int, bool>> { { 0, true }, { 0, false } }));
}

TEST_F (QfParamsManagerTest, OutOfRangeIdsDoNothing)
{
    for (int id : { -1, -100, 3, 200, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        SCOPED_TRACE (id);
        registry.addParamListener (&a, id, QfParamsManager::initialCallback);
        registry.addNonAutomatableParamListener (&a, id, QfParamsManager::initialCallback);
        registry.setParamValue (nullptr, id, 1.0f);
        registry.beginParamGesture (nullptr, id);
        registry.endParamGesture (nullptr, id);
        registry.setNonAutomatableParamValue (nullptr, id, 1);
        registry.removeParamListener (&a, id);
        registry.removeNonAutomatableParamListener (&a, id);
        EXPECT_EQ (registry.getParamValue (id), 0.0f);
        EXPECT_TRUE (registry.getNonAutomatableParamValue (id).equalsWithSameType (juce::var (-1)));
        EXPECT_EQ (registry.getHostParameter (id), nullptr);
    }
    EXPECT_TRUE (a.values.empty());
    EXPECT_TRUE (a.settings.empty());
    EXPECT_TRUE (a.gestures.empty());
}

TEST_F (QfParamsManagerTest, NullHostParameterIsIgnored)
{
    registry.addHostParameter (nullptr);
    EXPECT_EQ (registry.getNumAutomatableParams(), 3);
}

namespace
{
// Registers a newcomer on the same id from inside its call-back.
struct RegisteringListener : QfParamsManager::AutomatableParamListener
{
    QfParamsManager& registry;
    AutomatableParamListener& newcomer;
    explicit RegisteringListener (QfParamsManager& r, AutomatableParamListener& n) : registry (r), newcomer (n) {}
    using AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float) override { registry.addParamListener (&newcomer, id, QfParamsManager::noInitialCallback); }
};

// Writes the same id again from inside its call-back, once.
struct RewritingListener : QfParamsManager::AutomatableParamListener
{
    QfParamsManager& registry;
    bool done = false;
    explicit RewritingListener (QfParamsManager& r) : registry (r) {}
    using AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float) override
    {
        if (! std::exchange (done, true))
            registry.setParamValue (nullptr, id, 9.0f);
    }
};
} // namespace

TEST_F (QfParamsManagerTest, ListenersAddedDuringAPassAreCalledInIt)
{
    RegisteringListener registering (registry, b);
    registry.addParamListener (&registering, 0, QfParamsManager::noInitialCallback);
    registry.setParamValue (nullptr, 0, 4.0f);
    ASSERT_EQ (b.values.size(), 1u);
    EXPECT_FLOAT_EQ (b.values[0].value, 4.0f);
    registry.removeParamListener (&registering, 0);
}

TEST_F (QfParamsManagerTest, NestedWriteHandsTheNewerValueToTheRest)
{
    RewritingListener rewriting (registry);
    registry.addParamListener (&rewriting, 0, QfParamsManager::noInitialCallback);
    registry.addParamListener (&a, 0, QfParamsManager::noInitialCallback);
    registry.setParamValue (nullptr, 0, 4.0f);

    // The nested write runs its own pass first; the outer pass then hands the newer value on.
    ASSERT_EQ (a.values.size(), 2u);
    EXPECT_FLOAT_EQ (a.values[0].value, 9.0f);
    EXPECT_FLOAT_EQ (a.values[1].value, 9.0f);
    EXPECT_FLOAT_EQ (registry.getParamValue (0), 9.0f);
    registry.removeParamListener (&rewriting, 0);
}

TEST (QfPluginEditorParams, StoreAndNotifyOthersOnly)
{
    TestRegistryInstance instance;
    struct Editor : QfPluginEditor
    {
        using QfPluginEditor::QfPluginEditor;
    } editor (instance);

    struct Listener : QfPluginEditor::EditorParamListener
    {
        std::vector<juce::var> seen;
        void editorParamValueChanged (int, juce::var v) override { seen.push_back (v); }
    } first, second;

    editor.addEditorParam (1.0);
    editor.addEditorParamListener (&first, 0);
    editor.addEditorParamListener (&second, 0);
    editor.setEditorParamValue (&first, 0, 2.0);
    editor.setEditorParamValue (nullptr, 5, 3.0);

    EXPECT_TRUE (first.seen.empty());
    ASSERT_EQ (second.seen.size(), 1u);
    EXPECT_EQ ((double) editor.getEditorParamValue (0), 2.0);
    EXPECT_TRUE (editor.getEditorParamValue (5).isVoid());
}
