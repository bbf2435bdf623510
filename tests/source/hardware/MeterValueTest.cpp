#include "BridgeFixture.h"

#include <cmath>

namespace
{
namespace NA = ParamData;
namespace F = Varnel2Frame;

// The publishers on their own, against a real registry, one publication at a time.
class MeterBallistics : public ProductFixture
{
protected:
    static float publish (LvlMeasureParameter& meter, float level)
    {
        meter.setParamValue ((double) level);
        meter.publishNow();
        return meter.getDisplayedLevel();
    }

    // Publications of a steady level after which the displayed level first drops below where it was held.
    static int publicationsHeld (LvlMeasureParameter& meter, float level, int limit)
    {
        const auto held = meter.getDisplayedLevel();
        for (int n = 1; n <= limit; ++n)
            if (publish (meter, level) < held)
                return n - 1;
        return limit;
    }

    void setFallTime (int choice) { registry.setNonAutomatableParamValue (nullptr, NA::peakFallTime, choice); }
    void setFallRate (int choice) { registry.setNonAutomatableParamValue (nullptr, NA::peakFallRate, choice); }
};

TEST_F (MeterBallistics, RisesAtOnceAndFallsGeometricallyOneStepAPublication)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<LvlMeasureParameter> (Varnel2ParamsManager&)> make;
        float oldWeight;
    };
    const Case cases[] {
        { "level", [] (auto& r) { return std::make_unique<LvlMeasureParameter> (r, NA::inputPeakLevelCh1); }, 0.984375f },
        { "K-meter", [] (auto& r) { return std::make_unique<KMeterLevelParameter> (r, NA::windowKMeterAvgCh1); }, 0.92f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto meter = c.make (registry);
        EXPECT_FLOAT_EQ (meter->getDisplayedLevel(), -100.0f);

        EXPECT_FLOAT_EQ (publish (*meter, -12.5f), -12.5f) << "a rise is shown as it is";
        EXPECT_DOUBLE_EQ ((double) registry.getNonAutomatableParamValue (meter->getParamId()), -12.5);

        auto expected = -12.5f;
        const auto newWeight = 1.0f - c.oldWeight;
        for (int n = 0; n < 50; ++n)
        {
            expected = c.oldWeight * expected + newWeight * -60.0f;
            ASSERT_FLOAT_EQ (publish (*meter, -60.0f), expected) << n;
        }
        EXPECT_GT (expected, -60.0f) << "approaches, never overshoots";
        EXPECT_DOUBLE_EQ ((double) registry.getNonAutomatableParamValue (meter->getParamId()), (double) expected);

        // Values arriving faster than publications: one step, with the latest.
        meter->setParamValue (0.0);
        meter->setParamValue (-3.0);
        meter->publishNow();
        EXPECT_FLOAT_EQ (meter->getDisplayedLevel(), -3.0f);

        EXPECT_FLOAT_EQ (publish (*meter, std::numeric_limits<float>::quiet_NaN()), -3.0f) << "a NaN moves nothing";
        EXPECT_FLOAT_EQ (publish (*meter, -6.0f), c.oldWeight * -3.0f + newWeight * -6.0f) << "nor sticks the meter";
    }
}

TEST_F (MeterBallistics, PeakHoldHoldsForTheChosenTimeThenFallsWithTheChosenWeight)
{
    struct Case
    {
        int fallTime, fallRate;
        int heldPublications;
        float oldWeight;
    };
    // 25 ms a publication: 500 ms = 20, 1750 ms = 70; "endless" is tried for 5000 (over two minutes).
    const Case cases[] {
        { 0, 0, 20, 0.997f },
        { 1, 1, 70, 0.991f },
        { 0, 2, 20, 0.97f },
        { 2, 0, 5000, 0.997f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "fall time " << c.fallTime << ", fall rate " << c.fallRate);
        setFallTime (c.fallTime);
        setFallRate (c.fallRate);
        PeakHoldMeasureParameter meter (registry, NA::inputPeakHoldCh1);

        publish (meter, -20.0f);
        publish (meter, -10.0f);
        EXPECT_EQ (publicationsHeld (meter, -40.0f, 5000), c.heldPublications);

        if (c.heldPublications < 5000)
        {
            EXPECT_FLOAT_EQ (meter.getDisplayedLevel(), c.oldWeight * -10.0f + (1.0f - c.oldWeight) * -40.0f);
            EXPECT_FLOAT_EQ (publish (meter, -5.0f), -5.0f) << "a new peak rises at once and holds again";
            EXPECT_EQ (publicationsHeld (meter, -40.0f, 5000), c.heldPublications);
        }
    }
}

TEST_F (MeterBallistics, ShorterHoldTimeEndsAnEndlessHold)
{
    setFallTime (2);
    PeakHoldMeasureParameter meter (registry, NA::outputPeakHoldCh2);
    EXPECT_EQ (meter.getHoldTimeMs(), PeakHoldMeasureParameter::endlessHoldMs);

    publish (meter, -1.0f);
    EXPECT_EQ (publicationsHeld (meter, -30.0f, 1000), 1000);

    setFallTime (0);
    EXPECT_EQ (meter.getHoldTimeMs(), 500);
    EXPECT_EQ (publicationsHeld (meter, -30.0f, 1000), 20);
}

TEST_F (MeterBallistics, HoldTimeAndFallRateIgnoreValuesOutsideTheirChoices)
{
    setFallTime (1);
    setFallRate (2);
    PeakHoldMeasureParameter meter (registry, NA::inputPeakHoldCh2);

    for (const auto& bad : { juce::var (3), juce::var (-1), juce::var (0.5), juce::var ("1"), juce::var() })
    {
        SCOPED_TRACE (bad.toString());
        meter.nonAutomatableParamValueChanged (NA::peakFallTime, bad);
        meter.nonAutomatableParamValueChanged (NA::peakFallRate, bad);
    }
    EXPECT_EQ (meter.getHoldTimeMs(), 1750);

    publish (meter, -10.0f);
    EXPECT_EQ (publicationsHeld (meter, -40.0f, 1000), 70);
    EXPECT_FLOAT_EQ (meter.getDisplayedLevel(), 0.97f * -10.0f + (1.0f - 0.97f) * -40.0f);
}

// The unit's meter fields decoded by the frame layer of a linked plug-in.
class MeterRig : public BridgeFixture
{
public:
    MeterRig (juce::uint8 major, juce::uint8 minor) : BridgeFixture (major, minor) { link(); frames (1); }

    void TestBody() override {}

    using BridgeFixture::registry;

    // One frame whose meters are decoded (the frames after the full push are skipped for controls only).
    void decodeWith (std::initializer_list<std::pair<vn2_sim_frame::Field, int>> fields)
    {
        for (const auto& [field, value] : fields)
            unit.setField (field, value);
        frames (1);
        pumpMessages();
    }

    double na (int id) { return (double) registry.getNonAutomatableParamValue (id); }
};

vn2_sim_frame::Field int16At (int offset) { return { offset, 2 }; }
vn2_sim_frame::Field byteAt (int offset) { return { offset, 1 }; }

TEST (MeterDecoding, ClipperIsDoubledForFirmwareBeforeOneThree)
{
    struct Case
    {
        juce::uint8 major, minor;
        int clip1, clip2;
        double expected;
    };
    const Case cases[] {
        { 1, 2, 255, 255, 2.0 },
        { 1, 3, 255, 255, 1.0 }, // 1.3 in floats lies just below 1.3
        { 1, 3, 51, 102, (double) (102 / 255.0f) },
        { 1, 2, 102, 51, (double) (102 / 255.0f * 2.0f) },
        { 0, 9, 0, 255, 2.0 },
        { 2, 0, 255, 0, 1.0 },
        { 1, 9, 0, 0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "firmware " << (int) c.major << "." << (int) c.minor << ", clip " << c.clip1 << "/" << c.clip2);
        MeterRig rig (c.major, c.minor);
        rig.decodeWith ({ { byteAt (F::clipperCh1Offset), c.clip1 }, { byteAt (F::clipperCh2Offset), c.clip2 } });
        EXPECT_DOUBLE_EQ (rig.na (NA::clipperLevel), c.expected);
    }
}

TEST (MeterDecoding, LevelsCountersAndBandsReachTheirParameters)
{
    MeterRig rig (1, 3);
    std::initializer_list<std::pair<vn2_sim_frame::Field, int>> fields {
        { int16At (F::inputPeakCh1Offset), -123 },
        { int16At (F::outputPeakCh2Offset), 15 },
        { int16At (F::inputRmsCh2Offset), -201 },
        { int16At (F::gainReductionCh1Offset), 40000 }, // unsigned: 4000 dB, not a negative reduction
        { int16At (F::kMeterPeakCh2Offset), -77 },
        { int16At (F::kMeterOverCounterCh1Offset), 65535 },
        { int16At (F::kMeterOverCounterCh2Offset), 32768 },
        { byteAt (F::thirdOctaveOffset), 0xFE },
        { byteAt (F::thirdOctaveOffset + F::numThirdOctaveBands - 1), 0x81 },
    };
    rig.decodeWith (fields);

    EXPECT_DOUBLE_EQ (rig.na (NA::inputPeakLevelCh1), (double) (-123 * 0.1f));
    EXPECT_DOUBLE_EQ (rig.na (NA::inputPeakHoldCh1), (double) (-123 * 0.1f));
    EXPECT_DOUBLE_EQ (rig.na (NA::outputPeakLevelCh2), (double) (15 * 0.1f));
    EXPECT_DOUBLE_EQ (rig.na (NA::outputPeakHoldCh2), (double) (15 * 0.1f));
    EXPECT_DOUBLE_EQ (rig.na (NA::inputRmsLevelCh2), (double) (-201 * 0.1f));
    EXPECT_DOUBLE_EQ (rig.na (NA::gainReductionCh1), (double) (40000 * 0.1f));
    EXPECT_DOUBLE_EQ (rig.na (NA::windowKMeterPeakCh2), (double) (-77 * 0.1f));

    const auto overs1 = rig.registry.getNonAutomatableParamValue (NA::windowKMeterOverCounterCh1);
    EXPECT_TRUE (overs1.isInt() || overs1.isInt64());
    EXPECT_EQ ((juce::int64) overs1, 65535);
    EXPECT_EQ ((juce::int64) rig.registry.getNonAutomatableParamValue (NA::windowKMeterOverCounterCh2), 32768);

    const auto bandsValue = rig.registry.getNonAutomatableParamValue (NA::windowRtaHwMeasure);
    const auto* bands = bandsValue.getBinaryData();
    ASSERT_NE (bands, nullptr);
    ASSERT_EQ (bands->getSize(), (size_t) F::numThirdOctaveBands);
    EXPECT_EQ ((juce::uint8) (*bands)[0], 0xFE);
    EXPECT_EQ ((juce::uint8) (*bands)[F::numThirdOctaveBands - 1], 0x81);
}

TEST (MeterDecoding, WidgetTakesTheHigherChannelAndAClampedCrestFactor)
{
    struct Case
    {
        const char* name;
        bool output;
        int peak1, peak2, rms1, rms2; // tenths of dB
        double rms, crest;
    };
    const Case cases[] {
        { "equal levels", false, -120, -300, -120, -300, -12.0, 1.0 },
        { "6 dB apart", true, -60, -60, -120, -120, -12.0, (double) std::pow (10.0f, 0.3f) },
        { "each the higher channel", false, -200, -60, -120, -300, -12.0, (double) std::pow (10.0f, 0.3f) },
        { "damaged peak", true, 32767, 0, -32768, -32768, -3276.8, 1000.0 },
        { "damaged RMS", false, -32768, -32768, 32767, 0, 3276.7, 0.001 },
    };

    MeterRig rig (1, 3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto peak1 = c.output ? F::outputPeakCh1Offset : F::inputPeakCh1Offset;
        const auto peak2 = c.output ? F::outputPeakCh2Offset : F::inputPeakCh2Offset;
        const auto rms1 = c.output ? F::outputRmsCh1Offset : F::inputRmsCh1Offset;
        const auto rms2 = c.output ? F::outputRmsCh2Offset : F::inputRmsCh2Offset;
        rig.decodeWith ({ { int16At (peak1), c.peak1 }, { int16At (peak2), c.peak2 },
                          { int16At (rms1), c.rms1 }, { int16At (rms2), c.rms2 } });

        const auto crest = rig.na (c.output ? NA::windowMeterWidgetCrestFactorOut : NA::windowMeterWidgetCrestFactorIn);
        EXPECT_NEAR (rig.na (c.output ? NA::windowMeterWidgetRmsOut : NA::windowMeterWidgetRmsIn), c.rms, 1.0e-3);
        EXPECT_TRUE (std::isfinite (crest));
        EXPECT_NEAR (crest, c.crest, c.crest * 1.0e-5);

        // Back to silence on this side for the next case.
        rig.decodeWith ({ { int16At (peak1), 0 }, { int16At (peak2), 0 }, { int16At (rms1), 0 }, { int16At (rms2), 0 } });
    }
}
} // namespace
