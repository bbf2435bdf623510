#include "VN2_Vu1MeterComponent.h"

#include "VN2_NeedleGeometry.h"

#include <qf_gui/include_qf_gui.h>

namespace
{
constexpr float vu1StartAngle = 5.5447698f, vu1EndAngle = 7.0710449f;
const juce::Colour scaleGrey { 0xff494949 }, zoneRed { 0xffc72c22 };

struct Mark
{
    float db;
    bool isLong;
    const char* text;
    float kerning, dxDivisor, ky;
    int sign; // -1 minus, +1 plus, 0 none
    float c, k2, f;
};

// Positions of the numerals, their signs and their tilt, tuned by eye on the printed dial.
const Mark marks[] = {
    { -20.0f, true, "20", 0.0f, 3.23f, -2.125f, -1, -0.058f, -1.486f, 0.985f },
    { -10.0f, true, "10", -0.031f, 3.2f, -2.162f, -1, 0.0491f, -1.479f, 0.983f },
    { -7.0f, true, "7", -0.031f, 1.63f, -2.478f, -1, -0.0768f, -1.721f, 0.991f },
    { -6.0f, false, nullptr, 0, 0, 0, 0, 0, 0, 0 },
    { -5.0f, true, "5", -0.031f, 1.7f, -2.58f, -1, -0.0509f, -1.87f, 0.9905f },
    { -4.0f, false, nullptr, 0, 0, 0, 0, 0, 0, 0 },
    { -3.0f, true, "3", 0.0f, 1.22f, -2.62f, -1, -0.285f, -1.927f, 0.999f },
    { -2.0f, true, "2", 0.0f, 1.05f, -2.615f, -1, -0.392f, -1.919f, 1.003f },
    { -1.0f, true, "1", 0.0f, 1.07f, -2.66f, -1, -0.365f, -1.932f, 1.002f },
    { -0.5f, false, nullptr, 0, 0, 0, 0, 0, 0, 0 },
    { 0.0f, true, "0", 0.0f, 1.167f, -2.62f, 0, 0.0f, 0.0f, 1.0f },
    { 0.5f, false, nullptr, 0, 0, 0, 0, 0, 0, 0 },
    { 1.0f, true, "1", 0.0f, 0.9f, -2.48f, 1, -0.545f, -1.814f, 1.0076f },
    { 2.0f, true, "2", 0.0f, 0.96f, -2.3f, 1, -0.479f, -1.672f, 1.00524f },
    { 3.0f, true, "3", 0.0f, 1.155f, -2.27f, 1, -0.3277f, -1.667f, 1.0005f },
};

// One line of text as outlines, fitted into the box.
juce::Path textPath (const juce::Font& font, const juce::String& text, float x, float y, float w, float h)
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, x, y, w, h, juce::Justification::centredRight, 1);
    juce::Path p;
    glyphs.createPath (p);
    return p;
}

juce::Path roundedBar (float x, float y, float w, float h, float r)
{
    juce::Path p;
    p.addRoundedRectangle (x, y, w, h, r);
    return p;
}
} // namespace

VN2_Vu1MeterComponent::VN2_Vu1MeterComponent()
    : VN2_AnalogMeterInterface (juce::Font (qf_embedded_fonts::leagueSpartanMedium()), -22.0f, 3.2f, vu1StartAngle, vu1EndAngle)
{
}

VN2_Vu1MeterComponent::~VN2_Vu1MeterComponent() = default;

float VN2_Vu1MeterComponent::lawAngle (float vu) noexcept
{
    const auto a = std::pow (10.0f, vu / 20.0f);
    if (vu < -10.0f)
        return 0.9477f * a + 5.45f;
    if (vu < 0.0f)
        return 1.215f * a + 5.353f;
    return 1.2f * a + 5.376f;
}

float VN2_Vu1MeterComponent::angleForLevel (float vu) noexcept
{
    return lawAngle (std::isfinite (vu) ? juce::jlimit (-22.0f, 3.2f, vu) : -22.0f);
}

void VN2_Vu1MeterComponent::setVuLevel (juce::AudioBuffer<float>& window, const int& channel, const int& numSamples)
{
    detector.takeHop (window, channel, numSamples);
}

void VN2_Vu1MeterComponent::updateMeterWithBalistic (double ms)
{
    // The hops moved the needle by their audio; ms is silence only once the host has stopped.
    detector.settleFor (ms / 1000.0);
    levelDb = detector.readingDb();
    updateMeter();
}

void VN2_Vu1MeterComponent::updateMeter()
{
    levelDb = finiteOrNoValue (levelDb);
    needleAngle = angleForLevel (levelDb + refOffsetDb);
}

void VN2_Vu1MeterComponent::resized()
{
    scale = findWindowScale();
    faceWidth = (float) getWidth();
    faceHeight = (float) getHeight();
    auto standard = VN2_NeedleGeometry::makeStandardNeedleAndMask (faceWidth, faceHeight, scale);
    pivot = standard.pivot;
    needlePath = std::move (standard.needle);
    maskPath = std::move (standard.mask);
}

void VN2_Vu1MeterComponent::paint (juce::Graphics& g)
{
    paintFaceImage (g, faceImage, faceSnapshot, faceAtOneX);
    g.setColour (juce::Colours::black);
    g.fillPath (needlePath, juce::AffineTransform::rotation (needleAngle, pivot.x, pivot.y));
    g.fillPath (maskPath);
}

void VN2_Vu1MeterComponent::prepareMeterFace()
{
    const auto W = faceWidth, H = faceHeight, s = scale, cx = 0.5f * W;
    pivot.x = cx;
    maskPath = VN2_NeedleGeometry::makeStandardNeedleAndMask (W, H, s).mask;

    const auto Wf = 2.0f * W, Hf = 2.0f * H, S = 2.0f * s;
    const juce::Point<float> Pf (0.5f * Wf, 1.05f * Hf);
    const auto imageWidth = juce::jmax (1, juce::roundToInt (Wf)), imageHeight = juce::jmax (1, juce::roundToInt (Hf));
    const auto toImage = juce::AffineTransform::scale (2.0f);
    const auto turned = [&] (float angle) { return juce::AffineTransform::rotation (angle, Pf.x, Pf.y); };

    // Window, slightly wider so it reaches under the frame; the movement's arch.
    windowPath = VN2_NeedleGeometry::makeWindowOutline (W, H, s);
    windowPath.applyTransform (juce::AffineTransform::translation (-cx, 0.0f).scaled (1.0025f, 1.0f).translated (cx, 0.0f));
    hubPath = VN2_NeedleGeometry::makeHubOutline (W, H, s);
    auto windowInImage = windowPath, hubInImage = hubPath;
    windowInImage.applyTransform (toImage);
    hubInImage.applyTransform (toImage);

    // The scale: marks, line, red zone and labels, each built upright above the pivot and turned to its level.
    const auto rLong = 0.18f * Hf + 5.0f * S, rShort = 0.195f * Hf + 5.0f * S;
    juce::Path ticks, labels, scaleLine, redZone;
    juce::Path linePoints;
    std::vector<juce::Point<float>> zoneInner, zoneOuter;
    const auto labelFont = faceFont.withHeight (22.9f * S);
    const auto e = 0.30567685f * labelFont.getHeight();

    for (size_t i = 0; i < std::size (marks); ++i)
    {
        const auto& m = marks[i];
        const auto a = i == 0 ? startAngle : lawAngle (m.db);
        const auto p = 2.0f * (a - startAngle) / angleRange - 1.0f;
        const auto r = (m.isLong ? rLong : rShort) + 5.0f * S * p * p;
        const auto yIn = 0.294f * Hf - 6.6f * S * (1.0f - p * p);

        ticks.addPath (roundedBar (0.5f * Wf - S, r, 2.0f * S, yIn - r, S), turned (a));

        const auto linePoint = juce::Point<float> (0.5f * Wf, yIn - 1.2f * S).transformedBy (turned (a));
        if (i == 0)
            linePoints.startNewSubPath (linePoint);
        else
            linePoints.lineTo (linePoint);

        if (i >= 10)
        {
            const auto x = i == 10 ? 0.5f * Wf + S : (i == 14 ? 0.5f * Wf - S : 0.5f * Wf);
            const auto inner = juce::Point<float> (x, yIn).transformedBy (turned (a));
            const auto outer = juce::Point<float> (x, 1.05f * rShort + 5.0f * S * p * p).transformedBy (turned (a));
            zoneInner.push_back (inner);
            zoneOuter.push_back (outer);
        }

        if (m.text == nullptr)
            continue;

        auto font = labelFont;
        font.setExtraKerningFactor (m.kerning);
        // Our face's figures are wider than those the places were set for: narrowed to keep the numerals apart.
        font.setHorizontalScale (0.9f);
        auto label = textPath (font, m.text, 0.5f * Wf - 40.0f * S / m.dxDivisor, r + m.ky * e, 40.0f * S, 1.2f * e);
        if (m.sign != 0)
        {
            // The signs were placed for narrower figures: one that would touch its numeral moves left to keep a gap.
            const auto textLeft = label.getBounds().getX();
            const auto bx = juce::jmin (0.5f * Wf + m.c * 40.0f * S, textLeft - 1.5f * S - 7.2f * S), by = r + m.k2 * e;
            label.addPath (roundedBar (bx, by, 7.2f * S, 1.55f * S, 0.775f * S));
            if (m.sign > 0)
                label.addPath (roundedBar (bx + 2.825f * S, by - 2.825f * S, 1.55f * S, 7.2f * S, 0.775f * S));
        }
        labels.addPath (label, turned (m.f * a));
    }

    // Along the inner ends from 0 to +3 dB, across, back along the outer points, each edge's corners rounded.
    {
        const auto polyline = [] (auto first, auto last)
        {
            juce::Path p;
            p.startNewSubPath (*first);
            while (++first != last)
                p.lineTo (*first);
            return p;
        };
        redZone = polyline (zoneInner.begin(), zoneInner.end()).createPathWithRoundedCorners (20.0f * S);
        redZone.lineTo (zoneOuter.back());
        const auto back = polyline (zoneOuter.rbegin(), zoneOuter.rend()).createPathWithRoundedCorners (20.0f * S);
        for (juce::Path::Iterator it (back); it.next();)
        {
            if (it.elementType == juce::Path::Iterator::lineTo)
                redZone.lineTo (it.x1, it.y1);
            else if (it.elementType == juce::Path::Iterator::quadraticTo)
                redZone.quadraticTo (it.x1, it.y1, it.x2, it.y2);
            else if (it.elementType == juce::Path::Iterator::cubicTo)
                redZone.cubicTo (it.x1, it.y1, it.x2, it.y2, it.x3, it.y3);
        }
        redZone.closeSubPath();
        redZone.setUsingNonZeroWinding (true);
    }
    juce::PathStrokeType (2.0f * S, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (scaleLine, linePoints.createPathWithRoundedCorners (20.0f * S));

    // The legend, upper left and upper right.
    {
        auto font = labelFont;
        font.setExtraKerningFactor (0.035f);
        const auto legend = textPath (font, "VU", 0.5f * Wf - 0.824f * 40.0f * S, rLong - 47.7f * S, 48.0f * S, 1.2f * font.getHeight());
        const auto first = juce::degreesToRadians (32.4f);
        labels.addPath (legend, turned (first));
        labels.addPath (legend, turned (first + juce::degreesToRadians (-64.08f)));
    }

    juce::Image image (juce::Image::ARGB, imageWidth, imageHeight, true);
    juce::Graphics g (image);
    const auto px = [] (float v) { return juce::roundToInt (v); };
    juce::ColourGradient shade (juce::Colours::black.withAlpha ((juce::uint8) 0x1a), 0.0f, 0.0f, juce::Colours::transparentBlack,
                                0.0f, Hf, false);
    shade.addColour (0.25, juce::Colours::transparentBlack);

    g.setColour (juce::Colours::white);
    g.fillPath (windowInImage);
    g.setGradientFill (shade);
    g.fillAll();
    FigmaShadow { juce::Colours::black.withAlpha ((juce::uint8) 0x52), { 0, px (5.0f * S) }, px (6.0f * S), px (6.0f * S) }
        .drawInnerShadowForPath (g, windowInImage);
    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (hubInImage);
        VN2_NeedleGeometry::drawMeterMovement (g, { 0.0f, 0.325f * Wf, Wf, 0.275f * Wf });
    }
    FigmaShadow { juce::Colours::black.withAlpha ((juce::uint8) 0x52), { 0, px (2.0f * S) }, px (4.0f * S), px (4.0f * S) }
        .drawInnerShadowForPath (g, hubInImage);
    g.setGradientFill (shade);
    g.fillPath (windowInImage, juce::AffineTransform::translation (-0.5f * Wf, -0.5f * Hf).scaled (0.9725f, 0.95f).translated (0.5f * Wf, 0.5f * Hf));

    g.setColour (scaleGrey);
    g.fillPath (ticks);
    g.fillPath (scaleLine);
    g.fillPath (labels);
    g.setColour (zoneRed);
    g.fillPath (redZone);

    faceImage = image;
}
