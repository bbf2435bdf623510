#include "VN2_FftAnalyserView.h"

#include <gui/look/Palettes.h>

namespace
{
constexpr int settingIds[] = { ParamData::analyserOnOff, ParamData::analyserResolution, ParamData::analyserSpeed,
                               ParamData::analyserFreeze, ParamData::analyserSlope, ParamData::analyserZoom };

const juce::Colour rulerTextColour { 0xff7f7f7f };
} // namespace

VN2_FftAnalyserView::VN2_FftAnalyserView (QfParamsManager& registryToUse, QfFftProcessor& engineToShow)
    : registry (registryToUse),
      engine (engineToShow),
      builder (engineToShow),
      startup (registryToUse, *this, builder, [this] { engine.pullGuiFrame(); })
{
    builder.minFrequency = 10.0f;
    builder.maxFrequency = 30000.0f;
    builder.setChartType (QfFftChartType::filledArea);

    ruller.minFrequency = 10.0f;
    ruller.maxFrequency = 30000.0f;
    ruller.textColour = rulerTextColour;
    ruller.textChanged.store (true);
    ruller.linesChanged.store (true);
    ruller.specialChanged.store (true);

    mask.enabled[QfGradientMask::bottom] = true;
    mask.enabled[QfGradientMask::left] = true;
    mask.enabled[QfGradientMask::top] = false;
    mask.enabled[QfGradientMask::right] = false;
    mask.gradientLengths = { 80, 80, 80, 80 };

    startup.begin();

    for (auto id : settingIds)
        registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
}

VN2_FftAnalyserView::~VN2_FftAnalyserView()
{
    for (auto id : settingIds)
        registry.removeNonAutomatableParamListener (this, id);
}

//==============================================================================
int VN2_FftAnalyserView::fftSizeForResolution (const juce::var& resolution)
{
    const int value = (int) resolution;
    return juce::isPositiveAndNotGreaterThan (value, 13) ? QfFftProcessor::snapFftSize (1 << (value + 3))
                                                         : QfFftProcessor::defaultFftSize;
}

std::optional<double> VN2_FftAnalyserView::settingWithin (const juce::var& value, double low, double high)
{
    if (! (value.isDouble() || value.isInt() || value.isInt64() || value.isBool()))
        return std::nullopt;

    const auto number = (double) value;

    if (! std::isfinite (number))
        return std::nullopt;

    return juce::jlimit (low, high, number);
}

void VN2_FftAnalyserView::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::analyserResolution:
            engine.setFftSize (fftSizeForResolution (value));
            break;

        case ParamData::analyserSpeed:
            if (const auto v = settingWithin (value, minSpeed, maxSpeed))
                speed = *v;

            builder.returnSpeed = (float) speed;
            builder.approachRate = qf_fft_chart::approachRateFor ((float) speed);
            break;

        case ParamData::analyserSlope:
            if (const auto v = settingWithin (value, minSlope, maxSlope))
                slope = *v;

            builder.slopeDbPerOctave = (float) slope;

            if (builder.chartBounds.getWidth() > 0.0f && builder.chartBounds.getHeight() > 0.0f)
                builder.updateBounds();
            break;

        case ParamData::analyserZoom:
            if (const auto v = settingWithin (value, minZoom, maxZoom))
                zoom = *v;

            applyLevelRange();
            break;

        case ParamData::analyserFreeze:
            builder.frozen.store ((bool) value);
            builder.setFallingDownType ((QfFftFallDownType) builder.fallDownType);
            break;

        case ParamData::analyserOnOff:
            engine.setActive ((bool) value);
            startup.setWanted ((bool) value);
            break;

        default:
            break;
    }

    repaint();
}

void VN2_FftAnalyserView::applyLevelRange()
{
    builder.setLevelRange ((float) zoom, juce::jmax (0.0f, (float) zoom));

    if (builder.chartBounds.getWidth() > 0.0f && builder.chartBounds.getHeight() > 0.0f)
        builder.updateBounds();

    ruller.minLevelDb = (float) zoom;
    ruller.maxLevelDb = 0.0f;
    ruller.textChanged.store (true);
    ruller.linesChanged.store (true);
    ruller.specialChanged.store (true);
}

//==============================================================================
float VN2_FftAnalyserView::getScale() const
{
    const auto s = (double) registry.getNonAutomatableParamValue (ParamData::editorSize);
    return std::isfinite (s) && s > 0.0 ? (float) s : 1.0f;
}

void VN2_FftAnalyserView::resized()
{
    const auto s = getScale();
    const int w = getWidth(), h = getHeight();

    builder.chartBounds = { 0.0f, 0.0f, (float) w, (float) h };
    builder.updateBounds();

    curveStrokeWidth = s;

    ruller.setChartRulerBounds (0, 0, w, h);

    const auto ft = juce::jlimit (0.1f, 10000.0f, 9.0f * s);
    ruller.labelFont = juce::Font (ft);
    ruller.cursorFont = juce::Font (ft);
    ruller.levelLabelArea = { -0.4f * ft, -0.6f * ft, 2.5f * ft, 1.2f * ft };
    ruller.frequencyLabelArea = { -1.25f * ft, (float) h - 1.6f * ft, 2.75f * ft, 1.6f * ft };
    ruller.levelCursorLabelArea = { 0.0f, -0.6f * ft, 2.5f * ft, 1.2f * ft };
    ruller.frequencyCursorLabelArea = { -1.25f * ft, (float) h - 1.6f * ft, 2.5f * ft, 1.6f * ft };
    renderCursorBackgrounds (ft);

    ruller.lineThickness = 0.075f * s;

    mask.width = w;
    mask.height = h;
    const int fade = (int) (80.0f * s);
    mask.gradientLengths = { fade, fade, fade, fade };
    mask.updateGradients();
}

void VN2_FftAnalyserView::renderCursorBackgrounds (float fontHeight)
{
    // Kept at twice the read-out size: drawn into the read-out box, it stays sharp on a 2x display too.
    const auto render = [] (float width, float height)
    {
        const int w2 = juce::jmax (1, juce::roundToInt (2.0f * width));
        const int h2 = juce::jmax (1, juce::roundToInt (2.0f * height));
        const int r = juce::jmax (1, h2 / 6);

        juce::Image image (juce::Image::ARGB, w2, h2, true);
        juce::Graphics g (image);
        juce::Path box;
        box.addRoundedRectangle (juce::Rectangle<float> ((float) w2, (float) h2).reduced ((float) r), (float) r);
        FigmaShadow { juce::Colours::black.withAlpha ((juce::uint8) 0xbf), {}, r, 1 }.drawOuterShadowForPath (g, box, true);
        return image;
    };

    ruller.frequencyCursorImage = render (2.5f * fontHeight, 1.6f * fontHeight);
    ruller.levelCursorImage = render (2.5f * fontHeight, 1.2f * fontHeight);
}

void VN2_FftAnalyserView::paint (juce::Graphics& g)
{
    g.fillAll (VN2_Colours::MasterSliderBackground);

    bool expected = true;
    if (ruller.linesChanged.compare_exchange_strong (expected, false))
        ruller.updateLinesPath (ruller.linesPath);

    g.setColour (ruller.linesColour);
    g.fillPath (ruller.linesPath);

    if (startup.isSpectrumVisible() && ! builder.paths.empty())
    {
        const auto& curve = builder.paths.front();
        g.setColour (VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x46));
        g.fillPath (curve);
        g.setColour (VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x96));
        g.strokePath (curve, juce::PathStrokeType (curveStrokeWidth, juce::PathStrokeType::mitered,
                                                   juce::PathStrokeType::butt));
    }

    mask.maskChartsEdgesWithGradient (g, VN2_Colours::MasterSliderBackground);

    expected = true;
    if (ruller.textChanged.compare_exchange_strong (expected, false))
        ruller.updateTextPath (ruller.textPath);

    g.setColour (ruller.textColour);
    g.fillPath (ruller.textPath);

    ruller.drawRullerOnlyCursor (g);
}

//==============================================================================
void VN2_FftAnalyserView::mouseMove (const juce::MouseEvent& event)
{
    ruller.cursorX = event.position.x;
    ruller.cursorY = event.position.y;
    ruller.cursorChanged = true;
    repaint();
}

void VN2_FftAnalyserView::mouseEnter (const juce::MouseEvent& event)
{
    ruller.cursorVisible = true;
    mouseMove (event);
}

void VN2_FftAnalyserView::mouseExit (const juce::MouseEvent& event)
{
    mouseMove (event);
    ruller.cursorVisible = false;
}

juce::String VN2_FftAnalyserView::getCursorFrequencyText() const
{
    return qf_fft_ruler::frequencyCursorText (qf_fft_ruler::frequencyAtX (ruller.cursorX, ruller.minFrequency,
                                                                          ruller.maxFrequency, ruller.rulerWidth));
}

juce::String VN2_FftAnalyserView::getCursorLevelText() const
{
    return qf_fft_ruler::levelCursorText (qf_fft_ruler::levelAtY (ruller.cursorY, ruller.minLevelDb, ruller.maxLevelDb,
                                                                  ruller.rulerHeight));
}
