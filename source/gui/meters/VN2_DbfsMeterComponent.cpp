#include "VN2_DbfsMeterComponent.h"

#include "VN2_NeedleGeometry.h"

#include <gui/look/Palettes.h>
#include <qf_gui/include_qf_gui.h>

namespace
{
constexpr float dbfsStartAngle = -0.797964573f, dbfsEndAngle = 0.82623893f;
constexpr float textFloorDb = -180.0f;
const juce::Colour scaleGrey { 0xff494949 };

juce::Rectangle<int> halfThenWholePixels (float x, float y, float w, float h)
{
    const auto r = [] (float v) { return juce::roundToInt (std::round (v * 2.0f) * 0.5f); };
    return { r (x), r (y), r (w), r (h) };
}

// The label box grown by 1.37 about its centre, moved down under it and widened to whole pixels.
juce::Rectangle<int> valueBoxUnder (juce::Rectangle<int> label, float s)
{
    const auto centre = label.getPosition().toFloat() + juce::Point<float> (0.5f * (float) label.getWidth(), 0.5f * (float) label.getHeight());
    const auto w = 1.37f * (float) label.getWidth(), h = 1.37f * (float) label.getHeight();
    const auto top = centre.y - 0.5f * h + 23.0f * s;
    const auto left = centre.x - 0.5f * w;
    const auto x0 = (int) std::floor (left), y0 = (int) std::floor (top);
    return juce::Rectangle<int>::leftTopRightBottom (x0, y0, (int) std::ceil (left + w), (int) std::ceil (top + h));
}
} // namespace

VN2_DbfsMeterComponent::VN2_DbfsMeterComponent()
    : VN2_AnalogMeterInterface (juce::Font (qf_embedded_fonts::dejaVuSansCondensedBold()), -40.0f, 6.0f, dbfsStartAngle,
                                dbfsEndAngle),
      holdAngle (dbfsStartAngle),
      rmsAngle (dbfsStartAngle)
{
}

void VN2_DbfsMeterComponent::triggerReset()
{
    levelDb = noValueDb;
    setRmsLevel (noValueDb);
    setPeakHold (noValueDb);
    holdFrames = holdTextFrames = 61.0f;
}

void VN2_DbfsMeterComponent::setRmsLevel (float db)
{
    rmsDb = rmsTextDb = finiteOrNoValue (db);
}

void VN2_DbfsMeterComponent::setPeakHold (float db)
{
    holdDb = holdTextDb = finiteOrNoValue (db);
}

void VN2_DbfsMeterComponent::setSampleRate (double rate)
{
    if (std::isfinite (rate) && rate > 0.0)
        sampleRate = rate;
}

void VN2_DbfsMeterComponent::setVuLevel (juce::AudioBuffer<float>& window, const int& channel, const int& numSamples)
{
    float rms = 0.0f;
    if (channel >= 0 && channel < window.getNumChannels() && ! window.hasBeenCleared() && window.getNumSamples() > 0)
        rms = window.getRMSLevel (channel, 0, window.getNumSamples());

    const auto rmsDbNow = amplitudeToDb (rms);
    const auto peakDb = amplitudeToDb (peakOfNewest (window, channel, numSamples));

    if (rmsDbNow > rmsTargetDb)
    {
        rmsTargetDb = rmsDbNow;
        rmsFallDivisor = 150.0f;
    }
    if (rmsDbNow > rmsTextTargetDb)
    {
        rmsTextTargetDb = rmsDbNow;
        rmsTextFallDivisor = 150.0f;
    }
    if (peakDb > targetDb)
    {
        targetDb = peakDb;
        fallDivisor = 150.0f;
    }
    if (targetDb > holdTargetDb)
    {
        holdTargetDb = holdTextTargetDb = targetDb;
        holdFrames = holdTextFrames = 0.0f;
        holdFallDivisor = holdTextFallDivisor = 150.0f;
    }

    // The hop's audio is the time that moves the needles.
    if (numSamples > 0)
        advance (ticks.addElapsed (1000.0 * (double) numSamples / sampleRate));
}

void VN2_DbfsMeterComponent::fall (float& shown, float& target, float& divisor, float floorDb) const noexcept
{
    const auto before = shown;
    fallStep (shown, target, divisor, floorDb);
    if (frameShown)
        shown = juce::jmax (before, shown);
}

void VN2_DbfsMeterComponent::tick()
{
    fall (rmsDb, rmsTargetDb, rmsFallDivisor, minDb);
    fall (rmsTextDb, rmsTextTargetDb, rmsTextFallDivisor, textFloorDb);
    fall (levelDb, targetDb, fallDivisor, minDb);

    // The holds stand for 60 steps, then fall like the needles.
    if (holdFrames >= 60.0f)
        fall (holdDb, holdTargetDb, holdFallDivisor, minDb);
    else
    {
        show (holdDb, holdTargetDb);
        holdFrames += 1.0f;
    }

    if (holdTextFrames >= 60.0f)
        fall (holdTextDb, holdTextTargetDb, holdTextFallDivisor, textFloorDb);
    else
    {
        show (holdTextDb, holdTextTargetDb);
        holdTextFrames += 1.0f;
    }

    frameShown = true;
}

void VN2_DbfsMeterComponent::advance (int steps)
{
    for (int i = 0; i < steps; ++i)
        tick();

    // Less than a step's time: a new peak still shows at once.
    if (steps <= 0)
    {
        levelDb = juce::jmax (levelDb, targetDb);
        rmsDb = juce::jmax (rmsDb, rmsTargetDb);
        rmsTextDb = juce::jmax (rmsTextDb, rmsTextTargetDb);
        holdDb = juce::jmax (holdDb, holdTargetDb);
        holdTextDb = juce::jmax (holdTextDb, holdTextTargetDb);
    }
}

void VN2_DbfsMeterComponent::updateMeterWithBalistic (double ms)
{
    // While audio arrives the page passes no time: the hops have moved the needles already. A frame without a
    // step still shows every target as it stands, so a reset is not drawn as a needle at rest.
    advance (std::isfinite (ms) && ms > 0.0 ? ticks.addElapsed (ms) : 0);

    frameShown = false;
    updateMeter();
}

void VN2_DbfsMeterComponent::updateMeter()
{
    levelDb = finiteOrNoValue (levelDb);
    needleAngle = linearAngle (levelDb);
    holdAngle = linearAngle (holdDb);
    rmsAngle = linearAngle (rmsDb);
}

juce::String VN2_DbfsMeterComponent::readOut (float db)
{
    db = finiteOrNoValue (db);
    const juce::String sign = db > 0.0f ? "+" : "-";

    if (std::abs (db) > 170.0f)
        return sign + "inf";

    return sign + juce::String (std::abs (db), 1);
}

float VN2_DbfsMeterComponent::scaleAngle (float db) const noexcept
{
    return startAngle + (db + 40.0f) * angleRange / 46.0f;
}

namespace
{
float flattening (float db)
{
    const auto t = 2.0f * (db + 40.0f) / 46.0f - 1.0f;
    return 1.0f - t * t;
}
} // namespace

float VN2_DbfsMeterComponent::innerBaseline (float db) const noexcept
{
    const auto u = scale * 800.0f / 840.0f;
    return 0.25f * pivot.y + 22.0f * u * flattening (db);
}

float VN2_DbfsMeterComponent::outerLine (float db, float c) const noexcept
{
    const auto u = scale * 800.0f / 840.0f;
    return 0.19f * faceHeight + 5.0f * scale - c * u + 24.0f * u * flattening (db);
}

void VN2_DbfsMeterComponent::resized()
{
    scale = findWindowScale();
    faceWidth = (float) getWidth();
    faceHeight = (float) getHeight();
    const auto s = scale, cx = 0.5f * faceWidth;

    auto standard = VN2_NeedleGeometry::makeStandardNeedleAndMask (faceWidth, faceHeight, s);
    pivot = standard.pivot;
    needlePath = std::move (standard.needle);
    maskPath = std::move (standard.mask);
    const auto tipY = 0.2f * faceHeight + 5.0f * s;
    rmsNeedlePath = VN2_NeedleGeometry::makeNeedle (cx, pivot.y, tipY, 1.25f * s);
    holdNeedlePath = VN2_NeedleGeometry::makeNeedle (cx, pivot.y, tipY, 1.0f * s);

    windowPath.clear();
    hubPath.clear();

    rmsLabelBox = halfThenWholePixels (40.0f * s, 163.0f * s, 60.0f * s, 22.0f * s);
    peakLabelBox = halfThenWholePixels (286.0f * s, 163.0f * s, 60.0f * s, 22.0f * s);
    rmsValueBox = valueBoxUnder (rmsLabelBox, s);
    peakValueBox = valueBoxUnder (peakLabelBox, s);

    valueFontHeight = 20.0f * s;
    labelFont = faceFont.withHeight (16.5f * s);
}

void VN2_DbfsMeterComponent::paint (juce::Graphics& g)
{
    paintFaceImage (g, faceImage, faceSnapshot, faceAtOneX);

    const auto rotated = [this] (float angle) { return juce::AffineTransform::rotation (angle, pivot.x, pivot.y); };

    if (showHoldNeedle)
    {
        g.setColour (juce::Colours::darkgrey);
        g.fillPath (holdNeedlePath, rotated (holdAngle));
    }
    if (showRmsNeedle)
    {
        g.setColour (VN2d::Colours::dbfsRedNeedle);
        g.fillPath (rmsNeedlePath, rotated (rmsAngle));
    }
    g.setColour (juce::Colours::black);
    g.fillPath (needlePath, rotated (needleAngle));

    if (showValueTexts)
    {
        g.setColour (juce::Colours::grey);
        g.setFont (labelFont);
        g.drawFittedText ("RMS", rmsLabelBox, juce::Justification::centred, 1);
        g.drawFittedText ("PEAK", peakLabelBox, juce::Justification::centred, 1);
        g.setFont (labelFont.withHeight (valueFontHeight));
        g.drawFittedText (readOut (holdTextDb), peakValueBox, juce::Justification::centred, 1);
        g.setColour (VN2d::Colours::dbfsRedNeedle);
        g.drawFittedText (readOut (rmsTextDb), rmsValueBox, juce::Justification::centred, 1);
        g.setColour (juce::Colours::black);
    }

    g.setColour (juce::Colours::black);
    g.fillPath (maskPath);
}

void VN2_DbfsMeterComponent::prepareMeterFace()
{
    const auto W = faceWidth, H = faceHeight, s = scale, cx = 0.5f * W;
    const auto u = s * 800.0f / 840.0f;
    const auto imageWidth = juce::jmax (1, juce::roundToInt (2.0f * W)), imageHeight = juce::jmax (1, juce::roundToInt (2.0f * H));
    juce::Image image (juce::Image::ARGB, imageWidth, imageHeight, true);
    juce::Graphics g (image);
    const auto toImage = juce::AffineTransform::scale (2.0f);
    const auto px = [] (float v) { return juce::roundToInt (2.0f * v); };

    // Scale elements are built upright on the vertical through cx and turned to their level.
    const auto turned = [&] (float db) { return juce::AffineTransform::rotation (scaleAngle (db), cx, pivot.y); };

    struct Tick
    {
        float db, c;
    };
    std::vector<Tick> tickList;
    for (auto d : { -40.0f, -30.0f, -20.0f, -10.0f })
        tickList.push_back ({ d, 19.0f });
    for (auto d : { -35.0f, -25.0f, -15.0f, -5.0f })
        tickList.push_back ({ d, 10.0f });
    for (int d = -9; d <= -6; ++d)
        tickList.push_back ({ (float) d, 2.8f });
    for (int d = -4; d <= -1; ++d)
        tickList.push_back ({ (float) d, 2.8f });
    tickList.push_back ({ 0.0f, 22.0f });
    for (int d = 1; d <= 4; ++d)
        tickList.push_back ({ (float) d, 11.0f });
    tickList.push_back ({ 5.0f, 22.0f });
    tickList.push_back ({ 6.0f, 10.0f });
    std::sort (tickList.begin(), tickList.end(), [] (const Tick& a, const Tick& b) { return a.db < b.db; });

    juce::Path greyTicks, redTicks;
    for (const auto& t : tickList)
    {
        const auto top = outerLine (t.db, t.c), bottom = innerBaseline (t.db);
        juce::Path tickPath;
        tickPath.addRoundedRectangle (cx - u, top, 2.0f * u, bottom - top, u);
        (t.db <= 0.0f ? greyTicks : redTicks).addPath (tickPath, turned (t.db));
    }

    // Red zone: a band over the inner ends of the ticks from 0 to +6 dB.
    juce::Path inner, outer;
    std::array<juce::Point<float>, 7> innerPoints, outerPoints;
    for (int d = 0; d <= 6; ++d)
    {
        const auto delta = d == 0 ? u : 0.0f;
        innerPoints[(size_t) d] = juce::Point<float> (cx + delta, innerBaseline ((float) d)).transformedBy (turned ((float) d));
        outerPoints[(size_t) d] = juce::Point<float> (cx + delta, 0.19f * H + 5.0f * s - 3.8f * u + 24.0f * u * flattening ((float) d))
                                      .transformedBy (turned ((float) d));
    }
    inner.startNewSubPath (innerPoints[0]);
    for (int d = 1; d <= 6; ++d)
        inner.lineTo (innerPoints[(size_t) d]);
    outer.startNewSubPath (outerPoints[6]);
    for (int d = 5; d >= 0; --d)
        outer.lineTo (outerPoints[(size_t) d]);
    auto redZone = inner.createPathWithRoundedCorners (10.0f * u);
    redZone.lineTo (outerPoints[6]);
    auto outerRounded = outer.createPathWithRoundedCorners (10.0f * u);
    outerRounded.lineTo (innerPoints[0]);
    redZone.addPath (outerRounded);
    redZone.setUsingNonZeroWinding (true);

    // Window: the mask's window without its dome, reaching a little under the black frame.
    windowPath = VN2_NeedleGeometry::makeWindowOutline (W, H, s);
    windowPath.applyTransform (juce::AffineTransform::translation (-cx, 0.0f).scaled (1.0025f, 1.0f).translated (cx, 0.0f));

    hubPath = VN2_NeedleGeometry::makeHubOutline (W, H, s);

    const auto topShade = juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8) 0x1a), 0.0f, 0.0f,
                                                juce::Colours::transparentBlack, 0.0f, 0.25f * (float) imageHeight, false);

    g.setColour (juce::Colours::white);
    g.fillPath (windowPath, toImage);

    g.setGradientFill (topShade);
    g.fillAll();

    auto windowInImage = windowPath;
    windowInImage.applyTransform (toImage);
    FigmaShadow { juce::Colours::black.withAlpha ((juce::uint8) 0x52), { 0, px (5.0f * u) }, px (6.0f * u), px (6.0f * u) }
        .drawInnerShadowForPath (g, windowInImage);

    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (hubPath, toImage);
        VN2_NeedleGeometry::drawMeterMovement (g, juce::Rectangle<float> (0.0f, 0.325f * W, W, 0.275f * W).transformedBy (toImage));
    }

    auto hubInImage = hubPath;
    hubInImage.applyTransform (toImage);
    FigmaShadow { juce::Colours::black.withAlpha ((juce::uint8) 0x52), { 0, px (2.0f * u) }, px (4.0f * u), px (4.0f * u) }
        .drawInnerShadowForPath (g, hubInImage);

    const auto shrunk = juce::AffineTransform::translation (-cx, -0.5f * H).scaled (0.9725f, 0.95f).translated (cx, 0.5f * H);
    g.setGradientFill (topShade);
    g.fillPath (windowPath, shrunk.followedBy (toImage));

    struct Label
    {
        const char* text;
        float x, y;
        bool red;
    };
    const Label labels[] = { { "-40", 21.0f, 58.4f, false },  { "-30", 88.5f, 31.4f, false }, { "-20", 156.0f, 20.4f, false },
                             { "-10", 228.0f, 23.4f, false }, { "0", 299.8f, 42.4f, true },   { "+5", 337.5f, 31.4f, true } };
    const auto drawLabels = [&] (bool red)
    {
        g.setFont (faceFont.withHeight (2.0f * 24.0f * u));
        g.setColour (red ? VN2d::Colours::dbfsRedNeedle : scaleGrey);
        for (const auto& label : labels)
            if (label.red == red)
                g.drawFittedText (label.text, px (label.x * u), px (label.y * u), px (43.0f * u), px (43.0f * u),
                                  juce::Justification::centred, 1);
    };

    drawLabels (false);
    g.setColour (scaleGrey);
    g.fillPath (greyTicks, toImage);
    g.setColour (VN2d::Colours::dbfsRedNeedle);
    g.fillPath (redTicks, toImage);
    drawLabels (true);
    g.setColour (VN2d::Colours::dbfsRedNeedle);
    g.fillPath (redZone, toImage);

    faceImage = image;
}
