#include <gtest/gtest.h>
#include "RegistryFixture.h"

class QfDawParameterTest : public ::testing::Test
{
protected:
    TestRegistryInstance instance;
    QfParamsManager& registry = instance.registry();
    juce::AudioProcessorParameter& floatParam = *registry.getHostParameter (0);
    juce::AudioProcessorParameter& choiceParam = *registry.getHostParameter (1);
    juce::AudioProcessorParameter& boolParam = *registry.getHostParameter (2);
    RecordingListener listener;
    HostEventRecorder host;

    // What the instance's drain does on the message thread at its steady rate.
    void drain() { registry.deliverPendingHostValues(); }

    void SetUp() override
    {
        for (int id = 0; id < 3; ++id)
        {
            registry.addParamListener (&listener, id, QfParamsManager::noInitialCallback);
            registry.getHostParameter (id)->addListener (&host);
        }
    }

    void TearDown() override
    {
        for (int id = 0; id < 3; ++id)
        {
            registry.removeParamListener (&listener, id);
            registry.getHostParameter (id)->removeListener (&host);
        }
    }
};

TEST_F (QfDawParameterTest, HostWritesCoalesceIntoOneRegistryWrite)
{
    floatParam.setValue (0.25f);
    floatParam.setValue (0.75f);
    EXPECT_TRUE (listener.values.empty());
    drain();

    ASSERT_EQ (listener.values.size(), 1u);
    EXPECT_FLOAT_EQ (listener.values[0].value, 15.0f);
    // The host parameter wrote it itself, so nothing went back to the host.
    EXPECT_TRUE (host.values.empty());
}

TEST_F (QfDawParameterTest, AHostValueWaitsForTheDrainAndARegistryWriteMakesItStale)
{
    auto& daw = dynamic_cast<QfDawParameter&> (floatParam);
    floatParam.setValue (0.25f);
    EXPECT_TRUE (daw.isValuePending());
    EXPECT_TRUE (listener.values.empty()) << "nothing reaches the registry from the host's thread";

    // A recall writes the registry before the drain turns: the older host value must not overwrite it.
    registry.setParamValue (nullptr, 0, 10.0f);
    EXPECT_FALSE (daw.isValuePending());
    listener.values.clear();
    drain();
    EXPECT_TRUE (listener.values.empty());
    EXPECT_FLOAT_EQ (registry.getParamValue (0), 10.0f);
    EXPECT_FLOAT_EQ (floatParam.getValue(), 0.5f);
}

TEST_F (QfDawParameterTest, HostWriteOfTheSameValueWritesNothing)
{
    floatParam.setValue (floatParam.getValue());
    drain();
    EXPECT_TRUE (listener.values.empty());
}

TEST_F (QfDawParameterTest, HostValuesAreSanitised)
{
    struct Case
    {
        juce::AudioProcessorParameter* param;
        float hostValue;
        float expectedPlain;
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases {
        { &floatParam, 1.5f, 20.0f },     // clamped
        { &floatParam, -0.5f, 0.0f },     // clamped
        { &floatParam, 0.1234f, 2.468f }, // continuous values stay unsnapped
        { &choiceParam, 0.4f, 1.0f },     // nearest choice
        { &choiceParam, 0.8f, 2.0f },
        { &boolParam, 0.3f, 0.0f },
        { &boolParam, 0.6f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.param->getName (100) + " " + juce::String (c.hostValue));
        listener.values.clear();
        c.param->setValue (c.hostValue);
        drain();
        ASSERT_EQ (listener.values.size(), 1u);
        EXPECT_NEAR (listener.values[0].value, c.expectedPlain, 1e-4f);
    }

    // Non-finite values keep the current value.
    for (float bad : { nan, inf, -inf })
    {
        const auto before = floatParam.getValue();
        listener.values.clear();
        floatParam.setValue (bad);
        drain();
        EXPECT_TRUE (listener.values.empty());
        EXPECT_EQ (floatParam.getValue(), before);
    }
}

// The host holds the registry's own value, between steps too: a host write of the nearest step is then a change.
TEST_F (QfDawParameterTest, RegistryWritesReachTheHostAsTheRegistryHoldsThem)
{
    registry.setParamValue (nullptr, 0, 5.04f);
    ASSERT_EQ (host.values.size(), 1u);
    EXPECT_FLOAT_EQ (host.values[0].second, 0.252f);
    EXPECT_FLOAT_EQ (floatParam.getValue(), 0.252f);

    // No host write comes back from it.
    drain();
    EXPECT_EQ (listener.values.size(), 1u);
}

// The framework's edit controller hands a value it is told back to the parameter when the parameter holds another
// by then: a host value that arrived meanwhile is the newer one and must reach the registry.
TEST_F (QfDawParameterTest, AHostValueArrivingWhileTheRegistrysIsSentOutlivesTheControllersEcho)
{
    struct EchoingController : juce::AudioProcessorParameter::Listener
    {
        explicit EchoingController (juce::AudioProcessorParameter& p) : param (p) {}
        void parameterValueChanged (int, float told) override
        {
            param.setValue (0.75f); // the host's automation, meanwhile
            if (param.getValue() != told)
                param.setValue (told);
        }
        void parameterGestureChanged (int, bool) override {}
        juce::AudioProcessorParameter& param;
    } controller (floatParam);

    floatParam.addListener (&controller);
    registry.setParamValue (nullptr, 0, 5.04f);
    floatParam.removeListener (&controller);

    EXPECT_EQ (floatParam.getValue(), 0.75f);
    drain();
    const auto& range = static_cast<QfDawParameter&> (floatParam).getRange();
    EXPECT_FLOAT_EQ (registry.getParamValue (0), (float) range.convertFrom0to1 (0.75));
}

TEST_F (QfDawParameterTest, RegistryGesturesBecomeHostGestures)
{
    registry.beginParamGesture (nullptr, 1);
    registry.endParamGesture (nullptr, 1);
    EXPECT_EQ (host.gestures, (std::vector<std::pair<int, bool>> { { 1, true }, { 1, false } }));
}

TEST_F (QfDawParameterTest, TextForms)
{
    EXPECT_EQ (floatParam.getText (0.1f, 2), "2.00");
    EXPECT_EQ (floatParam.getText (0.1234f, 100), "2.50");
    EXPECT_EQ (choiceParam.getText (0.74f, 100), "B");
    EXPECT_EQ (choiceParam.getText (1.0f, 100), "C");
    EXPECT_EQ (boolParam.getText (0.0f, 100), "OFF");
    EXPECT_EQ (boolParam.getNumSteps(), 2);
    EXPECT_EQ (choiceParam.getNumSteps(), 3);

    struct Case
    {
        juce::AudioProcessorParameter* param;
        const char* text;
        float normalised;
    };
    for (const auto& c : std::vector<Case> { { &floatParam, " +  2,5", 0.125f },
                                             { &floatParam, "2.5", 0.125f },
                                             { &floatParam, "abc", 0.0f },
                                             { &floatParam, "30", 1.0f },
                                             { &floatParam, "-4", 0.0f },
                                             { &choiceParam, "C", 1.0f },
                                             { &choiceParam, "c", 0.0f },
                                             { &boolParam, "ON", 1.0f },
                                             { &boolParam, "on", 0.0f } })
    {
        SCOPED_TRACE (c.text);
        EXPECT_FLOAT_EQ (c.param->getValueForText (c.text), c.normalised);
    }
}
