#include <gtest/gtest.h>
#include "MirrorTestSupport.h"
#include "RegistryFixture.h"

using namespace mirror_test;

namespace
{
constexpr int floatId = 0;  // 0..20, step 0.1f
constexpr int numberId = 1; // a setting that starts as the int 7
constexpr int fieldOffset = 4;

using Frame = std::array<juce::uint8, 16>;

int readField (const Frame& frame)
{
    return read16 (frame.data(), fieldOffset);
}

void writeField (juce::uint8* frame, int value)
{
    write16<fieldOffset> (frame, value);
}

class Mirror : public ::testing::Test
{
protected:
    Mirror()
    {
        for (auto* m : { static_cast<HidParameterMirror*> (&control), static_cast<HidParameterMirror*> (&setting) })
            m->setClock ([this] { return nowMs; });

        registry.addParamListener (&control, floatId, QfParamsManager::noInitialCallback);
        registry.addParamListener (&recorder, floatId, QfParamsManager::noInitialCallback);
        registry.addNonAutomatableParamListener (&setting, numberId, QfParamsManager::noInitialCallback);
        registry.addNonAutomatableParamListener (&recorder, numberId, QfParamsManager::noInitialCallback);
    }

    ~Mirror() override
    {
        registry.removeParamListener (&control, floatId);
        registry.removeParamListener (&recorder, floatId);
        registry.removeNonAutomatableParamListener (&setting, numberId);
        registry.removeNonAutomatableParamListener (&recorder, numberId);
    }

    // The user moves the control in the editor.
    void userSets (float value) { registry.setParamValue (&editor, floatId, value); }

    // A frame from the unit carrying this field value, decoded on the "link thread".
    void unitReports (int value) { control.checkAndSendHidChanges (value); }

    // The message thread's turn for what the link handed over.
    void deliver()
    {
        control.handleUpdateNowIfNeeded();
        setting.handleUpdateNowIfNeeded();
    }

    // The reply to a frame: the field value written, or nothing.
    std::optional<int> reply()
    {
        Frame frame {};
        frame.fill (0xEE);
        if (! control.shouldUpdate (frame.data()))
        {
            EXPECT_EQ (readField (frame), (int) (juce::int16) 0xEEEE) << "wrote without saying so";
            return std::nullopt;
        }
        return readField (frame);
    }

    // A knob turned on the unit, value by value, spaced on the clock.
    void turnKnob (std::initializer_list<int> values, double spacingMs)
    {
        bool first = true;
        for (int v : values)
        {
            if (! first)
                nowMs += spacingMs;
            first = false;
            unitReports (v);
            deliver();
        }
    }

    void timerFires() { control.timerCallback(); }

    double nowMs = 5000.0;
    TestRegistryInstance instance;
    QfParamsManager& registry = instance.registry();
    EditorControl editor;
    RecordingListener recorder;

    HidAutomatableParameter control { registry, floatId, &tenthsToFloat, &floatToTenths, &writeField, { 0.0f, 20.0f } };
    HidNonAutomatableParameter setting { registry, numberId, [] (int n) { return juce::var (n); },
                                         [] (const juce::var& v) { return (int) (double) v; }, &writeField, { -100.0, 100.0 } };
};
} // namespace

TEST_F (Mirror, BothMirrorsAreHardwareSources)
{
    EXPECT_NE (dynamic_cast<HwParameter*> (static_cast<QfParamsManager::AutomatableParamListener*> (&control)), nullptr);
    EXPECT_NE (dynamic_cast<HwParameter*> (static_cast<QfParamsManager::NonAutomatableParamListener*> (&setting)), nullptr);
}

TEST_F (Mirror, KnobTurnsBecomeOneGestureThatEndsAfterThreeTimesTheInterval)
{
    struct Case
    {
        double spacingMs;
        double endAfterLastMs;
    };

    for (auto c : { Case { 50, 150 }, Case { 400, 1000 }, Case { 10, 100 } })
    {
        SCOPED_TRACE (c.spacingMs);
        recorder.gestures.clear();
        recorder.values.clear();

        const auto base = c.spacingMs == 50 ? 100 : (c.spacingMs == 400 ? 140 : 180);
        turnKnob ({ base, base + 1, base + 2, base + 3 }, c.spacingMs);
        const auto lastMs = nowMs;

        EXPECT_EQ (recorder.gestures, (std::vector<std::pair<int, bool>> { { floatId, true } }));
        ASSERT_EQ (recorder.values.size(), 4u);
        EXPECT_FLOAT_EQ (recorder.values.back().value, (float) (base + 3) * 0.1f);
        EXPECT_FLOAT_EQ (registry.getParamValue (floatId), (float) (base + 3) * 0.1f);

        nowMs = lastMs + c.endAfterLastMs - 1.0;
        timerFires();
        EXPECT_TRUE (control.isGestureActive());

        nowMs = lastMs + c.endAfterLastMs;
        timerFires();
        EXPECT_FALSE (control.isGestureActive());
        EXPECT_EQ (recorder.gestures, (std::vector<std::pair<int, bool>> { { floatId, true }, { floatId, false } }));
        EXPECT_EQ (registry.getGestureDepth (floatId), 0);

        nowMs += 5000.0;
    }
}

TEST_F (Mirror, FirstKnobValueEndsItsGestureAfter300Ms)
{
    turnKnob ({ 42 }, 0);
    const auto startMs = nowMs;
    nowMs = startMs + 299.0;
    timerFires();
    EXPECT_TRUE (control.isGestureActive());
    nowMs = startMs + 300.0;
    timerFires();
    EXPECT_FALSE (control.isGestureActive());
}

TEST_F (Mirror, KnobValuesAreNeverEchoedToTheUnit)
{
    turnKnob ({ 42, 43 }, 50);
    EXPECT_FALSE (reply().has_value());
    EXPECT_FLOAT_EQ (control.getValue(), 4.3f);
}

TEST_F (Mirror, UnchangedUnitValueMakesNoRegistryCall)
{
    turnKnob ({ 42 }, 0);
    recorder.values.clear();
    recorder.gestures.clear();

    nowMs += 50.0;
    turnKnob ({ 42, 42 }, 50);

    EXPECT_TRUE (recorder.values.empty());
    EXPECT_TRUE (recorder.gestures.empty());
}

TEST_F (Mirror, OnlyTheLastOfTwoChangesBeforeAReplyIsSent)
{
    userSets (3.0f);
    userSets (4.0f);
    EXPECT_EQ (reply(), 40);
    EXPECT_FALSE (reply().has_value());
    EXPECT_EQ (control.getValueInFlight(), 40);
}

TEST_F (Mirror, UnconfirmedSendGoesOutAgainEvery1000Ms)
{
    userSets (4.0f);
    EXPECT_EQ (reply(), 40);
    const auto sentMs = nowMs;

    nowMs = sentMs + 999.0;
    EXPECT_FALSE (reply().has_value());
    nowMs = sentMs + 1000.0;
    EXPECT_EQ (reply(), 40);
    nowMs = sentMs + 1999.0;
    EXPECT_FALSE (reply().has_value());
    nowMs = sentMs + 2000.0;
    EXPECT_EQ (reply(), 40);

    // The unit reports it: confirmed, nothing more goes out and the registry hears nothing.
    recorder.values.clear();
    unitReports (40);
    deliver();
    EXPECT_EQ (control.getValueInFlight(), HidParameterMirror::noValue);
    EXPECT_EQ (control.getUnitValue(), 40);
    nowMs += 5000.0;
    EXPECT_FALSE (reply().has_value());
    EXPECT_TRUE (recorder.values.empty());
}

TEST_F (Mirror, UnitValuesContradictingASendInFlightAreDropped)
{
    userSets (4.0f);
    EXPECT_EQ (reply(), 40);
    recorder.values.clear();
    turnKnob ({ 55, 56 }, 50);

    EXPECT_TRUE (recorder.values.empty());
    EXPECT_FLOAT_EQ (registry.getParamValue (floatId), 4.0f);

    nowMs += 1000.0;
    EXPECT_EQ (reply(), 40);
}

TEST_F (Mirror, ValueTheUnitAlreadyHoldsIsConfirmedAtItsDeadline)
{
    turnKnob ({ 40 }, 0);
    userSets (5.0f);
    userSets (4.0f);
    EXPECT_EQ (reply(), 40);

    unitReports (40); // what it held all along: no news
    nowMs += 1000.0;
    EXPECT_FALSE (reply().has_value());
    EXPECT_EQ (control.getValueInFlight(), HidParameterMirror::noValue);
}

TEST_F (Mirror, NewerValueBehindOneInFlightSurvivesTheConfirmation)
{
    // Confirmed at the deadline, the unit having held the value already.
    turnKnob ({ 40 }, 0);
    userSets (5.0f);
    userSets (4.0f);
    EXPECT_EQ (reply(), 40);
    userSets (6.0f);
    nowMs += 1000.0;
    EXPECT_EQ (reply(), 60);

    // Confirmed by the unit's report.
    userSets (7.0f);
    unitReports (60);
    EXPECT_EQ (reply(), 70);
}

TEST_F (Mirror, PendingPlugInValueWinsOverAKnobValueInTheSameFrame)
{
    userSets (4.0f);
    recorder.values.clear();
    unitReports (90); // decoded before the reply is patched
    deliver();
    EXPECT_EQ (reply(), 40);

    EXPECT_TRUE (recorder.values.empty());
    EXPECT_FLOAT_EQ (registry.getParamValue (floatId), 4.0f);
}

TEST_F (Mirror, KnobValueReadBeforeAPlugInChangeIsNotDeliveredAfterIt)
{
    unitReports (90);  // link thread: handed over...
    userSets (4.0f);   // ...but the user moves the control before the message thread takes it
    deliver();
    EXPECT_EQ (reply(), 40);

    EXPECT_FLOAT_EQ (registry.getParamValue (floatId), 4.0f);
    EXPECT_TRUE (recorder.gestures.empty());

    // Once the unit has the plug-in's value, new knob values pass again.
    unitReports (40);
    turnKnob ({ 91 }, 0);
    EXPECT_FLOAT_EQ (registry.getParamValue (floatId), 9.1f);
}

TEST_F (Mirror, MinusOneIsAValueLikeAnyOther)
{
    // The unit's -1 reaches the registry, even as the first value it reports.
    HidAutomatableParameter width { registry, floatId, &tenthsToFloat, &floatToTenths, &writeField, { -8.0f, 8.0f } };
    width.setClock ([this] { return nowMs; });
    width.checkAndSendHidChanges (-1);
    width.handleUpdateNowIfNeeded();
    EXPECT_FLOAT_EQ (registry.getParamValue (floatId), -0.1f);
    EXPECT_FLOAT_EQ (width.getValue(), -0.1f);

    // A -1 that the unit does not confirm is sent again.
    Frame frame {};
    width.paramValueChanged (floatId, 0.5f);
    EXPECT_TRUE (width.shouldUpdate (frame.data()));
    width.checkAndSendHidChanges (5);
    width.paramValueChanged (floatId, -0.1f);
    EXPECT_TRUE (width.shouldUpdate (frame.data()));
    EXPECT_EQ (width.getValueInFlight(), -1);

    nowMs += 1000.0;
    frame.fill (0);
    EXPECT_TRUE (width.shouldUpdate (frame.data()));
    EXPECT_EQ (readField (frame), -1);

    width.checkAndSendHidChanges (-1);
    EXPECT_EQ (width.getValueInFlight(), HidParameterMirror::noValue);
}

TEST_F (Mirror, SeedingRecordsTheValueSoAFirstChangeToMinusOneIsSent)
{
    HidAutomatableParameter gain { registry, floatId, &tenthsToFloat, &floatToTenths, &writeField, { -10.0f, 12.0f } };
    gain.setClock ([this] { return nowMs; });
    gain.paramInit (0.0f);
    EXPECT_FLOAT_EQ (gain.getValue(), 0.0f);

    Frame frame {};
    gain.forcedUpdate (frame.data());
    EXPECT_EQ (gain.getValueInFlight(), 0);

    gain.paramValueChanged (floatId, -1.0f);
    EXPECT_TRUE (gain.needsSend());
    EXPECT_TRUE (gain.shouldUpdate (frame.data()));
    EXPECT_EQ (readField (frame), -10);
}

TEST_F (Mirror, FullPushSendsWhatTheRegistryHoldsEvenWithNothingWaiting)
{
    Frame frame {};
    control.forcedUpdate (frame.data());
    EXPECT_EQ (control.getValueInFlight(), HidParameterMirror::noValue) << "nothing known yet, nothing written";

    control.paramInit (2.0f);
    control.forcedUpdate (frame.data());
    EXPECT_EQ (readField (frame), 20);
    EXPECT_FALSE (control.needsSend());
    unitReports (20);

    // A knob value taken into the registry is what the next full push sends, not the older plug-in value.
    turnKnob ({ 77 }, 0);
    frame.fill (0);
    control.forcedUpdate (frame.data());
    EXPECT_EQ (readField (frame), 77);
}

TEST_F (Mirror, NothingWaitingWritesNothing)
{
    Frame frame;
    frame.fill (0x5A);
    const auto before = frame;
    EXPECT_FALSE (control.shouldUpdate (frame.data()));
    EXPECT_FALSE (setting.shouldUpdate (frame.data()));
    EXPECT_EQ (frame, before);
}

TEST_F (Mirror, UnitValuesAreClampedToTheParametersRange)
{
    turnKnob ({ 300 }, 0);
    EXPECT_FLOAT_EQ (registry.getParamValue (floatId), 20.0f);
    EXPECT_FLOAT_EQ (control.getValue(), 20.0f);

    turnKnob ({ -5 }, 50);
    EXPECT_FLOAT_EQ (registry.getParamValue (floatId), 0.0f);

    setting.checkAndSendHidChanges (-250);
    deliver();
    EXPECT_EQ (registry.getNonAutomatableParamValue (numberId), juce::var (-100.0));
}

TEST_F (Mirror, SettingFromTheUnitArrivesAsADoubleWithoutAGesture)
{
    setting.checkAndSendHidChanges (1);
    deliver();

    const auto value = registry.getNonAutomatableParamValue (numberId);
    EXPECT_TRUE (value.isDouble());
    EXPECT_EQ ((double) value, 1.0);
    EXPECT_TRUE (setting.getValue().isDouble());
    ASSERT_EQ (recorder.settings.size(), 1u);
    EXPECT_TRUE (recorder.gestures.empty());

    // Not echoed back.
    Frame frame {};
    EXPECT_FALSE (setting.shouldUpdate (frame.data()));
}

TEST_F (Mirror, SettingChangesAreSentUnlessTheSameTypeAndValue)
{
    setting.paramInit (registry.getNonAutomatableParamValue (numberId));
    Frame frame {};
    EXPECT_TRUE (setting.shouldUpdate (frame.data()));
    EXPECT_EQ (readField (frame), 7);

    registry.setNonAutomatableParamValue (&editor, numberId, 7);
    EXPECT_FALSE (setting.needsSend());

    // The same number as another type counts as a change.
    registry.setNonAutomatableParamValue (&editor, numberId, 7.0);
    EXPECT_TRUE (setting.needsSend());

    // Passed through a single-precision float on its way out.
    registry.setNonAutomatableParamValue (&editor, numberId, 12.9);
    EXPECT_TRUE (setting.shouldUpdate (frame.data()));
    EXPECT_EQ (readField (frame), 12);
}

TEST_F (Mirror, DestroyingAMirrorEndsItsOpenGesture)
{
    {
        HidAutomatableParameter temporary { registry, floatId, &tenthsToFloat, &floatToTenths, &writeField, { 0.0f, 20.0f } };
        temporary.setClock ([this] { return nowMs; });
        temporary.checkAndSendHidChanges (12);
        temporary.handleUpdateNowIfNeeded();
        EXPECT_EQ (registry.getGestureDepth (floatId), 1);
    }
    EXPECT_EQ (registry.getGestureDepth (floatId), 0);
}
