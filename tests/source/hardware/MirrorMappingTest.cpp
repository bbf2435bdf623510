#include "BridgeFixture.h"

#include <random>

// The product's tables at work in the link: byte places and unit integers as a simulated unit sees them once the
// bridge has carried values over, and registry values as the bridge hands them over from the unit's frame.
namespace
{
namespace NA = ParamData;

class ProductMirrors : public BridgeFixture
{
protected:
    // Random bytes in every field the unit shares with the plug-in, so that the full push has to write them all.
    void scrambleUnit (unsigned seed)
    {
        std::mt19937 random (seed);
        auto scramble = [&] (vn2_sim_frame::Field field)
        {
            unit.setField (field, (int) (juce::int16) random());
        };
        for (int id = 1; id < Varnel2HidBridge::numAutomatable; ++id)
            scramble (controlField (id));
        for (const auto naId : HidParamTools::mirroredSettingIds)
            scramble (simField (HidParamTools::findSettingMapping (naId)->field));
    }

    // Linked, the full push taken in by the unit and its echo read back: nothing left in flight.
    void linkAndSettle()
    {
        link();
        frames (6);
        pumpMessages();
    }

    // The unit takes a plug-in change in with the next reply; it shows in the frames it sends after.
    void unitTakesReply()
    {
        ASSERT_GT (frames (2), 0) << "a reply went out";
        frames (4);
        pumpMessages();
    }

    // A hand on the unit: the change goes out in the next frame, is decoded on the link and handed over.
    void unitSets (vn2_sim_frame::Field field, int value)
    {
        unit.setField (field, value);
        frames (1);
        pumpMessages();
    }

    juce::uint8 unitByte (int offset) { return unit.getFrame()[(size_t) offset]; }
    int unitInt16 (int offset) { return Varnel2Frame::readInt16 (unit.getFrame().data(), offset); }

    int inFlight()
    {
        int count = 0;
        for (int id = 1; id < Varnel2HidBridge::numAutomatable; ++id)
            count += bridge->getAutomatableMirror (id).getValueInFlight() != HidParameterMirror::noValue;
        for (const auto naId : HidParamTools::mirroredSettingIds)
            count += bridge->findSettingMirror (naId)->getValueInFlight() != HidParameterMirror::noValue;
        return count;
    }
};

const vn2_sim_frame::Field colorFocusBit { 161, 1, 0x20 };
const vn2_sim_frame::Field kMeterScaleCode { 164, 1, 0x03 };
const vn2_sim_frame::Field referenceLevel { 165, 2 };
const vn2_sim_frame::Field releaseSourceBit { 177, 1, 0x04 };
const vn2_sim_frame::Field outputGainTenths { 126, 2 };
} // namespace

TEST_F (ProductMirrors, FullPushCarriesTheRegistryAndThenNothingIsAnswered)
{
    scrambleUnit (1);
    const auto registryBefore = registry.getParamValue (NA::inputGain);
    linkAndSettle();

    EXPECT_EQ (unitByte (161) & 0x04, 0x04) << "LINK IN -> OUT PARAM starts true";
    EXPECT_EQ (unitByte (173) & 0x04, 0x04) << "WINDOW METER SOURCE VU starts at 2";
    EXPECT_EQ (unitByte (171) & 0x06, 0x02) << "PEAK FALL RATE starts at 1";
    EXPECT_EQ (unitInt16 (153), -230) << "WINDOW METER LUFS TARGET";
    EXPECT_EQ (unitInt16 (143), 600) << "RELEASE";
    EXPECT_EQ (unitByte (128), 1) << "1ST COLOR DRIVE CH1 (snapped to 5)";

    // The unit reports the push back: everything is confirmed, nothing reaches the registry.
    EXPECT_EQ (inFlight(), 0);
    EXPECT_EQ (registry.getParamValue (NA::inputGain), registryBefore);

    // With nothing waiting, no frame is answered, now and after every resend deadline.
    const auto applied = unit.getRepliesApplied();
    for (double later : { 0.0, 1000.0, 5000.0 })
    {
        clockMs += later;
        EXPECT_EQ (frames (4), 0) << later;
    }
    EXPECT_EQ (unit.getRepliesApplied(), applied);
}

TEST_F (ProductMirrors, ControlChangeTravelsAsItsUnitInteger)
{
    scrambleUnit (2);
    linkAndSettle();
    const auto engageByte = unitByte (161);

    registry.setParamValue (&control, NA::outputGain, -6.4f);
    registry.setParamValue (&control, NA::engage, 0.0f);
    unitTakesReply();

    EXPECT_EQ (unitInt16 (126), -64);
    EXPECT_EQ (unitByte (161), engageByte & ~0x01) << "only the switch's own bit changes";
    EXPECT_EQ (inFlight(), 0);
}

TEST_F (ProductMirrors, KnobOnTheUnitReachesTheRegistryInsideAGesture)
{
    linkAndSettle();

    unitSets (outputGainTenths, -100);
    EXPECT_FLOAT_EQ (registry.getParamValue (NA::outputGain), -10.0f);
    EXPECT_EQ (registry.getGestureDepth (NA::outputGain), 1);

    // A value outside the control's range is held to it.
    unitSets (outputGainTenths, 500);
    EXPECT_FLOAT_EQ (registry.getParamValue (NA::outputGain), 12.0f);
}

TEST_F (ProductMirrors, SettingsFromTheUnitAreDoublesInsideTheirRange)
{
    linkAndSettle();
    ASSERT_EQ (unitByte (161) & 0x20, 0);

    unitSets (colorFocusBit, 0x20); // COLOR FOCUS turned on at the unit
    EXPECT_EQ (registry.getNonAutomatableParamValue (NA::colorFocus), juce::var (1.0));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (NA::colorFocus).isDouble());

    // K-METER SCALE's fourth code is no scale the plug-in knows: held to K-20.
    unitSets (kMeterScaleCode, 0x03);
    EXPECT_EQ (registry.getNonAutomatableParamValue (NA::windowKMeterScale), juce::var (2.0));

    // A reference level beyond the meters' range is held to it.
    unitSets (referenceLevel, 400);
    EXPECT_EQ (registry.getNonAutomatableParamValue (NA::ppmWindowMeterReferenceLevel), juce::var (30.0));
}

TEST_F (ProductMirrors, ReleaseSourceTwoStaysTwoWhileTheUnitEchoesItsBit)
{
    linkAndSettle();

    registry.setNonAutomatableParamValue (nullptr, NA::releaseSource, 2);
    unitTakesReply();
    EXPECT_EQ (unitByte (177) & 0x04, 0x04);
    EXPECT_EQ (registry.getNonAutomatableParamValue (NA::releaseSource), juce::var (2));
    EXPECT_EQ (bridge->findSettingMirror (NA::releaseSource)->getValueInFlight(), HidParameterMirror::noValue);

    // Changed on the unit: off, then on, which reads as 1.
    unitSets (releaseSourceBit, 0);
    unitSets (releaseSourceBit, 0x04);
    EXPECT_EQ (registry.getNonAutomatableParamValue (NA::releaseSource), juce::var (1.0));
}
