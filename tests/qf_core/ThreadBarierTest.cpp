#include <gtest/gtest.h>
#include "MessagePump.h"
#include "RegistryFixture.h"
#include "StressTime.h"

#include <thread>

namespace
{
// Non-automatable ids of the small registry: 0 holds false, 1 holds int 7, 2 holds "text".
constexpr int boolId = 0, intId = 1, textId = 2;

class ThreadBarierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int id = 0; id < 3; ++id)
        {
            registry.addNonAutomatableParamListener (&listener, id, QfParamsManager::noInitialCallback);
            registry.addParamListener (&listener, id, QfParamsManager::noInitialCallback);
        }
    }

    void TearDown() override
    {
        for (int id = 0; id < 3; ++id)
        {
            registry.removeNonAutomatableParamListener (&listener, id);
            registry.removeParamListener (&listener, id);
        }
    }

    TestRegistryInstance instance;
    QfParamsManager& registry = instance.registry();
    RecordingListener listener;
};
} // namespace

TEST_F (ThreadBarierTest, NonAutomatableDeliversOnlyWhatDiffersFromTheRegistryAtDelivery)
{
    struct Case
    {
        const char* name;
        int id;
        juce::var registryHolds;
        std::vector<juce::var> sets;
        bool written;
    };

    const std::vector<Case> cases {
        { "A-B-A before delivery", intId, 7, { 7, 8, 7 }, false },
        { "equal double", intId, 0.0, { 0.0 }, false },
        { "int 1 over bool true", boolId, true, { 1 }, false },
        { "double 1.0 over int 1", intId, 1, { 1.0 }, false },
        { "new value", intId, 7, { 9 }, true },
        { "several values, the last one counts", textId, "text", { "a", "b", "c" }, true },
        { "int 0 over bool true", boolId, true, { 0 }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        registry.setNonAutomatableParamValue (nullptr, c.id, c.registryHolds);
        listener.settings.clear();

        ThreadBarierNonAutomatableParameter setter (registry, c.id);
        for (const auto& v : c.sets)
            setter.setParamValue (v);

        EXPECT_TRUE (listener.settings.empty()) << "nothing before the message thread runs";
        pumpMessages (2);

        if (c.written)
        {
            ASSERT_EQ (listener.settings.size(), 1u);
            EXPECT_TRUE (listener.settings[0].second.equalsWithSameType (c.sets.back()));
            EXPECT_TRUE (registry.getNonAutomatableParamValue (c.id).equalsWithSameType (c.sets.back()));
        }
        else
        {
            EXPECT_TRUE (listener.settings.empty());
            EXPECT_TRUE (registry.getNonAutomatableParamValue (c.id).equalsWithSameType (c.registryHolds));
        }
    }
}

TEST_F (ThreadBarierTest, AutomatableDeliversTheLastValueAsOneGestureWithNoSource)
{
    std::vector<std::string> order;
    listener.order = &order;
    listener.tag = "value";

    ThreadBarierParameter setter (registry, 0);
    setter.setParamValue (3.0f);
    setter.setParamValue (4.5f);
    EXPECT_TRUE (listener.values.empty());

    pumpMessages (2);

    ASSERT_EQ (listener.values.size(), 1u);
    EXPECT_FLOAT_EQ (listener.values[0].value, 4.5f);
    EXPECT_EQ (listener.gestures, (std::vector<std::pair<int, bool>> { { 0, true }, { 0, false } }));
    EXPECT_EQ (registry.getGestureDepth (0), 0);
    // A value equal to the current one is still delivered: the caller decides what is worth sending.
    setter.setParamValue (4.5f);
    pumpMessages (2);
    EXPECT_EQ (listener.values.size(), 2u);
}

TEST_F (ThreadBarierTest, GestureOrderIsBeginValueEnd)
{
    struct OrderListener : QfParamsManager::AutomatableParamListener
    {
        std::vector<std::string> events;
        using AutomatableParamListener::paramGestureChanged;
        using AutomatableParamListener::paramValueChanged;
        void paramValueChanged (AutomatableParamListener* source, int, float) override { events.push_back (source == nullptr ? "value" : "value?"); }
        void paramGestureChanged (AutomatableParamListener* source, int, bool starting) override
        {
            events.push_back (std::string (starting ? "begin" : "end") + (source == nullptr ? "" : "?"));
        }
    } ordered;

    registry.addParamListener (&ordered, 2, QfParamsManager::noInitialCallback);
    ThreadBarierParameter setter (registry, 2);
    setter.setParamValue (0.0f);
    pumpMessages (2);
    registry.removeParamListener (&ordered, 2);

    EXPECT_EQ (ordered.events, (std::vector<std::string> { "begin", "value", "end" }));
}

TEST_F (ThreadBarierTest, DestroyedSetterDeliversNothing)
{
    {
        ThreadBarierNonAutomatableParameter setter (registry, intId);
        setter.setParamValue (99);
        ThreadBarierParameter automatable (registry, 0);
        automatable.setParamValue (12.0f);
    }

    pumpMessages (2);
    EXPECT_TRUE (listener.settings.empty());
    EXPECT_TRUE (listener.values.empty());
    EXPECT_EQ ((int) registry.getNonAutomatableParamValue (intId), 7);
}

TEST_F (ThreadBarierTest, OutOfRangeIdWritesNothing)
{
    ThreadBarierNonAutomatableParameter setter (registry, 200);
    setter.setParamValue (5);
    ThreadBarierParameter automatable (registry, -1);
    automatable.setParamValue (1.0f);
    pumpMessages (2);
    EXPECT_TRUE (listener.settings.empty());
    EXPECT_TRUE (listener.values.empty());
}

// Two writer threads hammer one setter each kind while the message thread delivers: every delivered value is
// one that a writer set, whole.
TEST (ThreadBarierConcurrency, TwoWritersNeverTearAValue)
{
    TestRegistryInstance instance;
    QfParamsManager& registry = instance.registry();

    ThreadBarierNonAutomatableParameter textSetter (registry, textId);
    ThreadBarierParameter floatSetter (registry, 0);

    // Long strings, so a torn copy could not pass for one of them.
    const juce::String fromA = juce::String::repeatedString ("A", 200);
    const juce::String fromB = juce::String::repeatedString ("B", 300);
    const std::array<float, 2> floatsA { 1.25f, 3.5f }, floatsB { 7.75f, 19.5f };

    struct Checker : QfParamsManager::AutomatableParamListener, QfParamsManager::NonAutomatableParamListener
    {
        std::vector<juce::var> texts;
        std::vector<float> floats;
        using AutomatableParamListener::paramValueChanged;
        void paramValueChanged (int, float v) override { floats.push_back (v); }
        void nonAutomatableParamValueChanged (int, juce::var v) override { texts.push_back (v); }
    } checker;

    registry.addNonAutomatableParamListener (&checker, textId, QfParamsManager::noInitialCallback);
    registry.addParamListener (&checker, 0, QfParamsManager::noInitialCallback);

    std::atomic<bool> stop { false };
    std::atomic<int> sets { 0 };
    auto writer = [&] (const juce::String& text, const std::array<float, 2>& floats)
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            textSetter.setParamValue (text);
            floatSetter.setParamValue (floats[(size_t) (i & 1)]);
            ++sets;
        }
    };

    std::thread a (writer, fromA, floatsA), b (writer, fromB, floatsB);

    const auto end = juce::Time::getMillisecondCounterHiRes() + stressSeconds (2) * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    stop = true;
    a.join();
    b.join();
    pumpMessages (2);

    registry.removeNonAutomatableParamListener (&checker, textId);
    registry.removeParamListener (&checker, 0);

    EXPECT_GT (sets.load(), 0);
    EXPECT_FALSE (checker.texts.empty());
    EXPECT_FALSE (checker.floats.empty());

    for (const auto& t : checker.texts)
        ASSERT_TRUE (t.toString() == fromA || t.toString() == fromB) << t.toString().length();

    for (auto f : checker.floats)
        ASSERT_TRUE (f == floatsA[0] || f == floatsA[1] || f == floatsB[0] || f == floatsB[1]) << f;
}
