/*
 * Tests the harmonic colour picture: the bell formulas behind each harmonic, the curve built from
 * fifty bells, how the frequency value picks a base frequency, the gradient stops that mark the
 * harmonics, which parameter ids cause a recompute, and how the picture paints. Most tests build a
 * picture through PictureRig, drive the three channel 1 parameters of its generator, and then read
 * the picture's public lists or render it. The expected curve is rebuilt here from the bell
 * formula, so a change to the gain falloff, Q or harmonic spacing fails the curve test as well as
 * the bell test.
 */
#include <GuiTestKit.h>

#include <core/PluginInstance.h>
#include <gui/look/Palettes.h>
#include <gui/pages/VN2_ColourVisualisation.h>

#include <complex>

namespace
{
using Picture = VN2_ColourVisualisation;
using namespace ParamData;

// A picture the way the colour page sets one up: columns first, then the range and the size.
struct PictureRig
{
    // The 153 default columns match what the spectrum feed gives the pictures at scale 1, 150
    // requested plus 3, and the 40 Hz to 20 kHz range matches the defaults of position() below.
    explicit PictureRig (Picture::ColorType type, int columns = 153, int w = 300, int h = 125)
        : picture (type, registry)
    {
        picture.columns.resize ((size_t) columns);
        picture.harmonicCurve.resize ((size_t) columns);
        picture.setFrequencyRange (40.0f, 20000.0f);
        picture.setSize (w, h);
    }

    // drive, freq index, mix on the channel 1 ids of the picture's generator.
    void set (float drive, float freqIndex, float mix)
    {
        // Odd pictures listen to the first colour generator's ids and even pictures to the
        // second's; a picture fed the other generator's ids would show a different curve.
        const bool odd = picture.type == Picture::oddHarmonics;
        picture.paramValueChanged (odd ? firstColorDriveCh1 : secondColorDriveCh1, drive);
        picture.paramValueChanged (odd ? firstColorFreqCh1 : secondColorFreqCh1, freqIndex);
        picture.paramValueChanged (odd ? firstColorMixCh1 : secondColorMixCh1, mix);
    }

    // Columns rising to a flat top at the given y, as the page writes them.
    void flatSpectrum (float topY)
    {
        // Each column runs from the bottom edge up to topY, so a smaller topY draws a taller
        // column.
        const auto n = picture.columns.size();
        for (size_t i = 0; i < n; ++i)
        {
            // Column n-3 lands on the right edge: with 153 columns and a width of 300, column 150
            // is at x 300 and the last two lie beyond it.
            const auto x = (float) i * (float) picture.getWidth() / (float) (n - 3);
            picture.columns[i] = { x, (float) picture.getHeight(), x, topY };
        }
    }

    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    Picture picture;
};

// Fraction of the way along the log axis, e.g. 125 Hz gives log10(3.125) / log10(500) = 0.4949 /
// 2.6990, about 0.183.
double position (double f, double low = 40.0, double high = 20000.0)
{
    return std::log10 (f / low) / std::log10 (high / low);
}

// Alpha of the n-th harmonic stop after the first two: fade(2) = 0.98^6 * 255 = 225.9, so 226, and
// fade(3) = 0.97^6 * 255 = 212.4, so 212.
int fade (int n)
{
    return (int) std::lround (std::pow (1.0 - n / 100.0, 6.0) * 255.0);
}
} // namespace

TEST (ColourVisualisation, BellsFallWithTheirOrderAndNarrow)
{
    // Gain falls by a factor of ten every 12.6 orders: order 1 gives 13 * 10^(-1/12.6) = 13 *
    // 0.833 = 10.83 dB, order 10 gives 13 * 0.161 = 2.09 dB.
    EXPECT_NEAR (Picture::bellGainDb (13.0f, 1), 10.83f, 0.005f);
    EXPECT_NEAR (Picture::bellGainDb (13.0f, 10), 2.09f, 0.005f);
    EXPECT_NEAR (Picture::bellGainDb (13.0f, 50), 0.0014f, 0.00005f);
    // Q is 2.3 * (order + 1), so the bells narrow as the order rises: 4.6 at order 1 and 117.3 at
    // order 50.
    EXPECT_NEAR (Picture::bellQ (1), 4.6f, 1.0e-5f);
    EXPECT_NEAR (Picture::bellQ (50), 117.3f, 1.0e-4f);
    // Bell e sits on harmonic 2e + 1 for odd pictures and on 2e for even ones.
    EXPECT_EQ (Picture::harmonicOfBell (Picture::oddHarmonics, 1), 3);
    EXPECT_EQ (Picture::harmonicOfBell (Picture::evenHarmonics, 1), 2);
    EXPECT_EQ (Picture::harmonicOfBell (Picture::oddHarmonics, 50), 101);
    EXPECT_EQ (Picture::harmonicOfBell (Picture::evenHarmonics, 50), 100);

    // At DRIVE and MIX 100 each bell peaks at its harmonic with its own gain and is flat far from it.
    for (const auto& [order, db] : { std::pair { 1, 10.83f }, std::pair { 10, 2.09f }, std::pair { 50, 0.0014f } })
    {
        // At the centre the bell's magnitude is a squared, so a = 10^(dB/40) makes 20 * log10 of
        // the peak equal the full dB. w0 is the third harmonic of 125 Hz, 375 Hz in rad/s, and w0
        // / 50 must give almost exactly 1.
        const float a = std::pow (10.0f, Picture::bellGainDb (13.0f, order) / 40.0f);
        const float w0 = juce::MathConstants<float>::twoPi * 3.0f * 125.0f;
        EXPECT_NEAR (20.0f * std::log10 (Picture::bellMagnitude (w0, a, Picture::bellQ (order), w0)), db, 0.005f) << order;
        EXPECT_NEAR (Picture::bellMagnitude (w0, a, Picture::bellQ (order), w0 / 50.0f), 1.0f, 1.0e-3f) << order;
    }
}

TEST (ColourVisualisation, CurveIsTheProductOfFiftyAnalogBells)
{
    struct Case
    {
        Picture::ColorType type;
        float freqIndex, drive, mix;
    };

    for (const auto& c : { Case { Picture::oddHarmonics, 8, 100, 100 }, Case { Picture::evenHarmonics, 8, 100, 100 },
                           Case { Picture::oddHarmonics, 18, 55, 80 }, Case { Picture::evenHarmonics, 0, 100, 35 } })
    {
        SCOPED_TRACE (juce::String (c.type) + " " + juce::String (c.freqIndex));
        PictureRig rig (c.type);
        rig.set (c.drive, c.freqIndex, c.mix);

        const auto& p = rig.picture;
        ASSERT_EQ (p.harmonicCurve.size(), 153u);
        ASSERT_EQ (p.sampleOmegas.size(), 153u);
        EXPECT_NEAR (p.sampleOmegas.front(), 2.0 * juce::MathConstants<double>::pi * 40.0, 1.0e-3);
        EXPECT_NEAR (p.sampleOmegas.back(), 2.0 * juce::MathConstants<double>::pi * 20000.0, 0.5);

        // Drive and mix scale the 13 dB top gain together, e.g. drive 55 and mix 80 give 13 * 0.55
        // * 0.8 = 5.72 dB before each order's falloff.
        const double g = 13.0 * c.drive / 100.0 * c.mix / 100.0;
        const double f0 = p.baseFrequency;

        for (size_t i = 0; i < p.harmonicCurve.size(); ++i)
        {
            const std::complex<double> s (0.0, (double) p.sampleOmegas[i]);
            double product = 1.0;

            for (int e = 1; e <= 50; ++e)
            {
                const double a = std::pow (10.0, g * std::pow (10.0, -e / 12.6) / 40.0);
                // The centre is harmonic 2e + 1 (odd) or 2e (even) of the picture's baseFrequency,
                // so the curve moves with the frequency value.
                const double w0 = 2.0 * juce::MathConstants<double>::pi * (2 * e + (c.type == Picture::oddHarmonics ? 1 : 0)) * f0;
                const double q = 2.3 * (e + 1);
                product *= std::abs ((s * s + s * w0 * a / q + w0 * w0) / (s * s + s * w0 / (a * q) + w0 * w0));
            }

            // harmonicCurve keeps the product minus one, so 0 means the spectrum is left
            // unchanged; the tolerance is relative because the product can be far above 1.
            ASSERT_NEAR (p.harmonicCurve[i] + 1.0, product, 1.0e-4 * product) << i;
        }
    }
}

// With drive or mix at 0 the gain is 0 dB, a is 1, numerator and denominator of every bell match,
// and the curve must be exactly 0.
TEST (ColourVisualisation, DriveOrMixAtZeroLeavesTheSpectrumAlone)
{
    for (const auto& [drive, mix] : { std::pair { 0.0f, 100.0f }, std::pair { 100.0f, 0.0f } })
    {
        PictureRig rig (Picture::oddHarmonics);
        rig.set (drive, 8, mix);

        for (auto v : rig.picture.harmonicCurve)
            ASSERT_EQ (v, 0.0f);
    }
}

TEST (ColourVisualisation, FrequencyValueSelectsALabel)
{
    struct Case
    {
        float value, hz;
    };

    // The value is rounded to the nearest index (8.4 gives 125 Hz, 8.6 gives 160 Hz) and held to
    // indices 0 to 30; NaN falls to the lowest label, 20 Hz.
    for (const auto& c : { Case { 8, 125 }, Case { 17, 1000 }, Case { 18, 1200 }, Case { 30, 20000 }, Case { 8.4f, 125 },
                           Case { 8.6f, 160 }, Case { 0, 20 }, Case { -3, 20 }, Case { 45, 20000 },
                           Case { std::numeric_limits<float>::quiet_NaN(), 20 } })
    {
        SCOPED_TRACE (c.value);
        PictureRig rig (Picture::evenHarmonics);
        // A channel 2 id, so the picture must take the base frequency from either channel.
        rig.picture.paramValueChanged (secondColorFreqCh2, c.value);
        EXPECT_EQ (rig.picture.baseFrequency, c.hz);
    }
}

TEST (ColourVisualisation, GradientStopsMarkTheHarmonics)
{
    struct Case
    {
        Picture::ColorType type;
        float base;
        std::vector<Picture::Stop> leading; // the first stops, in order
        size_t total = 0;                    // 0: not checked
    };

    // The first stop mirrors the first midpoint around the base: it sits as far below
    // position(base) as the midpoint to the next harmonic sits above it.
    const double mirror125Odd = 2.0 * position (125) - 0.5 * (position (125) + position (375));
    const double mirror125Even = 2.0 * position (125) - 0.5 * (position (125) + position (250));
    const auto mid = [] (double a, double b) { return 0.5 * (position (a) + position (b)); };

    // Harmonic stops alternate with transparent midpoints. At a 20 Hz base the leading stops start
    // at 60 Hz (odd) or at the midpoint between 40 and 80 Hz (even), since every stop must lie
    // strictly inside (0, 1). At 12 kHz: position(12000) = 0.918, and the next odd harmonic, 36
    // kHz, puts its midpoint past 1, leaving two stops; the even midpoint towards 24 kHz is 0.974,
    // leaving three.
    const std::vector<Case> cases {
        { Picture::oddHarmonics, 125.0f,
          { { mirror125Odd, 0 }, { position (125), 255 }, { mid (125, 375), 0 }, { position (375), 240 }, { mid (375, 625), 0 },
            { position (625), fade (2) }, { mid (625, 875), 0 }, { position (875), fade (3) } } },
        { Picture::evenHarmonics, 125.0f,
          { { mirror125Even, 0 }, { position (125), 255 }, { mid (125, 250), 0 }, { position (250), 240 }, { mid (250, 500), 0 },
            { position (500), fade (2) }, { mid (500, 750), 0 }, { position (750), fade (3) } } },
        { Picture::oddHarmonics, 20.0f, { { position (60), 240 }, { mid (60, 100), 0 }, { position (100), fade (2) } } },
        { Picture::evenHarmonics, 20.0f, { { mid (40, 80), 0 }, { position (80), fade (2) }, { mid (80, 120), 0 } } },
        { Picture::oddHarmonics, 12000.0f, { { 0.829, 0 }, { 0.918, 255 } }, 2 },
        { Picture::evenHarmonics, 12000.0f, { { 0.862, 0 }, { 0.918, 255 }, { 0.974, 0 } }, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " at " + juce::String (c.base));
        const auto stops = Picture::harmonicStops (c.type, c.base, 40.0f, 20000.0f);
        ASSERT_GE (stops.size(), c.leading.size());

        if (c.total > 0)
            EXPECT_EQ (stops.size(), c.total);

        // The 12 kHz positions are written as three-decimal literals, so they get a looser
        // tolerance than the computed ones.
        const double tolerance = c.base == 12000.0f ? 0.0005 : 1.0e-9;

        for (size_t i = 0; i < c.leading.size(); ++i)
        {
            EXPECT_NEAR (stops[i].position, c.leading[i].position, tolerance) << i;
            EXPECT_EQ (stops[i].alpha, c.leading[i].alpha) << i;
        }

        for (const auto& s : stops)
            EXPECT_TRUE (s.position > 0.0 && s.position < 1.0);
    }

    // In the picture the stops sit between two transparent ends, in both gradients alike.
    PictureRig rig (Picture::oddHarmonics);
    rig.set (100, 8, 100);
    const auto& accent = rig.picture.accentGradient;
    const auto& shade = rig.picture.shadeGradient;
    const auto stops = Picture::harmonicStops (Picture::oddHarmonics, 125.0f, 40.0f, 20000.0f);
    // The picture adds a transparent colour at each end, so colour 0 is an end, colour 1 the
    // mirrored stop and colour 2 the first harmonic peak with full alpha.
    ASSERT_EQ (accent.getNumColours(), (int) stops.size() + 2);
    ASSERT_EQ (shade.getNumColours(), accent.getNumColours());
    EXPECT_EQ (accent.getColour (0).getAlpha(), 0);
    EXPECT_EQ (accent.getColour (accent.getNumColours() - 1).getAlpha(), 0);
    EXPECT_EQ (accent.getColour (2).getARGB(), VN2_Colours::Yellow.getARGB());
    EXPECT_EQ (shade.getColour (2).getARGB(), VN2_Colours::Main_color_dark.getARGB());
    // The gradient spans the picture's width, 300 pixels.
    EXPECT_EQ (accent.point2.x, 300.0f);
}

// harmonicsUpdateCount counts recomputes. Engage, enable, mode and link ids, an out-of-range id
// and -1 must add none, while each id from firstColorDriveCh1 to secondColorMixCh2 adds one,
// twelve in all, whatever the picture's type.
TEST (ColourVisualisation, OnlyItsOwnParametersRecompute)
{
    PictureRig rig (Picture::oddHarmonics);
    const auto before = rig.picture.harmonicsUpdateCount;

    for (int id : { (int) engage, (int) colorEngage, (int) firstColorEnableCh1, (int) secondColorModeCh1, (int) colorLinkMS, 40, -1 })
        rig.picture.paramValueChanged (id, 1.0f);

    EXPECT_EQ (rig.picture.harmonicsUpdateCount, before);

    for (int id = firstColorDriveCh1; id <= secondColorMixCh2; ++id)
        rig.picture.paramValueChanged (id, 10.0f);

    EXPECT_EQ (rig.picture.harmonicsUpdateCount, before + 12);
}

TEST (ColourVisualisation, WashFillAndOutline)
{
    // The plain chart background: the background colour under black at alpha 0x13. x1k is the x of
    // 1 kHz, the base frequency chosen by index 17.
    const auto plain = VN2_Colours::Background.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 0x13));
    const float x1k = (float) position (1000.0) * 300.0f;

    // Above the spectrum, at the base frequency: the shade wash shows only with MIX.
    for (const float mix : { 0.0f, 100.0f })
    {
        SCOPED_TRACE (mix);
        PictureRig rig (Picture::oddHarmonics);
        rig.set (100, 17, mix);
        rig.flatSpectrum (90.0f);
        const auto picture = qf_test::render (rig.picture);
        // y 40 lies above the flat top at y 90, where only the shade wash can show.
        const auto above = picture.at (x1k, 40.0f);

        if (mix == 0.0f)
            EXPECT_TRUE (colourNear (above, plain, 1));
        else
            EXPECT_TRUE (colourNear (above, VN2_Colours::Main_color_dark, 12));

        // Inside the silhouette at 1 kHz: the accent fill only with MIX.
        const auto inside = picture.at (x1k, 110.0f);

        if (mix == 0.0f)
            EXPECT_TRUE (colourNear (inside, plain.overlaidWith (VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x40)), 2));
        else
            EXPECT_GT ((int) inside.getRed() - (int) inside.getBlue(), 40) << inside.toDisplayString (true);
    }

    // The outline is the accent line: at three times the size it is three pixels thick over the flat top.
    PictureRig rig (Picture::oddHarmonics);
    rig.set (0, 8, 0);
    rig.flatSpectrum (90.0f);
    // At scale 3 the flat top at y 90 is drawn at y 270, and x 450 is the middle of the 900 pixel
    // width.
    const auto big = qf_test::render (rig.picture, 3.0f);
    EXPECT_TRUE (colourNear (big.image.getPixelAt (450, 270), VN2_Colours::Main_color, 3));
}

// Without columns only the plain background must appear, even with mix at 100.
TEST (ColourVisualisation, PaintsWithoutColumns)
{
    Varnel2PluginInstance instance;
    Picture picture (Picture::evenHarmonics, instance.varnelParamsManager);
    picture.setSize (300, 125);
    picture.paramValueChanged (secondColorMixCh1, 100.0f);
    picture.setFrequencyRange (40.0f, 20000.0f);

    const auto image = qf_test::render (picture);
    EXPECT_TRUE (colourNear (image.at (150.0f, 60.0f), VN2_Colours::Background.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 0x13)), 1));

    // A zero size too.
    Picture empty (Picture::oddHarmonics, instance.varnelParamsManager);
    empty.updateHarmonics();
    juce::Image canvas (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (canvas);
    empty.paint (g);
}
