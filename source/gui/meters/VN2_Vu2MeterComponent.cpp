#include "VN2_Vu2MeterComponent.h"

#include "VN2_NeedleGeometry.h"

#include <qf_gui/include_qf_gui.h>

namespace
{
constexpr float vu2StartAngle = 5.4994001f, vu2EndAngle = 7.1050148f;
const juce::Colour dark { 0xff1b1b1b };

juce::Colour red (juce::uint8 alpha)
{
    return juce::Colour (0xffff0000).withAlpha (alpha);
}

juce::ColourGradient radial (juce::Point<float> centre, juce::Point<float> edge, std::initializer_list<std::pair<double, juce::Colour>> stops)
{
    juce::ColourGradient g;
    g.isRadial = true;
    g.point1 = centre;
    g.point2 = edge;
    for (const auto& [at, colour] : stops)
        g.addColour (at, colour);
    return g;
}

// The image's rectangle with a rounded hole: filled even-odd, only the band between them.
juce::Path band (juce::Rectangle<float> outer, float inset, float corner)
{
    juce::Path p;
    p.addRectangle (outer);
    p.addRoundedRectangle (outer.reduced (inset), corner);
    p.setUsingNonZeroWinding (false);
    return p;
}
} // namespace

const std::array<VN2_Vu2MeterComponent::Label, 11> VN2_Vu2MeterComponent::labels { {
    { "20", 35.2f, 74.1f, 38.0f, 22.0f, false },
    { "10", 68.1f, 58.2f, 38.0f, 22.0f, false },
    { "7", 104.4f, 49.29f, 26.0f, 22.0f, false },
    { "5", 129.4f, 43.29f, 26.0f, 22.0f, false },
    { "3", 163.2f, 37.12f, 26.0f, 22.0f, false },
    { "2", 186.3f, 35.0f, 26.0f, 22.0f, false },
    { "1", 212.0f, 36.0f, 26.0f, 22.0f, false },
    { "0", 245.9f, 39.7f, 26.0f, 22.0f, false },
    { "1", 275.2f, 46.88f, 26.0f, 22.0f, true },
    { "2", 312.3f, 60.88f, 26.0f, 22.0f, true },
    { "3", 353.0f, 81.5f, 26.0f, 22.0f, true },
} };

VN2_Vu2MeterComponent::VN2_Vu2MeterComponent()
    : VN2_AnalogMeterInterface (juce::Font (qf_embedded_fonts::playBold()), -22.0f, 3.2f, vu2StartAngle, vu2EndAngle),
      legendFont (qf_embedded_fonts::playBold())
{
    // The wide extended legend: the label face stretched.
    legendFont.setHorizontalScale (1.3f);
}

VN2_Vu2MeterComponent::~VN2_Vu2MeterComponent() = default;

float VN2_Vu2MeterComponent::lawAngle (float vu) noexcept
{
    const auto a = std::pow (10.0f, vu / 20.0f);
    if (vu < -10.0f)
        return 0.724f * a + 5.427f;
    if (vu < -5.0f)
        return 1.105f * a + 5.307f;
    if (vu < 0.0f)
        return 1.386f * a + 5.151f;
    return 1.389f * a + 5.143f;
}

float VN2_Vu2MeterComponent::angleForLevel (float vu) noexcept
{
    return lawAngle (std::isfinite (vu) ? juce::jlimit (-22.0f, 3.2f, vu) : -22.0f);
}

void VN2_Vu2MeterComponent::setVuLevel (juce::AudioBuffer<float>& window, const int& channel, const int& numSamples)
{
    detector.takeHop (window, channel, numSamples);
}

void VN2_Vu2MeterComponent::updateMeterWithBalistic (double ms)
{
    // The hops moved the needle by their audio; ms is silence only once the host has stopped.
    detector.settleFor (ms / 1000.0);
    levelDb = detector.readingDb();
    updateMeter();
}

void VN2_Vu2MeterComponent::updateMeter()
{
    levelDb = finiteOrNoValue (levelDb);
    needleAngle = angleForLevel (levelDb + refOffsetDb);
}

void VN2_Vu2MeterComponent::useFaceSnapshot (bool on)
{
    if (on)
        overlaySnapshot = overlayImage.isValid() ? overlayImage.createCopy() : juce::Image();

    VN2_AnalogMeterInterface::useFaceSnapshot (on);
}

void VN2_Vu2MeterComponent::resized()
{
    scale = findWindowScale() * faceScale;
    faceWidth = (float) getWidth();
    faceHeight = (float) getHeight();
    pivot = { 0.5f * faceWidth, 1.05f * faceHeight };
    needlePath = VN2_NeedleGeometry::makeNeedle (pivot.x, pivot.y, 0.2f * faceHeight + 5.0f * scale, 1.925f * scale);
}

void VN2_Vu2MeterComponent::paint (juce::Graphics& g)
{
    paintFaceImage (g, faceImage, faceSnapshot, faceAtOneX);
    g.setColour (juce::Colour (0xffff0000));
    g.fillPath (needlePath, juce::AffineTransform::rotation (needleAngle, pivot.x, pivot.y));
    paintFaceImage (g, overlayImage, overlaySnapshot, overlayAtOneX);
}

void VN2_Vu2MeterComponent::prepareMeterFace()
{
    const auto W = faceWidth, H = faceHeight, s = scale;
    pivot.x = 0.5f * W;

    const auto Wf = 2.0f * W, Hf = 2.0f * H, S = 2.0f * s;
    const juce::Point<float> Pf (0.5f * Wf, 1.05f * Hf);
    const auto imageWidth = juce::jmax (1, juce::roundToInt (Wf)), imageHeight = juce::jmax (1, juce::roundToInt (Hf));
    const juce::Rectangle<float> whole (0.0f, 0.0f, Wf, Hf);
    const auto turned = [&] (float angle) { return juce::AffineTransform::rotation (angle, Pf.x, Pf.y); };
    const auto q = [&] (float db) { return 2.0f * (lawAngle (db) - startAngle) / angleRange - 1.0f; };
    const auto flat = [&] (float db) { return 1.0f - q (db) * q (db); };

    const auto g2 = radial ({ 0.5f * Wf, 0.5f * Hf }, { -25.0f * S, 0.5f * Hf }, { { 0.0, juce::Colour (0xffd60300) }, { 1.0, juce::Colour (0xff970701) } });

    // Ticks at the tick levels (the -6 one short), dots at the dot levels, the wedge at +3.1.
    juce::Path darkMarks, redMarks;
    const float tickLevels[] = { -20, -10, -7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3 };
    for (size_t p = 0; p < std::size (tickLevels); ++p)
    {
        const auto d = tickLevels[p];
        const auto R = (d == -6.0f ? 0.154f : 0.13f) * Hf + 3.0f * S;
        const auto top = R + 23.0f * S * flat (d), bottom = 0.21525f * Hf + 25.0f * S * flat (d);
        juce::Path tick;
        tick.addRoundedRectangle (0.5f * Wf - 1.5f * S, top, 3.0f * S, bottom - top, 1.5f * S);
        (p <= 9 ? darkMarks : redMarks).addPath (tick, turned (lawAngle (d)));
    }
    const float dotLevels[] = { -15, -11, -8, -6, -4.5f, -3.1f, -1.9f, -0.9f, 0, 0.5f, 1, 1.5f, 2, 2.4f, 2.75f };
    const auto dotY = [&] (float d) { return 0.2331f * Hf + 23.4f * S * flat (d); };
    for (size_t p = 0; p < std::size (dotLevels); ++p)
    {
        const auto d = dotLevels[p];
        juce::Path dot;
        dot.addEllipse (0.5f * Wf - 3.5f * S, dotY (d), 7.0f * S, 7.0f * S);
        (p <= 8 ? darkMarks : redMarks).addPath (dot, turned (lawAngle (d)));
    }
    {
        const auto y = dotY (3.1f), x0 = 0.5f * Wf - 5.25f * S, x1 = 0.5f * Wf + 3.5f * S;
        juce::Path wedge;
        wedge.startNewSubPath (x0, y);
        wedge.lineTo (x1, y - 3.5f * S);
        wedge.lineTo (x1, y + 7.0f * S);
        wedge.lineTo (x0, y + 10.5f * S);
        wedge.closeSubPath();
        redMarks.addPath (wedge, turned (lawAngle (3.1f)));
    }

    const auto f1 = band (whole, 5.75f * S, 1.75f * S);
    const auto f2 = band (whole, 5.87f * S, 1.75f * S);
    windowPath = f1;
    maskPath = band ({ 0.0f, 0.0f, W, H }, 4.0f * s, 2.0f * s);
    maskPath.applyTransform (juce::AffineTransform::scale (2.0f));
    auto f3Prime = maskPath;
    f3Prime.applyTransform (juce::AffineTransform::translation (-0.5f * Wf, -0.5f * Hf).scaled (0.9998f, 0.9996f).translated (0.5f * Wf, 0.5f * Hf));

    juce::ColourGradient g6 (juce::Colour (0xe3000000), 0.0f, 0.0f, juce::Colour (0xb2000000), Wf, -20.0f * S, false);
    g6.addColour (0.8, juce::Colour (0xe3000000));
    const juce::ColourGradient g7 (juce::Colour (0xfc000000), 0.0f, Hf, juce::Colour (0xcc000000), 5.0f * S, 0.0f, false);

    juce::Image face (juce::Image::ARGB, imageWidth, imageHeight, true);
    {
        juce::Graphics g (face);
        g.setGradientFill (radial ({ 0.5f * Wf, 0.95f * Hf }, { -36.0f * S, 0.0f },
                                   { { 0.0, juce::Colour (0xffffe749) }, { 0.44, juce::Colour (0xffffe749) }, { 1.0, juce::Colour (0xff70521a) } }));
        g.fillAll();

        const auto r = [S] (float v) { return juce::roundToInt (v * S); };
        g.setFont (faceFont.withHeight (0.9f * (float) juce::roundToInt (22.0f * S)));
        for (const auto redPass : { false, true })
        {
            if (redPass)
                g.setGradientFill (g2);
            else
                g.setColour (dark);
            for (const auto& label : labels)
                if (label.red == redPass)
                    g.drawFittedText (label.text, r (label.x), r (label.y), r (label.w), r (label.h), juce::Justification::centredBottom, 1);
        }

        g.setColour (dark);
        g.fillRoundedRectangle (58.0f * S, 34.0f * S, 20.0f * S, 3.5f * S, S);
        g.setGradientFill (g2);
        g.fillRoundedRectangle (338.5f * S, 34.7f * S, 15.2f * S, 3.0f * S, S);
        g.fillRoundedRectangle (344.8f * S, 28.7f * S, 3.0f * S, 15.2f * S, S);

        g.setColour (dark);
        g.fillPath (darkMarks);
        g.setGradientFill (g2);
        g.fillPath (redMarks);

        auto legend = legendFont.withHeight (40.59f * S);
        legend.setExtraKerningFactor (0.04f);
        g.setColour (dark);
        g.setFont (legend);
        g.drawFittedText ("VU", r (163.0f), r (133.0f), r (80.0f), r (45.1f), juce::Justification::centredBottom, 1);

        g.setGradientFill (radial ({ 0.5f * Wf, 0.95f * Hf }, { 60.0f * S, 0.95f * Hf }, { { 0.0, red (0) }, { 1.0, red (0x24) } }));
        g.fillAll();
        const auto g4y = 0.5f * Hf - 76.65f * S;
        g.setGradientFill (radial ({ 0.5f * Wf, g4y }, { -140.16f * S, g4y },
                                   { { 0.0, juce::Colours::transparentBlack }, { 0.53, juce::Colours::transparentBlack }, { 1.0, juce::Colours::black } }));
        g.fillAll();

        FigmaShadow { juce::Colour (0xa6000000), { 0, -juce::roundToInt (2.0f * S) }, juce::roundToInt (8.0f * S), 0 }
            .drawOuterShadowForPath (g, f1, true);

        const auto g5y = 0.5f * Hf + 120.0f * S;
        g.setGradientFill (radial ({ 0.5f * Wf, g5y }, { -65.0f * S, g5y }, { { 0.0, red (0) }, { 0.4, red (0x25) }, { 1.0, red (0) } }));
        g.fillAll();

        g.setColour (juce::Colours::white);
        g.fillPath (f1);
        g.setGradientFill (g6);
        g.fillPath (f2);
    }

    juce::Image bezel (juce::Image::ARGB, imageWidth, imageHeight, true);
    {
        juce::Graphics g (bezel);
        g.setColour (juce::Colours::white);
        g.fillPath (f1);
        g.setGradientFill (g6);
        g.fillPath (f2);
        g.setColour (juce::Colours::white);
        g.fillPath (maskPath);
        g.setGradientFill (g7);
        g.fillPath (f3Prime);
    }

    faceImage = face;
    overlayImage = bezel;
}
