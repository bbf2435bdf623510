#include "VN2_PpmMeterComponent.h"

#include "VN2_NeedleGeometry.h"

#include <qf_gui/include_qf_gui.h>

namespace
{
constexpr float ppmStartAngle = -0.785398185f, ppmEndAngle = 0.81382966f;
constexpr float dialSlope = 1.59922791f / 28.5f; // rad per dB

// The standard levels of the numerals "1" to "7".
constexpr std::array<float, 7> numeralLevels { -14.0f, -8.0f, -4.0f, 0.0f, 4.0f, 8.0f, 12.0f };
} // namespace

const std::array<VN2_PpmMeterComponent::Mark, 9> VN2_PpmMeterComponent::marks { {
    { -14.5f, nullptr, 0.295f, 20.0f },
    { -12.0f, "1", 0.275f, 27.0f },
    { -8.5f, "2", 0.2725f, 28.0f },
    { -4.6f, "3", 0.275f, 28.0f },
    { 0.0f, "4", 0.28f, 26.0f },
    { 4.7f, "5", 0.2775f, 27.0f },
    { 8.3f, "6", 0.2825f, 27.0f },
    { 11.9f, "7", 0.285f, 26.0f },
    { 13.85f, nullptr, 0.3125f, 20.0f },
} };

VN2_PpmMeterComponent::VN2_PpmMeterComponent()
    : VN2_AnalogMeterInterface (juce::Font (qf_embedded_fonts::latoBlack()), -14.5f, 14.0f, ppmStartAngle, ppmEndAngle)
{
}

float VN2_PpmMeterComponent::dialAngle (float drawnDb) noexcept
{
    return ppmStartAngle + (drawnDb + 14.5f) * dialSlope;
}

float VN2_PpmMeterComponent::angleForLevel (float dbReRef) noexcept
{
    const auto firstDrawn = marks[1].drawnDb, lastDrawn = marks[7].drawnDb;
    const auto lowest = numeralLevels.front() - (firstDrawn - marks[0].drawnDb);
    const auto highest = numeralLevels.back() + (marks[8].drawnDb - lastDrawn);
    const auto level = std::isfinite (dbReRef) ? juce::jlimit (lowest, highest, dbReRef) : lowest;

    if (level <= numeralLevels.front())
        return dialAngle (firstDrawn) + (level - numeralLevels.front()) * dialSlope;
    if (level >= numeralLevels.back())
        return dialAngle (lastDrawn) + (level - numeralLevels.back()) * dialSlope;

    size_t i = 0;
    while (level > numeralLevels[i + 1])
        ++i;

    const auto t = (level - numeralLevels[i]) / (numeralLevels[i + 1] - numeralLevels[i]);
    return dialAngle (marks[i + 1].drawnDb) + t * (dialAngle (marks[i + 2].drawnDb) - dialAngle (marks[i + 1].drawnDb));
}

void VN2_PpmMeterComponent::setVuLevel (juce::AudioBuffer<float>& window, const int& channel, const int& numSamples)
{
    const auto count = juce::jmin (numSamples, window.getNumSamples());
    if (count <= 0)
        return;

    if (channel < 0 || channel >= window.getNumChannels() || window.hasBeenCleared())
    {
        detector.returnFor ((double) count / detector.getSampleRate());
        return;
    }

    detector.process (window.getReadPointer (channel, window.getNumSamples() - count), count);
}

void VN2_PpmMeterComponent::updateMeterWithBalistic (double ms)
{
    // The hops moved the detector by their audio; ms is silence only once the host has stopped. The frame shows
    // the highest the detector stood since the previous frame, so no crest falls between two frames.
    detector.returnFor (ms / 1000.0);
    levelDb = detector.takeHighestDb();
    updateMeter();
}

void VN2_PpmMeterComponent::updateMeter()
{
    levelDb = finiteOrNoValue (levelDb);
    needleAngle = angleForLevel (levelDb + refOffsetDb);
}

void VN2_PpmMeterComponent::useFaceSnapshot (bool on)
{
    if (on)
        overlaySnapshot = overlayImage.isValid() ? overlayImage.createCopy() : juce::Image();

    VN2_AnalogMeterInterface::useFaceSnapshot (on);
}

void VN2_PpmMeterComponent::resized()
{
    scale = findWindowScale();
    faceWidth = (float) getWidth();
    faceHeight = (float) getHeight();
    const auto cx = 0.5f * faceWidth;
    pivot = { cx, 1.044f * faceHeight };
    needlePath = VN2_NeedleGeometry::makeNeedle (cx, pivot.y, 0.32f * faceHeight, 2.2f * scale);
}

void VN2_PpmMeterComponent::paint (juce::Graphics& g)
{
    paintFaceImage (g, faceImage, faceSnapshot, faceAtOneX);
    g.setColour (juce::Colours::white);
    g.fillPath (needlePath, juce::AffineTransform::rotation (needleAngle, pivot.x, pivot.y));
    paintFaceImage (g, overlayImage, overlaySnapshot, overlayAtOneX);
}

void VN2_PpmMeterComponent::prepareMeterFace()
{
    const auto W = faceWidth, H = faceHeight, s = scale, cx = 0.5f * W;
    const auto imageWidth = juce::jmax (1, juce::roundToInt (2.0f * W)), imageHeight = juce::jmax (1, juce::roundToInt (2.0f * H));
    const auto toImage = juce::AffineTransform::scale (2.0f);
    const auto px = [] (float v) { return juce::roundToInt (2.0f * v); };
    const auto inset = [&] (float d) { return juce::Rectangle<float> (d, d, W - 2.0f * d, H - 2.0f * d); };
    const auto rectPath = [] (juce::Rectangle<float> r)
    {
        juce::Path p;
        p.addRectangle (r);
        return p;
    };

    // Dial: marks, each upright on the vertical through cx and turned to its place.
    juce::Path markPaths;
    const auto font = faceFont.withHeight (25.0f * s);
    for (const auto& mark : marks)
    {
        const auto y0 = mark.top * H;
        juce::Path m;
        m.addRectangle (cx - 2.0f * s, y0, 4.0f * s, mark.length * s);
        if (mark.numeral != nullptr)
            qf_path_helpers::addTextToPath (m, font, mark.numeral, cx - 34.375f * s, y0 - 25.0f * s, 68.75f * s, 27.5f * s,
                                            juce::Justification::centred, 1, 1.0f, false);
        markPaths.addPath (m, juce::AffineTransform::rotation (dialAngle (mark.drawnDb), cx, pivot.y));
    }

    juce::Image dial (juce::Image::ARGB, imageWidth, imageHeight, true);
    {
        juce::Graphics g (dial);
        g.fillAll (juce::Colour (0xff161616));
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 2.0f * cx, 2.0f * H,
                                                 juce::Colours::black.withAlpha ((juce::uint8) 0x14), 2.0f * cx + 2.0f * cx, 2.0f * H, true));
        g.fillAll();
        g.setColour (juce::Colour (0xffc7c7c7));
        g.fillPath (markPaths, toImage);

        auto window = rectPath (inset (34.0f * s));
        window.applyTransform (toImage);
        // A blur under two image pixels is drawn as one.
        const auto blur = [&] (float r) { return px (r) < 2 ? 1 : px (r); };
        FigmaShadow { juce::Colours::black.withAlpha ((juce::uint8) 0xe6), { px (2.0f * s), px (10.0f * s) }, blur (30.0f * s), px (2.0f * s) }
            .drawInnerShadowForPath (g, window);
        FigmaShadow { juce::Colours::black.withAlpha ((juce::uint8) 0xf9), { 0, 0 }, blur (10.0f * s), px (2.0f * s) }
            .drawInnerShadowForPath (g, window);
    }

    juce::Image bezel (juce::Image::ARGB, imageWidth, imageHeight, true);
    {
        juce::Graphics g (bezel);
        const auto fillRing = [&] (juce::Rectangle<float> outerRect, juce::Rectangle<float> innerRect, juce::Colour colour)
        {
            auto ring = rectPath (outerRect);
            ring.addRectangle (innerRect);
            ring.setUsingNonZeroWinding (false);
            g.setColour (colour);
            g.fillPath (ring, toImage);
        };

        fillRing (inset (5.0f * s), inset (34.0f * s), juce::Colour (0xff232323));

        const auto quad = [] (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, juce::Point<float> d)
        {
            juce::Path p;
            p.startNewSubPath (a);
            p.lineTo (b);
            p.lineTo (c);
            p.lineTo (d);
            p.closeSubPath();
            return p;
        };
        const auto o = 23.0f * s, i = 34.0f * s;
        const auto turned = juce::AffineTransform::rotation (juce::MathConstants<float>::pi, cx, 0.5f * H);
        const auto topBevel = quad ({ o, o }, { W - o, o }, { W - i, i }, { i, i });
        const auto leftBevel = quad ({ o, o }, { i, i }, { i, H - i }, { o, H - o });

        const auto gradient = [&] (bool horizontal, juce::Colour base, std::initializer_list<std::pair<double, int>> stops)
        {
            juce::ColourGradient grad;
            grad.isRadial = false;
            grad.point1 = horizontal ? juce::Point<float> (2.0f * o, 0.0f) : juce::Point<float> (0.0f, 2.0f * o);
            grad.point2 = horizontal ? juce::Point<float> (2.0f * (W - o), 0.0f) : juce::Point<float> (0.0f, 2.0f * (H - o));
            for (const auto& [at, alpha] : stops)
                grad.addColour (at, base.withAlpha ((juce::uint8) alpha));
            return grad;
        };

        g.setGradientFill (gradient (true, juce::Colours::black, { { 0.0, 0x57 }, { 0.38, 0x2a }, { 1.0, 0x5c } }));
        g.fillPath (topBevel, toImage);
        g.setGradientFill (gradient (false, juce::Colours::white, { { 0.0, 0x13 }, { 0.42, 0x0e }, { 1.0, 0x18 } }));
        g.fillPath (leftBevel, toImage);
        g.setGradientFill (gradient (true, juce::Colours::white, { { 0.0, 0x1b }, { 0.51, 0x14 }, { 1.0, 0x17 } }));
        g.fillPath (topBevel, turned.followedBy (toImage));
        g.setGradientFill (gradient (false, juce::Colours::white, { { 0.0, 0x0a }, { 0.5, 0x0e }, { 1.0, 0x04 } }));
        g.fillPath (leftBevel, turned.followedBy (toImage));

        fillRing (inset (0.0f), inset (5.0f * s), juce::Colour (0xff9c9c9c));
        {
            juce::Graphics::ScopedSaveState clip (g);
            auto rim = rectPath (inset (0.0f));
            rim.addRectangle (inset (5.0f * s));
            rim.setUsingNonZeroWinding (false);
            g.reduceClipRegion (rim, toImage);
            auto inner = rectPath (inset (5.0f * s));
            inner.applyTransform (toImage);
            FigmaShadow { juce::Colours::black, { 0, 0 }, px (3.0f * s), 0 }.drawOuterShadowForPath (g, inner, true);
        }

        const auto lip = quad ({ 0.0f, H }, { W, H }, { W - 5.0f * s, H - 5.0f * s }, { 5.0f * s, H - 5.0f * s });
        juce::ColourGradient dark (juce::Colours::black.withAlpha ((juce::uint8) 0x59), 0.0f, 0.0f,
                                   juce::Colours::black.withAlpha ((juce::uint8) 0x59), 2.0f * W, 0.0f, false);
        dark.addColour (0.12, juce::Colours::black.withAlpha ((juce::uint8) 0xeb));
        dark.addColour (0.88, juce::Colours::black.withAlpha ((juce::uint8) 0xeb));
        g.setGradientFill (dark);
        g.fillPath (lip, toImage);
        juce::ColourGradient light (juce::Colours::white.withAlpha ((juce::uint8) 0x2b), 0.0f, 2.0f * (H - 5.0f * s),
                                    juce::Colours::white.withAlpha ((juce::uint8) 0x26), 0.0f, 2.0f * H, false);
        light.addColour (0.425, juce::Colours::transparentWhite);
        light.addColour (0.575, juce::Colours::transparentWhite);
        g.setGradientFill (light);
        g.fillPath (lip, toImage);
    }

    faceImage = dial;
    overlayImage = bezel;
}
