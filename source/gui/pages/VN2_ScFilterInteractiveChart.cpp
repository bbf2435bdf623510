#include "VN2_ScFilterInteractiveChart.h"

#include <gui/look/Palettes.h>
#include <gui/widgets/EditorLayout.h>

#include <cmath>

namespace
{
constexpr int chartIds[] = { ParamData::hpfEnable, ParamData::hpfFreq, ParamData::mfEnable, ParamData::mfFreq };
constexpr float highPassTravel = 67.0f, midBoostTravel = 36.0f;

juce::Path strokedOutline (const juce::Path& path, float thickness)
{
    juce::Path out;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (out, path, {}, 4.0f);
    return out;
}

juce::Path circle (float x, float y, float diameter)
{
    juce::Path p;
    p.addEllipse (x - diameter / 2.0f, y - diameter / 2.0f, diameter, diameter);
    return p;
}

void drawDot (juce::Graphics& g, const juce::Path& dot, float shift, juce::Colour stroke, float width)
{
    const auto t = juce::AffineTransform::translation (shift, 0.0f);
    g.setColour (VN2_Colours::Background);
    g.fillPath (dot, t);
    g.setColour (stroke);
    g.strokePath (dot, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), t);
}
} // namespace

VN2_ScFilterInteractiveChart::VN2_ScFilterInteractiveChart (Varnel2ParamsManager& registryToUse) : registry (registryToUse)
{
    for (auto id : chartIds)
        registry.addParamListener (this, id, QfParamsManager::initialCallback);
}

VN2_ScFilterInteractiveChart::~VN2_ScFilterInteractiveChart()
{
    closeGesture();
    for (auto id : chartIds)
        registry.removeParamListener (this, id);
}

namespace
{
// An open shape of two cubic segments, as the design gives its curves.
juce::Path twoCubics (std::array<float, 14> v)
{
    juce::Path p;
    p.setUsingNonZeroWinding (true);
    p.startNewSubPath (v[0], v[1]);
    p.cubicTo (v[2], v[3], v[4], v[5], v[6], v[7]);
    p.cubicTo (v[8], v[9], v[10], v[11], v[12], v[13]);
    return p;
}
} // namespace

juce::Path VN2_ScFilterInteractiveChart::highPassShape()
{
    return twoCubics ({ 1.0f, 52.0f, 1.0f, 52.0f, 22.5f, 1.0f, 39.5f, 1.0f, 44.4739f, 1.0f, 177.0f, 1.0f, 177.0f, 1.0f });
}

juce::Path VN2_ScFilterInteractiveChart::bellShape()
{
    return twoCubics ({ 0.39f, 36.0f, 23.3465f, 36.0f, 33.3478f, 1.0f, 41.0f, 1.0f, 48.6522f, 1.0f, 58.6535f, 36.0f, 81.61f, 36.0f });
}

float VN2_ScFilterInteractiveChart::highPassFrequencyForShift (float shift, float s)
{
    return juce::jlimit (20.0f, 200.0f, shift * 180.0f / (highPassTravel * s) + 20.0f);
}

float VN2_ScFilterInteractiveChart::highPassValueForFrequency (float hz)
{
    return std::nearbyint (hz / 10.0f) * 10.0f;
}

void VN2_ScFilterInteractiveChart::resized()
{
    scale = EditorLayout::of (*this).uiScale;
    const auto s = scale;
    const auto w = (float) getWidth();
    clipRectangle = getLocalBounds();

    baseLine.clear();
    baseLine.addRectangle (0.0f, 48.5f * s, w, s);

    auto curve = highPassShape();
    curve.applyTransform (curve.getTransformToScaleToFit ({ -8.0f * s, 49.0f * s, w, 53.0f * s }, false));
    const auto dot = curve.getPointAlongPath (50.0f * s);
    highPassDotX = dot.x;
    highPassDotY = dot.y;
    highPassDot = circle (dot.x, dot.y, 4.0f * s);
    highPassOffset = highPassTravel * s * (param (ParamData::hpfFreq) - 20.0f) / 180.0f;
    placeHighPassHitArea();
    highPassCurve = strokedOutline (curve, s);

    bellArea = juce::Rectangle<float> (113.0f, 14.0f, 81.0f, 35.0f) * s;
    bellCentreX = bellArea.getX() + bellArea.getWidth() / 2.0f;
    auto bell = bellShape();
    bell.applyTransform (bell.getTransformToScaleToFit (bellArea, false));
    midBoostBell = strokedOutline (bell, s);
    midBoostOffset = midBoostTravel * s * param (ParamData::mfFreq);
    midBoostDot = circle (bellCentreX, 14.0f * s, 4.0f * s);
    placeMidBoostHitArea();
}

void VN2_ScFilterInteractiveChart::placeHighPassHitArea()
{
    highPassHitArea = juce::Rectangle<float> (16.0f * scale, 16.0f * scale)
                          .withCentre ({ highPassDotX + highPassOffset, highPassDotY });
}

void VN2_ScFilterInteractiveChart::placeMidBoostHitArea()
{
    midBoostHitArea = juce::Rectangle<float> (16.0f * scale, 16.0f * scale)
                          .withCentre ({ bellCentreX + midBoostOffset, 14.0f * scale });
}

void VN2_ScFilterInteractiveChart::paramValueChanged (int id, float value)
{
    if (id == ParamData::hpfFreq)
    {
        highPassOffset = highPassTravel * scale * (value - 20.0f) / 180.0f;
        placeHighPassHitArea();
    }
    else if (id == ParamData::mfFreq)
    {
        midBoostOffset = midBoostTravel * scale * (float) juce::roundToInt (value);
        placeMidBoostHitArea();
    }
    else if (id != ParamData::hpfEnable && id != ParamData::mfEnable)
    {
        return;
    }

    repaint();
}

bool VN2_ScFilterInteractiveChart::inside (juce::Rectangle<float> area, juce::Point<int> p)
{
    const auto x = (float) p.x, y = (float) p.y;
    return x >= area.getX() && x < area.getRight() && y >= area.getY() && y < area.getBottom();
}

void VN2_ScFilterInteractiveChart::mouseEnter (const juce::MouseEvent&)
{
    mouseOver = true;
    repaint();
}

void VN2_ScFilterInteractiveChart::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    repaint();
}

void VN2_ScFilterInteractiveChart::mouseMove (const juce::MouseEvent& event)
{
    const auto onHighPass = inside (highPassHitArea, event.getPosition());
    const auto onMidBoost = ! onHighPass && inside (midBoostHitArea, event.getPosition());

    if (onHighPass != highPassHovered || onMidBoost != midBoostHovered)
    {
        highPassHovered = onHighPass;
        midBoostHovered = onMidBoost;
        repaint();
    }
}

void VN2_ScFilterInteractiveChart::mouseDown (const juce::MouseEvent& event)
{
    if (inside (highPassHitArea, event.getPosition()))
    {
        if (! highPassDragging)
        {
            highPassDragStart = highPassDragPosition = highPassOffset;
            highPassDragging = true;
        }
        midBoostDragging = false;
        openGesture (ParamData::hpfFreq);
    }
    else if (inside (midBoostHitArea, event.getPosition()))
    {
        if (! midBoostDragging)
        {
            midBoostDragStart = midBoostDragPosition = midBoostOffset;
            midBoostDragging = true;
        }
        highPassDragging = false;
        openGesture (ParamData::mfFreq);
    }

    mouseOver = true;
    repaint();
}

void VN2_ScFilterInteractiveChart::mouseDrag (const juce::MouseEvent& event)
{
    const auto moved = (float) (event.getPosition().x - event.getMouseDownX());

    if (highPassDragging)
    {
        const auto f = highPassFrequencyForShift (moved + highPassDragStart, scale);
        highPassDragPosition = (f - 20.0f) * highPassTravel * scale / 180.0f;
        write (ParamData::hpfFreq, highPassValueForFrequency (f));
        repaint();
    }
    else if (midBoostDragging)
    {
        const auto d = juce::jlimit (0.0f, midBoostTravel * scale, moved + midBoostDragStart);
        midBoostDragPosition = d;
        write (ParamData::mfFreq, d / (midBoostTravel * scale) >= 0.5f ? 1.0f : 0.0f);
        repaint();
    }
}

void VN2_ScFilterInteractiveChart::mouseUp (const juce::MouseEvent&)
{
    highPassDragging = midBoostDragging = false;
    closeGesture();
    repaint();
}

void VN2_ScFilterInteractiveChart::mouseDoubleClick (const juce::MouseEvent&)
{
    const auto id = midBoostHovered ? (int) ParamData::mfEnable : highPassHovered ? (int) ParamData::hpfEnable : -1;
    if (id < 0)
        return;

    const auto value = param (id) > 0.5f ? 0.0f : 1.0f;
    if (gestureId == id)
    {
        write (id, value);
        return;
    }

    registry.beginParamGesture (nullptr, id);
    registry.setParamValue (nullptr, id, value);
    registry.endParamGesture (nullptr, id);
}

void VN2_ScFilterInteractiveChart::openGesture (int id)
{
    if (gestureId == id)
        return;
    closeGesture();
    gestureId = id;
    registry.beginParamGesture (nullptr, id);
}

void VN2_ScFilterInteractiveChart::closeGesture()
{
    if (gestureId < 0)
        return;
    registry.endParamGesture (nullptr, std::exchange (gestureId, -1));
}

void VN2_ScFilterInteractiveChart::write (int id, float value)
{
    // No source: the chart hears its own writes like every other listener.
    registry.setParamValue (nullptr, id, value);
}

void VN2_ScFilterInteractiveChart::paint (juce::Graphics& g)
{
    const auto d = isEnabled() ? 1.0f : 0.25f;
    const auto s = scale;
    const auto midBoostOn = param (ParamData::mfEnable) > 0.5f;
    const auto highPassOn = param (ParamData::hpfEnable) > 0.5f;
    const auto at = [] (float shift) { return juce::AffineTransform::translation (shift, 0.0f); };

    if (midBoostOn || mouseOver)
    {
        const auto e = midBoostOn ? 1.0f : 0.4f;
        const auto yellow = VN2_Colours::BoostYellow;

        if (midBoostDragging)
        {
            g.setColour (yellow.withAlpha (0.35f * d * e));
            g.fillPath (midBoostBell, at (midBoostOffset));
            g.setColour (yellow.withAlpha (0.85f * d * e));
            g.fillPath (midBoostBell, at (midBoostDragPosition));
            drawDot (g, midBoostDot, midBoostDragPosition, yellow.withAlpha ((juce::uint8) 0xd9), 1.75f * s);
        }
        else
        {
            g.setColour (yellow.withAlpha (0.85f * d * e));
            g.fillPath (midBoostBell, at (midBoostOffset));
            if (mouseOver)
                drawDot (g, midBoostDot, midBoostOffset,
                         yellow.withAlpha ((juce::uint8) (midBoostHovered ? 0xd9 : midBoostOn ? 0xa3 : 0x57)), 1.25f * s);
        }
    }

    if (highPassOn || mouseOver)
    {
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (clipRectangle);
        const auto a = highPassOn ? 1.0f : 0.4f;
        const auto colour = VN2_Colours::Main_color;

        if (highPassDragging)
        {
            g.setColour (colour.withAlpha ((highPassOn ? 0.5f : 0.2f) * d));
            g.fillPath (highPassCurve, at (highPassOffset));
            g.setColour (colour.withAlpha (a * d));
            g.fillPath (highPassCurve, at (highPassDragPosition));
            drawDot (g, highPassDot, highPassDragPosition, colour, 2.0f * s);
        }
        else
        {
            g.setColour (colour.withAlpha (a * d));
            g.fillPath (highPassCurve, at (highPassOffset));
            if (mouseOver)
                drawDot (g, highPassDot, highPassOffset,
                         colour.withAlpha (highPassHovered ? 1.0f : highPassOn ? 0.75f : 0.4f), 1.5f * s);
        }
    }

    if (! highPassOn)
    {
        g.setColour (VN2_Colours::Main_color.withAlpha (d));
        g.fillPath (baseLine);
    }
}
