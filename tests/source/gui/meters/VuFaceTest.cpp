/*
 * Runs the same typed tests on two analogue VU faces. They check rise and fall times and
 * overshoot, steady readings at the reference, independence from frame rate, the fall when hops
 * stop, and windows with no channel or non-finite samples. Per-face tests pin each scale law to a
 * table of dB against needle angle in radians. Drawing tests render a face and compare its pixels
 * with geometry rebuilt from that law. SliceFeed drives a face directly in slices of about 1 ms
 * with frames of zero time, while NeedleRig runs frames against time.
 */
#include "NeedleRig.h"

#include <gui/meters/VN2_Vu1MeterComponent.h>
#include <gui/meters/VN2_Vu2MeterComponent.h>

#include <random>

namespace
{
// One frame at 60 Hz is ≈ 16.67 ms.
constexpr double tickMs = 1000.0 / 60.0;
constexpr double twoPi = 2.0 * juce::MathConstants<double>::pi;

double deflectionOf (float db)
{
    // Converts dB to a linear amplitude: −20 dB gives 0.1 and 0 dB gives 1. The ballistic checks
    // work on this linear deflection.
    return std::pow (10.0, (double) db / 20.0);
}

// A face fed directly in slices of about 1 ms, as a page with a fast frame source would: each slice is one hop
// and one frame, and the frame adds no silence (the audio keeps coming).
template <typename Face>
struct SliceFeed
{
    // A slice is rate/1000 samples, rounded: 44, 48 or 96. Setting refOffsetDb = −refDb makes a
    // tone at refDb read 0 VU, because the reading is levelDb + refOffsetDb.
    explicit SliceFeed (double rate, float refDb) : sampleRate (rate), slice ((int) std::lround (rate / 1000.0)), window (1, slice)
    {
        face.setSampleRate (rate);
        face.refOffsetDb = -refDb;
    }

    // The deflections after each slice over `seconds`, the signal taken from the running sample count.
    std::vector<double> play (double seconds, const std::function<float (double)>& signal)
    {
        std::vector<double> out;
        // For example, 2 s at 44100 Hz in 44-sample slices is 2004.5 slices, which rounds to 2005.
        const auto slices = (int) std::lround (seconds * sampleRate / slice);
        for (int k = 0; k < slices; ++k)
        {
            for (int i = 0; i < slice; ++i)
                window.setSample (0, i, signal ((double) (played + i) / sampleRate));
            played += slice;
            face.setVuLevel (window, 0, slice);
            face.updateMeterWithBalistic (0.0);
            // Readings are stored as linear deflection, so the rise and fall checks compare
            // amplitude ratios.
            out.push_back (deflectionOf (face.levelDb));
        }
        return out;
    }

    // This is 1 ms at 48 kHz; 44/44100 ≈ 0.998 ms.
    double secondsPerSlice() const { return slice / sampleRate; }

    const double sampleRate;
    const int slice;
    juce::AudioBuffer<float> window;
    Face face;
    long played = 0;
};

std::function<float (double)> tone (double hz, double peakDb)
{
    const auto amplitude = std::pow (10.0, peakDb / 20.0);
    // The level is a peak in dBFS: 4 dB gives a peak of ≈ 1.585. The tone starts at sin 0.3 rather
    // than at a zero crossing.
    return [=] (double t) { return (float) (amplitude * std::sin (twoPi * hz * t + 0.3)); };
}

const auto silence = [] (double) { return 0.0f; };
} // namespace

template <typename Face>
class VuFace : public ::testing::Test
{
};

using VuFaces = ::testing::Types<VN2_Vu1MeterComponent, VN2_Vu2MeterComponent>;
TYPED_TEST_SUITE (VuFace, VuFaces);

TYPED_TEST (VuFace, RisesAndFallsAsAStandardVolumeIndicator)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto refDb : { 0.0f, 4.0f })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, reference " + juce::String (refDb) + " dBFS");
            SliceFeed<TypeParam> feed (rate, refDb);
            const auto dt = feed.secondsPerSlice();
            const auto on = feed.play (2.0, tone (1000.0, refDb));
            const auto steady = on.back();
            // The steady deflection, converted back to dB and less refDb, must be 0 within 0.05
            // dB.
            EXPECT_NEAR (20.0 * std::log10 (steady) - refDb, 0.0, 0.05) << "the reference level reads 0 VU";

            const auto reach = std::find_if (on.begin(), on.end(), [&] (double d) { return d >= 0.99 * steady; });
            ASSERT_NE (reach, on.end());
            // Index k is the reading after k + 1 slices. Reaching 99 % at index 299 with 1 ms
            // slices is 0.3 s, inside the allowed 0.27 to 0.33 s.
            const auto reachSeconds = (double) (reach - on.begin() + 1) * dt;
            EXPECT_GE (reachSeconds, 0.27);
            EXPECT_LE (reachSeconds, 0.33);
            // The peak over the steady value must show an overshoot of 1.0 % to 1.5 %.
            const auto overshoot = *std::max_element (on.begin(), on.end()) / steady - 1.0;
            EXPECT_GE (overshoot, 0.010);
            EXPECT_LE (overshoot, 0.015);

            const auto off = feed.play (2.0, silence);
            // The same feed continues straight from the tone, so off starts at the switch-off. The
            // fall below 1 % must take no more than 0.33 s.
            const auto below = std::find_if (off.begin(), off.end(), [&] (double d) { return d < 0.01 * steady; });
            ASSERT_NE (below, off.end());
            EXPECT_LE ((double) (below - off.begin() + 1) * dt, 0.33);
            EXPECT_NEAR (feed.face.getNeedleAngle(), TypeParam::angleForLevel (-22.0f), 1.0e-6f) << "rests at the left end";

            // The swing past zero after the switch-off leaves the needle resting at the left end, never wrapping.
            const auto leftEnd = TypeParam::angleForLevel (-22.0f);
            const auto fromBelow = (size_t) (below - off.begin());
            // A fresh feed replays the tone, then plays silence one slice at a time. The needle is
            // checked after each slice once it is past the 1 % point found above.
            SliceFeed<TypeParam> again (rate, refDb);
            again.play (2.0, tone (1000.0, refDb));
            for (size_t k = 0; k < off.size(); ++k)
            {
                // dt seconds rounds to exactly one slice.
                again.play (dt, silence);
                // The comparison is exact: at rest the needle must sit on the left-end angle, not
                // merely near it.
                if (k > fromBelow && again.face.getNeedleAngle() != leftEnd)
                {
                    ADD_FAILURE() << "needle off its rest " << k * dt << " s after the switch-off";
                    break;
                }
            }
        }
}

TYPED_TEST (VuFace, SteadySinesAtTheReferenceLevelReadZeroVu)
{
    struct Case
    {
        double hz;
        float refDb;
        double tolerance;
    };
    // 30 − 20 is a 10 dBFS reference. The 100 Hz and 10 kHz cases get 0.1 dB of tolerance.
    const Case cases[] = { { 1000.0, 0.0f, 0.05 }, { 1000.0, 4.0f, 0.05 }, { 1000.0, -12.0f, 0.05 }, { 1000.0, 30.0f - 20.0f, 0.05 },
                           { 100.0, 0.0f, 0.1 },   { 100.0, 4.0f, 0.1 },   { 10000.0, 0.0f, 0.1 },  { 10000.0, -20.0f, 0.1 } };
    for (const auto rate : { 44100.0, 48000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.hz) + " Hz at " + juce::String (c.refDb) + " dBFS, rate " + juce::String (rate));
            SliceFeed<TypeParam> feed (rate, c.refDb);
            feed.play (2.5, tone (c.hz, c.refDb));
            // levelDb + refOffsetDb is the VU reading.
            EXPECT_NEAR (feed.face.levelDb + feed.face.refOffsetDb, 0.0f, c.tolerance);
            // 0 VU is a breakpoint of the law: a hair either side is the other piece, 0.01 rad apart.
            EXPECT_NEAR (feed.face.getNeedleAngle(), TypeParam::angleForLevel (0.0f), 0.012f);
        }
}

TYPED_TEST (VuFace, ReadingsDoNotDependOnTheFrameRate)
{
    // Programme-like: a tone burst, a louder low tone, then silence.
    const Signal programme = [] (int, double t)
    {
        if (t < 0.3)
            return (float) (0.5 * std::sin (twoPi * 1000.0 * t));
        if (t < 0.9)
            return (float) (0.9 * std::sin (twoPi * 80.0 * t));
        return 0.0f;
    };
    const auto seconds = 1.5;

    // Frames at a steady rate, read every 1/6 s.
    const auto atSixths = [&] (const std::function<double (int)>& frameTime)
    {
        NeedleRig<TypeParam> rig;
        std::vector<float> readings;
        double nextSixth = 1.0 / 6.0;
        for (int i = 1;; ++i)
        {
            auto t = frameTime (i);
            // Every 1/6 s one frame lands on it exactly.
            if (t >= nextSixth - 1.0e-9)
            {
                // A frame that reaches or passes the next sixth is moved back onto it, so every
                // timing reads at the same instants. For example, jittered frames at 0.160 s and
                // 0.175 s become 0.160 s and 1/6 s.
                t = nextSixth;
                nextSixth += 1.0 / 6.0;
            }
            if (t > seconds + 1.0e-9)
                break;
            rig.frameAt (t, programme);
            // This is true when t·6 is within 1e−9 of an integer, that is, when this frame sits on
            // a sixth.
            if (std::abs (std::fmod (t * 6.0 + 0.5, 1.0) - 0.5) < 1.0e-9)
                readings.push_back (rig.faces[0].levelDb);
        }
        return readings;
    };

    const auto reference = atSixths ([] (int i) { return i / 60.0; });
    // Sixths from 1/6 s to 9/6 = 1.5 s give nine readings.
    ASSERT_EQ (reference.size(), 9u);

    std::mt19937 random (7);
    std::uniform_real_distribution<double> jitter (4.0, 30.0);
    // jitteredTime is captured by reference, so each call adds a step of 4 to 30 ms to the running
    // time.
    double jitteredTime = 0.0;
    std::vector<std::pair<const char*, std::function<double (int)>>> timings {
        { "30 Hz", [] (int i) { return i / 30.0; } },
        { "144 Hz", [] (int i) { return i / 144.0; } },
        { "jittered", [&] (int) { return jitteredTime += jitter (random) / 1000.0; } },
    };
    for (auto& [name, timing] : timings)
    {
        SCOPED_TRACE (name);
        const auto readings = atSixths (timing);
        ASSERT_EQ (readings.size(), reference.size());
        // Reference readings at or below −60 dB are not compared.
        for (size_t k = 0; k < readings.size(); ++k)
            if (reference[k] > -60.0f)
            {
                EXPECT_NEAR (readings[k], reference[k], 0.01f) << "at " << (double) (k + 1) / 6.0 << " s";
            }
    }
}

TYPED_TEST (VuFace, WhenTheHopsStopTheNeedleFallsAsAfterASwitchOff)
{
    NeedleRig<TypeParam> stopped, switchedOff;
    // Both rigs get the same tone for 1 s. After that, switchedOff keeps getting audio frames,
    // while stopped gets frames that carry no audio at all.
    const auto toneThenSilence = burst (sine (1000.0), 0.0, 1.0);
    stopped.run (1.0, tickMs, sine (1000.0));
    switchedOff.run (1.0, tickMs, toneThenSilence);
    // The reference deflection, taken at the moment the hops stop.
    const auto steady = deflectionOf (stopped.faces[0].levelDb);

    std::vector<double> fallen;
    for (int i = 1; i <= 60; ++i)
    {
        switchedOff.frameAt (1.0 + i / 60.0, toneThenSilence);
        fallen.push_back (deflectionOf (switchedOff.faces[0].levelDb));
    }
    for (int i = 1; i <= 66; ++i)
    {
        stopped.silentFrameAt (1.0 + i / 60.0);
        const auto shown = deflectionOf (stopped.faces[0].levelDb);
        // Six frames of grace (100 ms), then the switched-off fall, six frames late. The up-sampling filters hold
        // the switched-off tone's last half millisecond a little longer, a few thousandths on the steep part.
        const auto expected = i <= 6 ? steady : fallen[(size_t) (i - 7)];
        // Both are compared as fractions of steady, within 0.004.
        EXPECT_NEAR (shown / steady, expected / steady, 4.0e-3) << i << " frames after the last hop";
    }
}

TYPED_TEST (VuFace, WindowsWithoutTheChannelAndBrokenLevels)
{
    TypeParam face;
    face.setSampleRate (48000.0);
    auto window = windowOf ({ 1.0f, -1.0f, 1.0f }, 800);
    for (int i = 0; i < 60; ++i)
    {
        // Channel 5 is read for 60 frames of 800 samples, and the needle must stay at rest at the
        // −22 dB end.
        face.setVuLevel (window, 5, 800);
        face.updateMeterWithBalistic (tickMs);
    }
    EXPECT_NEAR (face.getNeedleAngle(), TypeParam::angleForLevel (-22.0f), 1.0e-6f);

    juce::AudioBuffer<float> nan (1, 800);
    for (int i = 0; i < 800; ++i)
        nan.setSample (0, i, i % 2 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity());
    face.setVuLevel (nan, 0, 800);
    face.updateMeterWithBalistic (tickMs);
    EXPECT_TRUE (std::isfinite (face.levelDb));
    EXPECT_NEAR (face.getNeedleAngle(), TypeParam::angleForLevel (-22.0f), 1.0e-6f);

    // A NaN level is set directly; updateMeter replaces it with noValueDb.
    face.levelDb = std::numeric_limits<float>::quiet_NaN();
    face.updateMeter();
    EXPECT_EQ (face.levelDb, VN2_AnalogMeterInterface::noValueDb);
    EXPECT_NEAR (face.getNeedleAngle(), TypeParam::angleForLevel (-22.0f), 1.0e-6f);
}

namespace
{
struct LawPoint
{
    float db;
    float angle;
};

// Checks one face's law. Each table level must set the needle to its angle within 1e−5 rad. The
// same level 4 dB higher, with refOffsetDb = −4, must read the same. Levels below −22 dB, and
// noValueDb, must sit exactly on the left-end angle.
template <typename Face>
void checkLaw (const std::vector<LawPoint>& table)
{
    for (const auto& [db, angle] : table)
    {
        SCOPED_TRACE (db);
        Face face;
        face.levelDb = db;
        face.updateMeter();
        EXPECT_NEAR (face.getNeedleAngle(), angle, 1.0e-5f);

        // The offset shifts the reading only.
        Face shifted;
        shifted.levelDb = db + 4.0f;
        shifted.refOffsetDb = -4.0f;
        shifted.updateMeter();
        EXPECT_NEAR (shifted.getNeedleAngle(), angle, 2.0e-5f);
    }

    const auto leftEnd = Face::angleForLevel (-22.0f);
    for (const auto db : { -22.5f, -40.0f, VN2_AnalogMeterInterface::noValueDb })
    {
        Face face;
        face.levelDb = db;
        face.updateMeter();
        EXPECT_EQ (face.getNeedleAngle(), leftEnd) << db;
    }
}
} // namespace

TEST (Vu1Face, ScaleLaw)
{
    // 0 dB at 6.576 rad is ≈ 0.293 rad clockwise of straight up. 3.2, 3.5 and 20 dB share 7.11053,
    // so the needle stops at 3.2 dB.
    checkLaw<VN2_Vu1MeterComponent> ({ { -22.0f, 5.52528f },
                                       { -20.0f, 5.54477f },
                                       { -10.0f, 5.73722f },
                                       { -7.0f, 5.89572f },
                                       { -5.0f, 6.03625f },
                                       { -3.0f, 6.21315f },
                                       { -1.0f, 6.43587f },
                                       { 0.0f, 6.57600f },
                                       { 1.0f, 6.72242f },
                                       { 3.0f, 7.07104f },
                                       { 3.2f, 7.11053f },
                                       { 3.5f, 7.11053f },
                                       { 20.0f, 7.11053f } });

    // Just below the breakpoints the lower pieces hold.
    EXPECT_NEAR (VN2_Vu1MeterComponent::angleForLevel (-10.0001f), 5.7497f, 1.0e-4f);
    // Just below 0 dB the angle is 6.568, against 6.576 at 0 dB: a step of 0.008 rad.
    EXPECT_NEAR (VN2_Vu1MeterComponent::angleForLevel (-0.0001f), 6.568f, 1.0e-4f);
}

namespace
{
int brightness (juce::Colour c)
{
    // The mean of red, green and blue on 0 to 255; alpha is ignored.
    return ((int) c.getRed() + (int) c.getGreen() + (int) c.getBlue()) / 3;
}

juce::Point<float> alongNeedle (juce::Point<float> pivot, float angle, float radius, float aside = 0.0f)
{
    // Angle 0 (or 2π) points straight up from the pivot, and angles grow clockwise. aside moves
    // perpendicular to the needle; positive is rightward when the needle points up.
    return pivot + juce::Point<float> (radius * std::sin (angle) + aside * std::cos (angle),
                                       -radius * std::cos (angle) + aside * std::sin (angle));
}

// Where a needle of the given colour crosses the circle of `radius` about the pivot, near `angle`: the centroid
// of the matching pixels across it.
juce::Point<float> needleCrossing (const qf_test::Rendering& picture, juce::Point<float> pivot, float angle, float radius,
                                   const std::function<float (juce::Colour)>& weight)
{
    // Samples ±12 px across the needle in steps of 0.25 px and returns the weight-averaged offset.
    // With no weight at all the offset is 100 px, well off the needle.
    double sum = 0.0, along = 0.0;
    for (float aside = -12.0f; aside <= 12.0f; aside += 0.25f)
    {
        const auto w = weight (picture.at (alongNeedle (pivot, angle, radius, aside)));
        sum += w;
        along += w * aside;
    }
    return alongNeedle (pivot, angle, radius, sum > 0.0 ? (float) (along / sum) : 100.0f);
}

// The needle's angle as two of its pixels show it.
float measuredAngle (const qf_test::Rendering& picture, juce::Point<float> pivot, float angle, float r1, float r2,
                     const std::function<float (juce::Colour)>& weight)
{
    const auto a = needleCrossing (picture, pivot, angle, r1, weight), b = needleCrossing (picture, pivot, angle, r2, weight);
    // The same direction as `angle`, whichever turn it is written in.
    const auto measured = std::atan2 (b.x - a.x, a.y - b.y);
    // remainder brings the difference into [−π, π], so a reading of 0.293 matches an expected
    // 6.576 (= 0.293 + 2π).
    return angle + std::remainder (measured - angle, juce::MathConstants<float>::twoPi);
}

// Darker pixels weigh more, up to 200 for black, and fully transparent pixels weigh nothing.
const auto darkness = [] (juce::Colour c) { return c.getAlpha() > 0 ? juce::jmax (0.0f, 200.0f - (float) brightness (c)) : 0.0f; };
} // namespace

TEST (Vu1Drawing, NeedleStandsAtItsAngle)
{
    for (const auto scale : { 1.0f, 2.0f })
        for (const auto vu : { 0.0f, -10.0f })
        {
            SCOPED_TRACE (juce::String (vu) + " VU at " + juce::String (scale) + "x");
            VN2_Vu1MeterComponent face;
            face.setSize (380, 228);
            // Without prepareMeterFace the window stays transparent, and there would be no white
            // beside the needle.
            face.prepareMeterFace();
            face.levelDb = vu;
            face.updateMeter();
            const auto picture = qf_test::render (face, scale);
            const auto angle = face.getNeedleAngle();
            // The angle is measured between radii of 118 and 160 px and must be within 0.006 rad.
            EXPECT_NEAR (measuredAngle (picture, face.getPivot(), angle, 118.0f, 160.0f, darkness), angle, 0.006f);
            EXPECT_GT (brightness (picture.at (alongNeedle (face.getPivot(), angle, 140.0f, 8.0f))), 200) << "white beside it";
        }
}

TEST (Vu1Drawing, MaskAndWindowBeforeAndAfterTheRender)
{
    VN2_Vu1MeterComponent face;
    face.setSize (380, 228);
    {
        // The face is not yet prepared. The corners, the right and left edges and the bottom
        // centre must still be masked black.
        const auto picture = qf_test::render (face);
        for (const auto& p : { juce::Point<float> (3, 3), { 376, 100 }, { 190, 225 }, { 5, 114 } })
            EXPECT_TRUE (colourNear (picture.at (p), juce::Colours::black)) << p.toString();
        EXPECT_EQ (picture.at (300, 120).getAlpha(), 0) << "nothing in the window but the needle";
        // At 37.5 px up from the bottom centre the picture is transparent, while 34.5 px up is the
        // dome's black.
        EXPECT_EQ (picture.at (190.5f, 228.0f - 37.5f).getAlpha(), 0) << "above the dome";
        EXPECT_TRUE (colourNear (picture.at (190.5f, 228.0f - 34.5f), juce::Colours::black)) << "the dome";
    }

    // A snapshot asked for before any render shows the same.
    face.useFaceSnapshot (true);
    EXPECT_EQ (qf_test::render (face).at (300, 120).getAlpha(), 0);
    face.useFaceSnapshot (false);

    face.prepareMeterFace();
    const auto picture = qf_test::render (face);
    for (const auto& p : { juce::Point<float> (3, 3), { 376, 100 }, { 190, 225 } })
        EXPECT_TRUE (colourNear (picture.at (p), juce::Colours::black)) << p.toString();
    EXPECT_GT (brightness (picture.at (300, 120)), 200);
    // The hub path covers the point 60 px above the bottom centre but not the one 96 px above it.
    EXPECT_TRUE (face.getHubPath().contains (190.0f, 228.0f - 60.0f));
    EXPECT_FALSE (face.getHubPath().contains (190.0f, 228.0f - 96.0f));
}

TEST (Vu1Drawing, ShortMarksCarryNoLabel)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        VN2_Vu1MeterComponent face;
        face.setSize (380, 228);
        face.prepareMeterFace();
        // −40 dB rests the needle at the left end, away from the marks being sampled.
        face.levelDb = -40.0f;
        face.updateMeter();
        const auto picture = qf_test::render (face, scale);
        const auto pivot = face.getPivot();
        // H is the face height used in the mark geometry below.
        const auto H = 228.0f, s = 1.0f;
        const auto startAngle = VN2_Vu1MeterComponent::lawAngle (-20.0f), range = VN2_Vu1MeterComponent::lawAngle (3.0f) - startAngle;

        struct Row
        {
            float db;
            bool isLong;
        };
        for (const auto& [db, isLong] : { Row { -7.0f, true }, { -6.0f, false }, { -5.0f, true }, { -4.0f, false }, { -3.0f, true },
                                          { -0.5f, false }, { 0.5f, false }, { 1.0f, true } })
        {
            SCOPED_TRACE (db);
            const auto a = VN2_Vu1MeterComponent::lawAngle (db);
            // p runs from −1 at −20 dB to +1 at +3 dB. Toward either end, a mark's outer end
            // therefore sits up to 2.5 px closer to the pivot.
            const auto p = 2.0f * (a - startAngle) / range - 1.0f;
            // The outer end of a short mark, in component pixels, as a distance from the pivot.
            const auto shortEnd = pivot.y - (0.195f * H + 5.0f * s + 2.5f * s * p * p);
            // A long mark reaches 0.015·H ≈ 3.4 px further out than a short one.
            const auto longEnd = pivot.y - (0.18f * H + 5.0f * s + 2.5f * s * p * p);
            // This point is midway between the two outer ends, so ink there means a long mark.
            const auto between = alongNeedle (pivot, a, 0.5f * (shortEnd + longEnd));
            if (isLong)
                EXPECT_LT (brightness (picture.at (between)), 150) << "a long mark reaches past a short one";
            else
            {
                EXPECT_GT (brightness (picture.at (between)), 200) << "short";
                // Outward of a short mark, where a label would sit, the dial is blank.
                for (auto r = longEnd + 3.0f; r < longEnd + 14.0f; r += 1.0f)
                    EXPECT_GT (brightness (picture.at (alongNeedle (pivot, a, r))), 200) << r;
            }
        }
    }
}

TEST (Vu2Face, ScaleLaw)
{
    // The law stops at 3.2 dB: 12 dB reads the same 7.15072 rad.
    checkLaw<VN2_Vu2MeterComponent> ({ { -22.0f, 5.48451f },
                                       { -20.0f, 5.49940f },
                                       { -10.0f, 5.65643f },
                                       { -7.0f, 5.80059f },
                                       { -5.0f, 5.93041f },
                                       { -3.0f, 6.13221f },
                                       { -1.0f, 6.38627f },
                                       { 0.0f, 6.53200f },
                                       { 1.0f, 6.70148f },
                                       { 2.0f, 6.89165f },
                                       { 3.0f, 7.10501f },
                                       { 3.2f, 7.15072f },
                                       { 12.0f, 7.15072f } });

    // Crossing 0 VU upward steps the needle back a little.
    EXPECT_NEAR (VN2_Vu2MeterComponent::angleForLevel (-0.0001f), 6.537f, 1.0e-4f);
}

namespace
{
// Red minus green minus 120, floored at 0: pure red scores 135, and any grey or white scores 0.
const auto redness = [] (juce::Colour c) { return juce::jmax (0.0f, (float) c.getRed() - (float) c.getGreen() - 120.0f); };

// Vu2 dial geometry in doubled image units. S and Hf are twice the face's scale and height, and an
// image y halves back to component pixels.
struct Vu2Geometry
{
    float S, Hf;
    juce::Point<float> pivot;

    explicit Vu2Geometry (const VN2_Vu2MeterComponent& face)
        : S (2.0f * face.getScale()), Hf (2.0f * (float) face.getHeight()), pivot (face.getPivot())
    {
    }

    // The same −1 to +1 span coordinate as p in the Vu1 test, running from −20 dB to +3 dB.
    static float q (float db)
    {
        const auto start = VN2_Vu2MeterComponent::lawAngle (-20.0f), range = VN2_Vu2MeterComponent::lawAngle (3.0f) - start;
        return 2.0f * (VN2_Vu2MeterComponent::lawAngle (db) - start) / range - 1.0f;
    }

    // A point on the upright centre line at image height y, turned to the level's angle, in component pixels.
    juce::Point<float> at (float db, float imageY) const
    {
        // The image y is halved to component pixels, then used as a radius from the pivot: radius
        // = pivot.y − y/2.
        return alongNeedle (pivot, VN2_Vu2MeterComponent::lawAngle (db), pivot.y - 0.5f * imageY);
    }

    // Gives a dot's centre in image y. At mid-scale it sits 23.4·S lower than at the ends, ≈ 43
    // image px with S ≈ 1.839.
    float dotCentre (float db) const { return 0.2331f * Hf + 23.4f * S * (1.0f - q (db) * q (db)) + 3.5f * S; }
};
} // namespace

TEST (Vu2Drawing, RedNeedleAtItsAngleAndHiddenUnderTheBezel)
{
    for (const auto scale : { 1.0f, 2.0f })
        for (const auto vu : { 0.0f, -10.0f, -40.0f, 9.0f })
        {
            SCOPED_TRACE (juce::String (vu) + " VU at " + juce::String (scale) + "x");
            VN2_Vu2MeterComponent face;
            face.setSize (380, 210);
            face.prepareMeterFace();
            face.levelDb = vu;
            face.updateMeter();
            const auto picture = qf_test::render (face, scale);
            const auto angle = face.getNeedleAngle();
            const auto pivot = face.getPivot();
            // Only levels within ±10 are measured, so −40 is skipped.
            if (std::abs (vu) <= 10.0f)
            {
                EXPECT_NEAR (measuredAngle (picture, pivot, angle, 130.0f, 160.0f, redness), angle, 0.006f);
            }
            // The point 120 px out along the needle must be red.
            EXPECT_GT (redness (picture.at (alongNeedle (pivot, angle, 120.0f))), 60.0f) << "red on the dial";

            VN2_Vu2MeterComponent other;
            other.setSize (380, 210);
            other.prepareMeterFace();
            // A second face with its needle far away: at −40 when this one is above −5, otherwise
            // at 9.
            other.levelDb = vu > -5.0f ? -40.0f : 9.0f;
            other.updateMeter();
            const auto without = qf_test::render (other, scale);
            // This is where the needle's line crosses y = 207.5, 2.5 px above the bottom edge.
            // Matching the other face there within 1 shows that the bezel covers the needle.
            const auto inBezel = alongNeedle (pivot, angle, (pivot.y - (210.0f - 2.5f)) / std::cos (angle));
            EXPECT_TRUE (colourNear (picture.at (inBezel), without.at (inBezel), 1)) << "under the bezel";
        }
}

TEST (Vu2Drawing, MarksDotsAndLabels)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        VN2_Vu2MeterComponent face;
        face.setSize (380, 210);
        // The scale is 80/87 outside a meters window; S is twice that, ≈ 1.839.
        EXPECT_FLOAT_EQ (face.getScale(), 80.0f / 87.0f) << "outside a meters window";
        face.prepareMeterFace();
        face.levelDb = -40.0f;
        face.updateMeter();
        const auto picture = qf_test::render (face, scale);
        const Vu2Geometry geo (face);

        // The -6 tick is short: between the long and the short outer ends only its neighbours have ink.
        for (const auto db : { -7.0f, -6.0f, -5.0f, -4.0f })
        {
            // The outer end of a long tick, in image y. 0.012·Hf further in, ≈ 5 image px at
            // height 210, lies between the long and short ends.
            const auto longTop = 0.13f * geo.Hf + 3.0f * geo.S + 23.0f * geo.S * (1.0f - Vu2Geometry::q (db) * Vu2Geometry::q (db));
            const auto between = geo.at (db, longTop + 0.012f * geo.Hf);
            if (db == -6.0f)
                EXPECT_GT (brightness (picture.at (between)), 120) << "short";
            else
                EXPECT_LT (brightness (picture.at (between)), 60) << db;
        }

        // The 0 VU tick and the 0 VU dot are dark; the +0.5 dot is the first red one.
        EXPECT_LT (brightness (picture.at (geo.at (0.0f, geo.dotCentre (0.0f)))), 60);
        EXPECT_GT (redness (picture.at (geo.at (0.5f, geo.dotCentre (0.5f)))), 40.0f);
        EXPECT_EQ (redness (picture.at (geo.at (-0.9f, geo.dotCentre (-0.9f)))), 0.0f);
        const auto flat0 = 1.0f - Vu2Geometry::q (0.0f) * Vu2Geometry::q (0.0f);
        // The midpoint of the 0 tick in image y, between its outer end and an inner end at
        // 0.21525·Hf + 25·S·flat0.
        const auto zeroTickMiddle = 0.5f * (0.13f * geo.Hf + 3.0f * geo.S + 23.0f * geo.S * flat0 + 0.21525f * geo.Hf + 25.0f * geo.S * flat0);
        EXPECT_LT (brightness (picture.at (geo.at (0.0f, zeroTickMiddle))), 60);
        EXPECT_EQ (redness (picture.at (geo.at (0.0f, zeroTickMiddle))), 0.0f);
    }
}

TEST (Vu2Drawing, LabelsKeepTheirPlacesInAnotherProportion)
{
    for (const auto height : { 210, 260 })
    {
        SCOPED_TRACE (height);
        VN2_Vu2MeterComponent face;
        face.setSize (380, height);
        face.prepareMeterFace();
        const auto picture = qf_test::render (face);
        // Label boxes are in dial units. Each is scaled by S, rounded to whole image pixels, then
        // halved back to component pixels.
        const auto S = 2.0f * face.getScale();
        for (const auto& label : VN2_Vu2MeterComponent::labels)
        {
            SCOPED_TRACE (label.text);
            const juce::Rectangle<float> box (juce::roundToInt (label.x * S) / 2.0f, juce::roundToInt (label.y * S) / 2.0f,
                                              juce::roundToInt (label.w * S) / 2.0f, juce::roundToInt (label.h * S) / 2.0f);
            // Red labels count pixels with redness above 40; the others count pixels darker than
            // 60.
            int ink = 0;
            for (auto y = box.getY(); y < box.getBottom(); y += 1.0f)
                for (auto x = box.getX(); x < box.getRight(); x += 1.0f)
                    ink += label.red ? (redness (picture.at (x + 0.5f, y + 0.5f)) > 40.0f) : (brightness (picture.at (x + 0.5f, y + 0.5f)) < 60);
            EXPECT_GT (ink, 10) << "the numeral sits in its box";
        }
    }
}

TEST (Vu2Drawing, SnapshotBeforeTheFirstRenderShowsOnlyTheNeedle)
{
    VN2_Vu2MeterComponent face;
    face.setSize (380, 210);
    // The snapshot is asked for before any prepareMeterFace.
    face.useFaceSnapshot (true);
    face.levelDb = 0.0f;
    face.updateMeter();
    const auto picture = qf_test::render (face);
    EXPECT_EQ (picture.at (3, 3).getAlpha(), 0) << "no bezel";
    EXPECT_EQ (picture.at (60, 100).getAlpha(), 0) << "no dial";
    EXPECT_TRUE (colourNear (picture.at (alongNeedle (face.getPivot(), face.getNeedleAngle(), 120.0f)), juce::Colours::red));

    // Rendered, then snapshotted: the bezel comes back, stretched with the face.
    face.useFaceSnapshot (false);
    // prepareMeterFace runs with the snapshot off, then the snapshot is turned on and the face
    // doubled in size.
    face.prepareMeterFace();
    face.useFaceSnapshot (true);
    face.setSize (760, 420);
    const auto stretched = qf_test::render (face);
    // At x = 4, halfway down the doubled face, the bezel must be opaque and dark.
    EXPECT_GT (stretched.at (4, 210).getAlpha(), 200) << "the bezel, doubled";
    EXPECT_LT (brightness (stretched.at (4, 210)), 60);
}
