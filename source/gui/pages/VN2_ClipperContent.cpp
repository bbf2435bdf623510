#include "VN2_ClipperContent.h"

#include "PageForms.h"

#include <gui/look/Palettes.h>

namespace
{
// The lines in design units: a small diamond at the start that runs on into the line, most ending in another.
const std::vector<juce::Point<float>> connectorPoints[VN2_ClipperContent::numConnectors] = {
    { { 148.75f, 49.25f }, { 147, 51 }, { 145, 49 }, { 147, 47 }, { 149, 49 }, { 203, 49 } },
    { { 152.75f, 239.25f }, { 151, 241 }, { 149, 239 }, { 151, 237 }, { 153, 239 }, { 193, 239 }, { 203, 229 },
      { 203, 49 }, { 220, 32 }, { 314, 32 }, { 316, 34 }, { 318, 32 }, { 316, 30 }, { 314.25f, 31.75f } },
    { { 425.75f, 22.25f }, { 424, 24 }, { 422, 22 }, { 424, 20 }, { 426, 22 }, { 564, 22 }, { 572, 30 }, { 572, 41 },
      { 574, 43 }, { 576, 41 }, { 574, 39 }, { 571.75f, 41.25f } },
    { { 418.75f, 38.25f }, { 417, 40 }, { 415, 38 }, { 417, 36 }, { 419, 38 }, { 520, 38 }, { 530, 48 }, { 530, 145 },
      { 572, 187 }, { 572, 201 }, { 574, 203 }, { 576, 201 }, { 574, 199 }, { 571.75f, 201.25f } }
};

const juce::NormalisableRange<double> clipperRange { 1.0, 100.0, 1.0 };
const juce::NormalisableRange<double> trimRange { -8.0, 8.0, (double) 0.1f };
} // namespace

VN2_ClipperContent::VN2_ClipperContent (QF_OSC_Processor& oscilloscopeBuffer, Varnel2ParamsManager& registryToUse)
    : VN2_Component ({}),
      oscBuffer (oscilloscopeBuffer),
      registry (registryToUse),
      binder (registryToUse, *this, *this, *this)
{
    PageBinder::SliderRow clipperRow;
    clipperRow.paramId = ParamData::clipper;
    clipperRow.range = clipperRange;
    clipperRow.resetValue = 10.0;
    clipperRow.caption = "CLIPPER";
    clipperRow.textFromValue = [] (double value) { return clipperText (value); };
    clipperRow.valueFromText = [this] (const juce::String& text)
    {
        return PageForms::Clipper::valueFromText (text, clipperSlider.getValue());
    };
    binder.bindSlider (clipperSlider, clipperRow);

    PageBinder::SliderRow trimRow;
    trimRow.paramId = ParamData::clipperTrim;
    trimRow.range = trimRange;
    trimRow.resetValue = 0.0;
    trimRow.caption = "CLIP TRIM";
    trimRow.suffix = " dB";
    trimRow.signedValue = true;
    trimRow.typedUnit = "dB";
    binder.bindSlider (trimSlider, trimRow);

    trimSlider.onValueChange = [this, write = trimSlider.onValueChange]
    {
        if (write)
            write();
        applyTrimProportion (trimSlider.getValue());
    };

    const auto animate = [this] { updateAnimatedElements(); };
    binder.bindToggle (clipperButton, "CLIPPER", ParamData::clipperEngage, animate);
    binder.bindToggle (saturationButton, "SATURATION", ParamData::softClipEnable, animate);
    binder.bindToggle (hardClipButton, "HARD CLIP", ParamData::hardClipEnable, animate);

    addAndMakeVisible (trimPicture);
    addAndMakeVisible (softClipPicture);
    addAndMakeVisible (hardClipPicture);

    // The processor's readiness is first looked at when it next changes, unless it is ready already: an editor
    // opened after the host prepared shows its oscilloscope a second later too.
    binder.listenToSettings ({ ParamData::processorReadyToPlay }, QfParamsManager::noInitialCallback);
    binder.listenTo ({ ParamData::clipper, ParamData::clipperTrim, ParamData::clipperEngage, ParamData::softClipEnable,
                       ParamData::hardClipEnable });

    if ((bool) registry.getNonAutomatableParamValue (ParamData::processorReadyToPlay))
        startTimer (readyWaitMs);
}

VN2_ClipperContent::~VN2_ClipperContent()
{
    binder.stopListening();
    stopTimer();
    oscilloscope.reset();
}

juce::String VN2_ClipperContent::clipperText (double value)
{
    return PageForms::Clipper::percentText (value) + "\n" + PageForms::Clipper::timeText (value);
}

float VN2_ClipperContent::trimProportion (double trimValue, const juce::Range<double>& range)
{
    const auto start = range.getStart();
    const auto span = juce::jmax (range.getEnd(), start) - start;
    if (! (span > 0.0) || ! std::isfinite (trimValue))
        return 0.0f;

    return (float) juce::jlimit (0.0, 1.0, (trimValue - start) / span);
}

bool VN2_ClipperContent::isOn (int paramId) const
{
    return paramId < registry.getNumAutomatableParams() && registry.getParamValue (paramId) > 0.5f;
}

void VN2_ClipperContent::paramValueChanged (int id, float value)
{
    switch (id)
    {
        case ParamData::clipperEngage:
            PageBinder::show (clipperButton, value);
            updateAnimatedElements();
            break;

        case ParamData::softClipEnable:
            PageBinder::show (saturationButton, value);
            updateAnimatedElements();
            break;

        case ParamData::hardClipEnable:
            PageBinder::show (hardClipButton, value);
            updateAnimatedElements();
            break;

        case ParamData::clipper:
            PageBinder::show (clipperSlider, value);
            break;

        case ParamData::clipperTrim:
            PageBinder::show (trimSlider, value);
            applyTrimProportion (trimSlider.getValue());
            break;

        default:
            break;
    }
}

void VN2_ClipperContent::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id == ParamData::processorReadyToPlay && (bool) value)
        startTimer (readyWaitMs);
}

void VN2_ClipperContent::timerCallback()
{
    if (! (bool) registry.getNonAutomatableParamValue (ParamData::processorReadyToPlay))
        return;

    stopTimer();
    buildOscilloscope();
}

void VN2_ClipperContent::applyTrimProportion (double trimValue)
{
    const auto p = trimProportion (trimValue, trimSlider.getRange());

    for (auto* picture : { (ClipTrimAnimPict*) &trimPicture, (ClipTrimAnimPict*) &softClipPicture,
                           (ClipTrimAnimPict*) &hardClipPicture })
    {
        picture->trimProportion = p;
        picture->triggerAsyncUpdate();
    }

    if (oscilloscope != nullptr)
        oscilloscope->clipThreshold = 1.0f - p;
}

void VN2_ClipperContent::updateAnimatedElements()
{
    const auto engaged = isOn (ParamData::clipperEngage);
    const auto saturation = isOn (ParamData::softClipEnable);
    const auto hard = isOn (ParamData::hardClipEnable);

    if (trimPicture.active != engaged)
    {
        trimPicture.active = engaged;
        trimPicture.repaint();
    }

    const auto mode = engaged && saturation ? SoftClipAnimPict::saturation : SoftClipAnimPict::plain;
    softClipPicture.saturationMode = mode;
    softClipPicture.triggerAsyncUpdate();

    hardClipPicture.saturationMode = mode;
    hardClipPicture.triggerAsyncUpdate();
    hardClipPicture.hard = engaged && hard;
    hardClipPicture.triggerAsyncUpdate();

    repaint();
}

void VN2_ClipperContent::buildOscilloscope()
{
    // The old view goes first: the buffer must never be left pointing at a deleted view, nor lose a live one.
    if (oscilloscope != nullptr)
        removeChildComponent (oscilloscope.get());
    oscilloscope.reset();

    oscilloscope = std::make_unique<VN2_ClipperVisualisation> (oscBuffer, oscilloscopeClock);
    if (oscilloscopeFrames)
        oscilloscope->setFrameSource (oscilloscopeFrames());

    const auto trim = ParamData::clipperTrim < registry.getNumAutomatableParams()
                          ? (double) registry.getParamValue (ParamData::clipperTrim)
                          : trimSlider.getRange().getStart();
    oscilloscope->clipThreshold = 1.0f - trimProportion (trim, trimSlider.getRange());

    // Off until the instance's condition says otherwise, so a view built behind another page never starts the
    // audio flowing.
    applyInstanceCondition();
    oscilloscope->setBounds (scaled (270, 83, 200, 200));
    addChildComponent (*oscilloscope);
    oscilloscope->setVisible (isVisible());
    applyInstanceCondition();
}

void VN2_ClipperContent::applyInstanceCondition()
{
    const auto shown = (int) registry.getNonAutomatableParamValue (ParamData::contentView) == 2;
    oscilloscope->setVisualOn (shown && isOn (ParamData::engage) && isOn (ParamData::clipperEngage));
}

void VN2_ClipperContent::visibilityChanged()
{
    VN2_Component::visibilityChanged();

    if (oscilloscope != nullptr)
        oscilloscope->setVisible (isVisible());
}

juce::Rectangle<int> VN2_ClipperContent::scaled (int x, int y, int w, int h) const
{
    return { juce::roundToInt ((float) x * scale), juce::roundToInt ((float) y * scale),
             juce::roundToInt ((float) w * scale), juce::roundToInt ((float) h * scale) };
}

void VN2_ClipperContent::resized()
{
    VN2_Component::resized();

    clipperButton.setBounds (scaled (320, 15, 100, 25));
    clipperSlider.setBounds (scaled (65, 40, 100, 75));
    trimSlider.setBounds (scaled (65, 230, 100, 75));
    saturationButton.setBounds (scaled (570, 40, 120, 25));
    hardClipButton.setBounds (scaled (570, 200, 120, 25));
    trimPicture.setBounds (scaled (54, 129, 121, 110));
    softClipPicture.setBounds (scaled (569, 68, 121, 110));
    hardClipPicture.setBounds (scaled (569, 228, 121, 110));

    if (oscilloscope != nullptr)
        oscilloscope->setBounds (scaled (270, 83, 200, 200));

    buildConnectors();
}

void VN2_ClipperContent::buildConnectors()
{
    for (int i = 0; i < numConnectors; ++i)
    {
        juce::Path line;
        const auto& points = connectorPoints[i];
        line.startNewSubPath (points.front() * scale);
        for (size_t k = 1; k < points.size(); ++k)
            line.lineTo (points[k] * scale);

        auto& stroked = connectors[(size_t) i];
        stroked.clear();
        juce::PathStrokeType (scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (stroked, line, {}, 4.0f);
    }

    for (auto& pair : glows)
        for (auto& glow : pair)
            glow = {};
}

std::array<juce::Colour, VN2_ClipperContent::numConnectors> VN2_ClipperContent::connectorColours() const
{
    const auto lit = VN2_Colours::Main_color;
    const auto dark = VN2_Colours::Main_color_dark;

    if (! isOn (ParamData::clipperEngage))
        return { dark, dark, dark, dark };

    return { lit, lit, isOn (ParamData::softClipEnable) ? lit : dark, isOn (ParamData::hardClipEnable) ? lit : dark };
}

void VN2_ClipperContent::drawGlow (juce::Graphics& g, int index, bool lit)
{
    auto& glow = glows[(size_t) index][lit ? 1 : 0];
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! glow.image.isValid() || glow.pixelScale != pixelScale)
    {
        const auto& path = connectors[(size_t) index];
        const auto radius = juce::roundToInt (5.0f * scale);
        glow.area = path.getBounds().getSmallestIntegerContainer().expanded (radius + 2);
        glow.pixelScale = pixelScale;
        glow.image = juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) glow.area.getWidth() * pixelScale)),
                                  juce::jmax (1, juce::roundToInt ((float) glow.area.getHeight() * pixelScale)), true);

        juce::Graphics imageGraphics (glow.image);
        imageGraphics.addTransform (juce::AffineTransform::translation ((float) -glow.area.getX(), (float) -glow.area.getY())
                                        .scaled (pixelScale));
        const auto colour = lit ? VN2_Colours::Main_color : VN2_Colours::Main_color_dark;
        const FigmaShadow shadow { colour.withAlpha ((juce::uint8) 0x80), {}, radius, 0 };
        shadow.drawOuterShadowForPath (imageGraphics, path, true);
        ++glowRenders;
    }

    g.drawImageTransformed (glow.image, juce::AffineTransform::scale (1.0f / glow.pixelScale)
                                            .translated ((float) glow.area.getX(), (float) glow.area.getY()));
}

void VN2_ClipperContent::paint (juce::Graphics& g)
{
    const auto colours = connectorColours();
    const auto isLit = [&colours] (int i) { return colours[(size_t) i] == VN2_Colours::Main_color; };
    const auto fill = [&] (int i)
    {
        g.setColour (colours[(size_t) i]);
        g.fillPath (connectors[(size_t) i]);
    };

    if (isOn (ParamData::clipperEngage))
    {
        drawGlow (g, 0, isLit (0));
        drawGlow (g, 1, isLit (1));
        fill (0);
        fill (1);
        drawGlow (g, 2, isLit (2));
        fill (2);
        drawGlow (g, 3, isLit (3));
        fill (3);
        return;
    }

    for (int i = 0; i < numConnectors; ++i)
        drawGlow (g, i, false);
    for (int i = 0; i < numConnectors; ++i)
        fill (i);
}
