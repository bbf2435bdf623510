#include "NeedleRig.h"

namespace
{
constexpr double tickMs = 1000.0 / 60.0;

// The highest reading of face 0 from frames every periodMs over the signal's first `seconds`.
float highestReading (double rate, double periodMs, const Signal& signal, double seconds)
{
    NeedleRig<VN2_PpmMeterComponent> rig (rate);
    float highest = -200.0f;
    for (const auto& [t, level] : rig.run (seconds, periodMs, signal))
        highest = juce::jmax (highest, level);
    return highest;
}

// Least-squares line through (t, level) pairs: slope and the largest distance from the line.
std::pair<double, double> lineFit (const std::vector<std::pair<double, float>>& points)
{
    double st = 0, sl = 0, stt = 0, stl = 0;
    const auto n = (double) points.size();
    for (const auto& [t, l] : points)
    {
        st += t;
        sl += l;
        stt += t * t;
        stl += t * l;
    }
    const auto slope = (n * stl - st * sl) / (n * stt - st * st);
    const auto offset = (sl - slope * st) / n;
    double worst = 0;
    for (const auto& [t, l] : points)
        worst = std::max (worst, std::abs ((double) l - (offset + slope * t)));
    return { slope, worst };
}
} // namespace

TEST (PpmFace, ToneBurstsReadAsATypeTwoMeter)
{
    for (const auto rate : { 48000.0, 44100.0 })
        for (const auto hz : { 30.0, 60.0, 144.0 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz audio, frames at " + juce::String (hz) + " Hz");
            const auto period = 1000.0 / hz;
            const auto steady = highestReading (rate, period, sine (5000.0), 0.6);
            EXPECT_NEAR (steady, 0.0f, 0.1f) << "a steady sine reads its peak";

            const auto short10 = highestReading (rate, period, burst (sine (5000.0), 0.1, 0.11), 0.4);
            EXPECT_NEAR (short10 - steady, -2.0f, 0.5f);

            const auto long100 = highestReading (rate, period, burst (sine (5000.0), 0.1, 0.2), 0.5);
            EXPECT_NEAR (long100 - steady, 0.0f, 0.5f);
        }
}

TEST (PpmFace, ReturnsTwentyFourDecibelsInTwoPointEightSeconds)
{
    for (const auto rate : { 48000.0, 44100.0 })
        for (const auto hz : { 30.0, 60.0, 144.0 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz audio, frames at " + juce::String (hz) + " Hz");
            NeedleRig<VN2_PpmMeterComponent> rig (rate);
            const auto toneThenSilence = burst (sine (1000.0), 0.0, 1.0);
            rig.run (1.0, 1000.0 / hz, toneThenSilence);
            const auto top = rig.faces[0].levelDb;

            auto fall = rig.run (3.2, 1000.0 / hz, toneThenSilence);
            const auto crossing = std::find_if (fall.begin(), fall.end(), [top] (auto& p) { return p.second <= top - 24.0f; });
            ASSERT_NE (crossing, fall.end());
            EXPECT_NEAR (crossing->first - 1.0, 2.8, 0.3);

            fall.erase (std::remove_if (fall.begin(), fall.end(), [top] (auto& p) { return p.second < top - 24.0f; }), fall.end());
            const auto [slope, worst] = lineFit (fall);
            EXPECT_NEAR (slope, -24.0 / 2.8, 24.0 / 2.8 * 0.1);
            EXPECT_LT (worst, 0.5);
        }
}

TEST (PpmFace, FramesAloneBringTheNeedleDownWhenTheHopsStop)
{
    for (const auto hz : { 30.0, 60.0, 144.0 })
    {
        SCOPED_TRACE (hz);
        NeedleRig<VN2_PpmMeterComponent> rig;
        rig.run (0.5, 1000.0 / hz, sine (1000.0));
        const auto top = rig.faces[0].levelDb;
        const auto stoppedAt = rig.now();

        std::vector<std::pair<double, float>> after;
        const auto period = 1000.0 / hz;
        for (int i = 1; i * period <= 2000.0; ++i)
        {
            const auto t = stoppedAt + i * period / 1000.0;
            rig.silentFrameAt (t);
            after.emplace_back (t - stoppedAt, rig.faces[0].levelDb);
        }

        for (const auto& [t, level] : after)
        {
            const auto expected = top - (float) (24.0 / 2.8 * juce::jmax (0.0, t - 0.1));
            EXPECT_NEAR (level, expected, 0.05f) << "at " << t << " s after the last hop";
        }
    }
}

TEST (PpmFace, StandardLevelsPointAtTheNumerals)
{
    const float levels[] = { -14.0f, -8.0f, -4.0f, 0.0f, 4.0f, 8.0f, 12.0f };
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE (levels[i]);
        NeedleRig<VN2_PpmMeterComponent> rig;
        rig.run (0.6, tickMs, sine (1000.0, levels[i]));
        const auto& mark = VN2_PpmMeterComponent::marks[(size_t) i + 1];
        EXPECT_NEAR (rig.faces[0].getNeedleAngle(), VN2_PpmMeterComponent::dialAngle (mark.drawnDb), 0.002f) << mark.numeral;
    }
}

TEST (PpmFace, ScaleLawAndReferenceOffsets)
{
    struct Case
    {
        const char* name;
        float levelDb, refOffsetDb;
        float expectedAngle;
    };
    const auto a = [] (float drawn) { return VN2_PpmMeterComponent::dialAngle (drawn); };
    const Case cases[] = {
        { "reference 0, 0 dBFS: mark 4", 0.0f, 0.0f, 0.028f },
        { "reference 20, 0 dBFS: left end", 0.0f, -20.0f, -0.785398185f },
        { "reference -10, -10 dBFS: mark 4", -10.0f, 10.0f, a (0.0f) },
        { "reference -10, 0 dBFS: between 6 and 7", 0.0f, 10.0f, a (8.3f) + 0.5f * (a (11.9f) - a (8.3f)) },
        { "below mark 1 at the dial's slope", -15.0f, 0.0f, a (-13.0f) },
        { "left end mark", -16.5f, 0.0f, a (-14.5f) },
        { "beyond the left end", -40.0f, 0.0f, a (-14.5f) },
        { "right end mark", 13.95f, 0.0f, a (13.85f) },
        { "beyond the right end", 30.0f, 0.0f, a (13.85f) },
        { "no value yet", VN2_AnalogMeterInterface::noValueDb, 0.0f, a (-14.5f) },
        { "not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f, a (-14.5f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VN2_PpmMeterComponent face;
        face.levelDb = c.levelDb;
        face.refOffsetDb = c.refOffsetDb;
        face.updateMeter();
        EXPECT_NEAR (face.getNeedleAngle(), c.expectedAngle, 0.0005f);
    }

    // Monotonic over the whole travel.
    float previous = -10.0f;
    for (float db = -20.0f; db <= 16.0f; db += 0.05f)
    {
        const auto angle = VN2_PpmMeterComponent::angleForLevel (db);
        EXPECT_GE (angle, previous);
        previous = angle;
    }
}

TEST (PpmFace, HardwareLevelStaysPut)
{
    VN2_PpmMeterComponent face;
    face.levelDb = -3.0f;
    for (int i = 0; i < 50; ++i)
        face.updateMeter();
    EXPECT_NEAR (face.getNeedleAngle(), VN2_PpmMeterComponent::angleForLevel (-3.0f), 1.0e-6f);
    EXPECT_EQ (face.levelDb, -3.0f);
}

TEST (PpmFace, WindowsWithoutTheChannelReadSilence)
{
    NeedleRig<VN2_PpmMeterComponent> rig;
    rig.run (0.5, tickMs, sine (1000.0));

    VN2_PpmMeterComponent& face = rig.faces[0];
    const auto top = face.levelDb;
    auto window = windowOf ({ 1.0f }, 800);
    for (int i = 0; i < 60; ++i)
    {
        face.setVuLevel (window, 7, 800);
        face.updateMeterWithBalistic (0.0);
    }
    EXPECT_NEAR (face.levelDb, top - 24.0f / 2.8f, 0.05f) << "one second of silence";

    // More samples than the window holds: the window, no more.
    juce::AudioBuffer<float> dc (1, 400);
    for (int i = 0; i < 400; ++i)
        dc.setSample (0, i, 1.0f);
    VN2_PpmMeterComponent asked, exact;
    asked.setVuLevel (dc, 0, 1 << 20);
    exact.setVuLevel (dc, 0, 400);
    asked.updateMeterWithBalistic (0.0);
    exact.updateMeterWithBalistic (0.0);
    EXPECT_EQ (asked.levelDb, exact.levelDb);
    EXPECT_GT (asked.levelDb, -1.0f);
    EXPECT_TRUE (std::isfinite (asked.getNeedleAngle()));
}
