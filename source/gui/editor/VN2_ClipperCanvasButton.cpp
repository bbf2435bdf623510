/*
 * Draws the clipper section button: a power toggle plus a pictogram of one sine period shown
 * twice, unchanged and as the clipper would shape it. The curves come from the trim, engage and
 * the soft and hard clip switches read from the registry. Trim and switch changes only mark the
 * image stale, and it is rendered again on the next paint. Engage changes and toggle clicks render
 * it at once. The image uses the shared SectionPictogram sizes and glow, and resizing also marks
 * it stale, so a run of resizes renders it once.
 */
#include "VN2_ClipperCanvasButton.h"

#include <gui/look/Palettes.h>

using namespace ParamData;

float VN2_ClipperCanvasButton::wave (float t)
{
    // One full sine period as t runs from 0 to 1.
    return std::sin (juce::MathConstants<float>::twoPi * t);
}

float VN2_ClipperCanvasButton::soft (float x, float k)
{
    const auto sign = x < 0.0f ? -1.0f : 1.0f;
    // atan of k times the magnitude is divided by atan(k), so 0 maps to 0 and 1 to 1, with odd
    // symmetry; a larger k bends the curve harder.
    return sign * std::atan (std::abs (x) * k) / std::atan (k);
}

float VN2_ClipperCanvasButton::hard (float x, float limit)
{
    const auto sign = x < 0.0f ? -1.0f : 1.0f;
    // Clamps the magnitude to limit and keeps the sign.
    return sign * juce::jmin (limit, std::abs (x));
}

VN2_ClipperCanvasButton::Curves VN2_ClipperCanvasButton::computeCurves (float clipperEngage, float trimDb, float softClipEnable,
                                                                         float hardClipEnable)
{
    // Maps trim from -8 to +8 dB onto 0 to 1. Example: 0 dB gives t = 0.5, gain 1.5 and kSoft 6.5;
    // -8 dB or below gives gain 1 and kSoft 4.5.
    const auto t = juce::jlimit (0.0f, 1.0f, (trimDb + 8.0f) / 16.0f);
    const auto gain = 1.0f + t, kSoft = 4.5f + 4.0f * t;
    // Engage counts as on for any non-zero value, while the two clip switches need more than 0.5.
    const auto on = clipperEngage != 0.0f, softOn = softClipEnable > 0.5f, hardOn = hardClipEnable > 0.5f;

    Curves curves;
    curves.reference.reserve (curvePoints);
    curves.clipped.reserve (curvePoints);
    // Both curves start at the origin, and the loop fills points 1 to curvePoints - 1, so x
    // reaches exactly 1 at the last point.
    curves.reference.push_back ({ 0.0f, 0.0f });
    curves.clipped.push_back ({ 0.0f, 0.0f });

    for (int i = 1; i < curvePoints; ++i)
    {
        const auto x = (float) i / (float) (curvePoints - 1);
        const auto w = wave (x);
        auto y = w;

        // Hard clipping clamps the soft-clipped wave when soft is on as well, otherwise the wave
        // raised by the trim gain; with engage off the clipped curve equals the reference.
        if (on && hardOn)
            y = hard (softOn ? soft (w, kSoft) : w * gain, hardLimit);
        else if (on && softOn)
            y = soft (w, kSoft);
        else if (on)
            y = w * gain;

        curves.reference.push_back ({ x, w });
        curves.clipped.push_back ({ x, y });
    }

    return curves;
}

VN2_ClipperCanvasButton::VN2_ClipperCanvasButton (Varnel2ParamsManager& registry)
    : VN2_CanvasButton ({}), params (registry), powerButton (VN2_Pictograms::engage, "CLIPPER")
{
    powerButton.setHintParamId (params, automatableParamId, clipperEngage);
    addAndMakeVisible (powerButton);
    // The click writes the new power state, then renders the pictogram at once instead of waiting
    // for the next paint.
    powerButton.onClick = [this]
    {
        writeSectionPower (params, *this, clipperEngage, powerButton.getToggleState());
        preparePictogramImage();
    };

    waveFunction = wave;
    softClipFunction = soft;
    hardClipFunction = hard;

    setSectionHint (*this, params, hintText);

    // Listening to all four inputs, so the pictogram and the toggle follow automation and preset
    // changes.
    for (auto id : { clipperTrim, clipperEngage, softClipEnable, hardClipEnable })
        params.addParamListener (this, id, QfParamsManager::initialCallback);
}

VN2_ClipperCanvasButton::~VN2_ClipperCanvasButton()
{
    for (auto id : { clipperTrim, clipperEngage, softClipEnable, hardClipEnable })
        params.removeParamListener (this, id);
}

void VN2_ClipperCanvasButton::resized()
{
    VN2_CanvasButton::resized();
    powerButton.setBounds (SectionPictogram::childBounds (scale));
    // Marks the image stale instead of rendering, so only the paint after a run of resizes renders
    // it.
    pictogram.stale = true;
    repaint();
}

void VN2_ClipperCanvasButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // The base paint goes first so that the pictogram is drawn over it.
    VN2_CanvasButton::paintButton (g, highlighted, down);

    if (pictogram.stale)
    {
        // The flag is cleared before rendering, so a repaint during the render does not start a
        // second one.
        pictogram.stale = false;
        renderPicture();
    }

    pictogram.draw (g, pictogramOpacity());
}

void VN2_ClipperCanvasButton::preparePictogramImage()
{
    renderPicture();
    repaint();
}

void VN2_ClipperCanvasButton::renderPicture()
{
    const auto s = scale;
    powerButton.setBounds (SectionPictogram::childBounds (s));
    pictogram.image = SectionPictogram::newImage (s);

    const auto curves = computeCurves (params.getParamValue (clipperEngage), params.getParamValue (clipperTrim),
                                       params.getParamValue (softClipEnable), params.getParamValue (hardClipEnable));

    // Flips y, then maps x from 0 to 1 onto 40 to 215 and y from 1 to -1 onto 50 to 150, times the
    // scale. Example: at scale 1 the wave's peak at x = 0.25 lands at (83.75, 50).
    const auto onScreen = juce::AffineTransform::scale (1.0f, -1.0f).scaled (175.0f * s, 50.0f * s).translated (40.0f * s, 100.0f * s);
    const auto outlineOf = [&onScreen] (const std::vector<juce::Point<float>>& points, float thickness)
    {
        juce::Path line;
        line.startNewSubPath (points.front());
        for (size_t i = 1; i < points.size(); ++i)
            line.lineTo (points[i]);
        line.applyTransform (onScreen);

        juce::Path outline;
        juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, line);
        return outline;
    };

    // The reference line is half as thick as the clipped curve, so the clipped shape stands out.
    const auto reference = outlineOf (curves.reference, 2.0f * s);
    const auto clipped = outlineOf (curves.clipped, 4.0f * s);

    juce::Graphics g (pictogram.image);
    // Both glows are drawn before either fill, so no glow covers a line; the clipped curve is
    // filled last and sits over the reference.
    SectionPictogram::glow (VN2_Colours::Main_color_dark.withAlpha ((juce::uint8) 0x1a), s).drawOuterShadowForPath (g, reference, true);
    SectionPictogram::glow (VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x1a), s).drawOuterShadowForPath (g, clipped, true);
    g.setColour (VN2_Colours::Main_color_dark);
    g.fillPath (reference);
    g.setColour (VN2_Colours::Main_color);
    g.fillPath (clipped);

    pictogram.position = SectionPictogram::positionFor (s);
    ++pictogram.renders;
}

void VN2_ClipperCanvasButton::paramValueChanged (int id, float value)
{
    switch (id)
    {
        case clipperTrim:
        case softClipEnable:
        case hardClipEnable:
            pictogram.stale = true;
            repaint();
            break;

        case clipperEngage:
            // Set without notification, so the toggle's onClick does not write engage back to the
            // registry.
            powerButton.setToggleState (value > 0.5f, juce::dontSendNotification);
            preparePictogramImage();
            break;

        default:
            break;
    }
}
