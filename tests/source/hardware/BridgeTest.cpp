#include "BridgeFixture.h"

namespace
{
namespace NA = ParamData;
constexpr int inputGain = 5; // tenths of dB in a 16-bit field

class Bridge : public BridgeFixture
{
};

TEST_F (Bridge, LinkPushesTheWholeStateThenStaysSilent)
{
    link();
    frames (1);
    EXPECT_EQ (frames (1), 3) << "the first frame is answered with the whole state";
    EXPECT_EQ (frames (1), 0) << "nor is the second skipped frame";
    frames (1);
    pumpMessages();

    for (int id = 1; id < Varnel2HidBridge::numAutomatable; ++id)
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (unitInt (id), registryUnitInt (id));
    }
    for (const auto naId : HidParamTools::mirroredSettingIds)
    {
        SCOPED_TRACE (naId);
        EXPECT_EQ (unitSettingInt (naId), registrySettingUnitInt (naId));
    }

    const auto applied = unit.getRepliesApplied();
    EXPECT_EQ (frames (20), 0) << "no reply without a reason";
    EXPECT_EQ (unit.getRepliesApplied(), applied);
    EXPECT_TRUE (registry.getNonAutomatableParamValue (NA::isConnected));
}

TEST_F (Bridge, PlugInChangeGoesWithTheNextFullyDecodedFrameAndKnobIsReadFromTheThird)
{
    link();
    frames (4);
    pumpMessages();

    registry.setParamValue (&control, inputGain, 3.0f);
    frames (1);

    EXPECT_EQ (frames (1), 3) << "answered by the next frame decoded in full";
    // The unit has taken the reply; a switch pressed now, on a control the gain linker leaves alone.
    const auto engage = controlField (1);
    const int pressed = unitInt (1) == 0 ? engage.mask : 0;
    unit.setField (engage, pressed);
    EXPECT_EQ (unitInt (inputGain), 30);
    EXPECT_EQ (frames (1), 0) << "the two frames after a reply are not answered";
    pumpMessages();
    EXPECT_NE (registryUnitInt (1), pressed) << "not read from the skipped frames";

    EXPECT_EQ (frames (1), 0);
    pumpMessages();
    EXPECT_EQ (registryUnitInt (1), pressed) << "read from the third";
    frames (4); // the gain linker's answer to the input gain goes out meanwhile
    EXPECT_EQ (unitInt (1), pressed) << "the press is not overwritten by a stale plug-in value";
    EXPECT_FLOAT_EQ (registry.getParamValue (inputGain), 3.0f);
}

TEST_F (Bridge, KnobTurnReachesTheRegistryInsideAGestureWithoutEcho)
{
    link();
    frames (4);
    pumpMessages();
    auto& host = hostOf (inputGain);
    const auto applied = unit.getRepliesApplied();

    unit.setField (controlField (inputGain), 45);
    frames (1);
    pumpMessages();
    EXPECT_FLOAT_EQ (registry.getParamValue (inputGain), 4.5f);
    ASSERT_EQ (host.gestures.size(), 1u);
    EXPECT_TRUE (host.gestures[0].second);

    auto& mirror = bridge->getAutomatableMirror (inputGain);
    clockMs += 299.0;
    mirror.timerCallback();
    EXPECT_TRUE (mirror.isGestureActive()) << "the gesture ends 300 ms after the first value";
    clockMs += 1.0;
    mirror.timerCallback();
    EXPECT_FALSE (mirror.isGestureActive());
    ASSERT_EQ (host.gestures.size(), 2u);
    EXPECT_FALSE (host.gestures[1].second);

    EXPECT_EQ (frames (10), 0) << "a value from the unit is not sent back";
    EXPECT_EQ (unit.getRepliesApplied(), applied);
}

TEST_F (Bridge, RefusedValueIsResentEverySecondUntilEchoed)
{
    link();
    frames (4);
    unit.refuse (controlField (inputGain));

    registry.setParamValue (&control, inputGain, 2.0f);
    std::vector<double> sentAt;
    for (int frame = 0; frame < 200; ++frame)
        if (frames (1) > 0)
            sentAt.push_back (clockMs);

    ASSERT_GE (sentAt.size(), 2u);
    for (size_t i = 1; i < sentAt.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_GE (sentAt[i] - sentAt[i - 1], 1000.0);
        EXPECT_LT (sentAt[i] - sentAt[i - 1], 1000.0 + 4 * 3 * pageMs);
    }

    unit.acceptAll();
    while (frames (1) == 0) {}
    frames (8);
    EXPECT_EQ (unitInt (inputGain), 20);
    EXPECT_EQ (frames (100), 0) << "echoed: no more resends";
}

TEST_F (Bridge, PeakHoldResetAndKMeterClipResetGoOutTogether)
{
    unit.setField ({ Varnel2Frame::inputPeakCh1Offset, 2 }, -30);
    link();
    frames (4);
    pumpMessages();
    EXPECT_DOUBLE_EQ ((double) registry.getNonAutomatableParamValue (NA::inputPeakLevelCh1), (double) (-30 * 0.1f));

    instance.bridgeFlags.resetKMeterClipsRequest = true;
    registry.setNonAutomatableParamValue (nullptr, NA::limiterMeterHoldPeakReset, true);
    unit.setField ({ Varnel2Frame::inputPeakCh1Offset, 2 }, -10);

    frames (1);
    pumpMessages();
    EXPECT_DOUBLE_EQ ((double) registry.getNonAutomatableParamValue (NA::inputPeakLevelCh1), (double) (-30 * 0.1f))
        << "while the reset waits for its reply the meters are not decoded";
    EXPECT_FLOAT_EQ (bridge->findMeasure (NA::inputPeakHoldCh1)->getDisplayedLevel(), -100.0f);

    EXPECT_EQ (frames (1), 3);
    EXPECT_EQ (unit.getKMeterClipResets(), 1);
    EXPECT_EQ (unit.getPeakHoldResets(), 1);
    EXPECT_EQ (frames (10), 0) << "each request is carried by one reply";
}

TEST_F (Bridge, SuspendedDropsFramesAndResumePushesAgain)
{
    link();
    frames (4);
    pumpMessages();
    unit.setField (controlField (inputGain), 55);
    frames (1);
    EXPECT_TRUE (bridge->getAutomatableMirror (inputGain).isUpdatePending()) << "a unit value on its way";

    instance.bridgeFlags.suspend();
    EXPECT_FALSE (bridge->getAutomatableMirror (inputGain).isUpdatePending()) << "queued unit values are dropped";
    EXPECT_EQ (frames (5), 0);
    pumpMessages();
    EXPECT_NE (registryUnitInt (inputGain), 55);

    registry.setParamValue (nullptr, 6, 1.5f);
    instance.bridgeFlags.resumeWithFullPush();
    frames (1);
    EXPECT_EQ (frames (1), 3) << "the first frame after it pushes the whole state";
    frames (1);
    EXPECT_EQ (unitInt (inputGain), registryUnitInt (inputGain)) << "registry and unit hold the same values";
    EXPECT_EQ (unitInt (6), registryUnitInt (6));
}

TEST_F (Bridge, ConnectionCallbackSetsIsConnectedAndReachesOnlyALivingInstance)
{
    int closings = 0;
    bridge->onLinkClosed = [&closings] { ++closings; };
    link();
    pumpMessages();
    EXPECT_TRUE (registry.getNonAutomatableParamValue (NA::isConnected));

    wrapper->hidConnectionCallback (false);
    pumpMessages();
    EXPECT_FALSE (registry.getNonAutomatableParamValue (NA::isConnected));
    EXPECT_EQ (closings, 1);
}

TEST_F (Bridge, OnlyTheValuesItPublishesHaveASetter)
{
    // Each published value lands in its own setting; any other id finds none instead of borrowing one.
    for (const auto id : { NA::outGainOffset, NA::inputRmsLevelCh1, NA::clipperLevel, NA::windowRtaHwMeasure })
    {
        ASSERT_NE (bridge->findSetter (id), nullptr) << id;
        EXPECT_EQ (bridge->findSetter (id)->getParamId(), id);
    }
    for (const auto id : { -1, (int) NA::connectedDevSn, (int) NA::inputPeakLevelCh1, (int) NA::selectedPreset, 108, 109, 500 })
        EXPECT_EQ (bridge->findSetter (id), nullptr) << id;
}

TEST_F (Bridge, DestructionBringsTheMetersToRest)
{
    link();
    frames (1);
    unit.setField ({ Varnel2Frame::inputPeakCh1Offset, 2 }, -60);
    unit.setField ({ Varnel2Frame::inputRmsCh1Offset, 2 }, -120);
    unit.setField ({ Varnel2Frame::gainReductionCh1Offset, 2 }, 35);
    unit.setField ({ Varnel2Frame::kMeterAvgCh1Offset, 2 }, -200);
    unit.setField ({ Varnel2Frame::clipperCh1Offset, 1 }, 128);
    frames (3);
    pumpMessages();
    EXPECT_GT ((double) registry.getNonAutomatableParamValue (NA::gainReductionCh1), 3.0);

    wrapper.reset();
    pumpMessages();

    for (const auto id : { NA::inputPeakLevelCh1, NA::inputPeakHoldCh1, NA::inputRmsLevelCh1, NA::windowKMeterAvgCh1 })
        EXPECT_DOUBLE_EQ ((double) registry.getNonAutomatableParamValue (id), -100.0) << id;
    for (const auto id : { NA::gainReductionCh1, NA::clipperLevel })
        EXPECT_DOUBLE_EQ ((double) registry.getNonAutomatableParamValue (id), 0.0) << id;
}
} // namespace
