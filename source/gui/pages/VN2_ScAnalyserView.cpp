/*
 * Side-chain spectrum view: it keeps filter settings built from four registry params and shares
 * them with a filter plot that it installs in the engine's slot 0 whenever the start-up helper
 * asks for attachment. It swaps in a dummy plot on detach. Showing the limiter page configures the
 * chart builder and ruler and tells the helper the view is wanted. Resizing rescales chart, ruler
 * and edge mask by the editor size factor, and painting fills the first spectrum path and the
 * ruler's marks.
 */
#include "VN2_ScAnalyserView.h"

#include <gui/look/Palettes.h>

namespace
{
constexpr int filterIds[] = { ParamData::hpfEnable, ParamData::hpfFreq, ParamData::mfEnable, ParamData::mfFreq };
}

VN2_ScAnalyserView::VN2_ScAnalyserView (QfParamsManager& registryToUse, QfFftProcessor& engineToUse)
    : registry (registryToUse),
      engine (engineToUse),
      builder (engineToUse),
      startup (registryToUse, *this, builder, [this] { engine.pullGuiFrame(); })
{
    ruler.specialColour = VN2_Colours::Main_color;
    mask.enabled = { true, true, true, true };
    mask.margins = { 0, 0, 0, 0 };
    mask.gradientLengths = { 80, 80, 80, 80 };

    // Stored before the listeners are added with no initial callback, so the first plot installed
    // starts from the current registry values.
    filterSettings->store (settingsFromRegistry());
    for (auto id : filterIds)
        registry.addParamListener (this, id, QfParamsManager::noInitialCallback);

    startup.onAttachmentRequest = [this] (bool on)
    {
        if (on)
            installPlot (true);
        else if (plotInstalled)
            installPlot (false);
    };

    // NA 108 first, without the immediate call (the helper starts the wait at once when the processor is
    // already ready); then NA 30, whose immediate call configures and starts the view on the limiter page.
    startup.begin();
    registry.addNonAutomatableParamListener (this, ParamData::contentView, QfParamsManager::initialCallback);
}

VN2_ScAnalyserView::~VN2_ScAnalyserView()
{
    registry.removeNonAutomatableParamListener (this, ParamData::contentView);
    for (auto id : filterIds)
        registry.removeParamListener (this, id);
    // Members such as the helper are destroyed after this body, so the callback is cleared to stop
    // it reaching installPlot on a view being torn down.
    startup.onAttachmentRequest = nullptr;
}

ScFilterSettings VN2_ScAnalyserView::settingsFromRegistry() const
{
    // When mfFreq is not below the number of automatable params, default settings are returned
    // instead of reading the four values.
    if (registry.getNumAutomatableParams() <= ParamData::mfFreq)
        return {};
    return ScFilterSettings::fromParameters (registry.getParamValue (ParamData::hpfEnable), registry.getParamValue (ParamData::hpfFreq),
                                             registry.getParamValue (ParamData::mfEnable), registry.getParamValue (ParamData::mfFreq));
}

void VN2_ScAnalyserView::paramValueChanged (int, float)
{
    filterSettings->store (settingsFromRegistry());
    // Only the filter plot reads the shared settings, so recalculation is requested only while it
    // is installed.
    if (plotInstalled)
        engine.requestPlotRecalculation (0);
}

void VN2_ScAnalyserView::installPlot (bool filter)
{
    // With no buffer set there is no slot 0; the flag is cleared so later parameter changes
    // request nothing.
    if (engine.getNumBufferSets() < 1)
    {
        plotInstalled = false;
        return;
    }

    if (filter)
        engine.setSpectralPlot (0, std::make_unique<VN2_ScFilterSpectralPlot> (filterSettings));
    else
        engine.setSpectralPlot (0, std::make_unique<QfDummyFilterSpectralPlot>());

    // False after installing the dummy, so a further detach request does not reinstall it.
    plotInstalled = filter;
}

void VN2_ScAnalyserView::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id != ParamData::contentView)
        return;

    // Configuring before setWanted means the chart is set up before the helper starts showing it.
    const auto shown = (int) value == limiterPage;
    if (shown)
        configure();

    startup.setWanted (shown);
}

void VN2_ScAnalyserView::configure()
{
    builder.setChartType (QfFftChartType::bars);
    engine.setFftSize (fftSize);

    builder.slopeDbPerOctave = 0.0f;
    builder.returnSpeed = 0.5f;
    builder.approachRate = qf_fft_chart::approachRateFor (0.5f);
    builder.setLevelRange (-40.0f, 0.0f);
    builder.minFrequency = 10.0f;
    builder.maxFrequency = 20000.0f;
    builder.requestedColumns = 56;
    // Before the first resize the bounds are empty and updateBounds is skipped.
    if (! builder.chartBounds.isEmpty())
        builder.updateBounds();

    ruler.minLevelDb = -40.0f;
    ruler.maxLevelDb = 0.0f;
    ruler.minFrequency = 10.0f;
    ruler.maxFrequency = 20000.0f;
    ruler.textChanged.store (true);
    ruler.linesChanged.store (true);
    ruler.specialChanged.store (true);
}

void VN2_ScAnalyserView::resized()
{
    const auto size = registry.getNonAutomatableParamValue (ParamData::editorSize);
    // k is the editor size value, -1 when unset; at k = 1.5 the bottom and side gradients are 30
    // px and the top 18 px.
    const auto k = size.isVoid() ? -1.0f : (float) (double) size;
    const auto w = getWidth(), h = getHeight();

    builder.chartBounds = { 0.0f, 0.0f, (float) w, (float) h };
    builder.customColumnStep = k;
    if (w > 0 && h > 0)
        builder.updateBounds();

    ruler.scale = k;
    ruler.setChartRulerBounds (0, 0, w, h);

    mask.width = w;
    mask.height = h;
    mask.gradientLengths[QfGradientMask::bottom] = juce::roundToInt (20.0f * k);
    mask.gradientLengths[QfGradientMask::top] = juce::roundToInt (12.0f * k);
    mask.gradientLengths[QfGradientMask::left] = juce::roundToInt (20.0f * k);
    mask.gradientLengths[QfGradientMask::right] = juce::roundToInt (20.0f * k);
    mask.updateGradients();
}

void VN2_ScAnalyserView::setDimming (float alpha)
{
    // The spectrum fill takes 30% of the dimming alpha, so alpha 0.5 gives 0.15.
    fillColour = VN2_Colours::Main_color.withAlpha (0.3f * alpha);
    ruler.specialColour = VN2_Colours::Main_color.withAlpha (alpha);
    repaint();
}

void VN2_ScAnalyserView::paint (juce::Graphics& g)
{
    // The start-up helper makes the view opaque, so the chart's background is painted here too.
    g.fillAll (VN2_Colours::Background);

    if (startup.isSpectrumVisible() && ! builder.paths.empty())
    {
        g.setColour (fillColour);
        g.fillPath (builder.paths.front());
    }

    auto expected = true;
    // Resets the flag only if it was set, so the mark path is rebuilt once per raised flag.
    if (ruler.specialChanged.compare_exchange_strong (expected, false))
        ruler.updateSpecialPath (ruler.specialPath);

    g.setColour (ruler.specialColour);
    g.fillPath (ruler.specialPath);
}
