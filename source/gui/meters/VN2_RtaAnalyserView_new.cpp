/*
 * Draws one bar per third-octave band, fed either by band bytes from the unit or by two spectrum
 * engines. In the software path the startup helper calls tick. The low engine, set as the main
 * engine's decimated follower, first writes the low bands' powers. The main engine's chart
 * function then adds the rest and passes every band through the builder's rise and fall. The
 * hardware path turns each received byte block straight into levels. Both paths end in
 * updateBarsAndPeaks, which moves bars and held peaks and rebuilds the paths that paint fills over
 * a cached static picture.
 */
#include "VN2_RtaAnalyserView_new.h"

#include <gui/look/Palettes.h>

namespace
{
// These settings are read once through the registry's initial callback when the view is built, and
// followed until the destructor removes the same list.
constexpr int settingIds[] = { ParamData::windowMeterSourceHd, ParamData::windowRtaReturnRate,
                               ParamData::windowRtaPeakHoldTime, ParamData::windowRtaShowPeaks,
                               ParamData::windowRtaUseStandardColours };

// The chart is the component less chartSideMargin on each side and chartHeightMargin in height,
// starting chartTop down, so a 290-high view gets a chart 252 high.
constexpr float chartTop = 8.0f;
constexpr float chartSideMargin = 40.0f;
constexpr float chartHeightMargin = 38.0f;
// This is the share of each column that a slot fills; slotX splits the rest evenly on either side.
constexpr float slotFill = 0.95f;
constexpr float peakHeight = 4.0f;

// Three half-band stages, down to an eighth of the rate: each only has to keep what would fold onto the low bands
// out of them, so a wide transition keeps the filters short.
const std::vector<QfHalfBandDecimator::StageDesign> lowStages (3, { 0.4f, -100.0f });

// Bands [first, end) by their base-10 edges, a twentieth of a decade either side of the centre.
std::vector<QfBandPower::Band> bandsBetween (int first, int end)
{
    // Adjacent bands share an edge because their centres lie a tenth of a decade apart.
    std::vector<QfBandPower::Band> bands;
    for (int band = first; band < end; ++band)
    {
        const auto centre = VN2_RtaAnalyserView_new::bandCentreHz (band);
        // Band 16 has its centre at 1000 Hz, so its edges lie at about 891 Hz and 1122 Hz.
        bands.push_back ({ centre * std::pow (10.0, -0.05), centre * std::pow (10.0, 0.05) });
    }
    return bands;
}
} // namespace

// The edges of the base-10 third octaves 25 Hz and 20 kHz: 1000 x 10^(-1.65) and 1000 x 10^(1.35).
const float VN2_RtaAnalyserView_new::lowestEdgeHz = (float) (1000.0 * std::pow (10.0, -1.65));
const float VN2_RtaAnalyserView_new::highestEdgeHz = (float) (1000.0 * std::pow (10.0, 1.35));

double VN2_RtaAnalyserView_new::bandCentreHz (int band)
{
    // Band 16 gives 1000 Hz and band 0 gives 10^1.4, about 25.1 Hz; each step up multiplies by
    // 10^0.1.
    return 1000.0 * std::pow (10.0, (band - 16) / 10.0);
}

// The readers split the bands: lowReader takes those below firstMainBand from the low engine and
// mainReader the rest from the main engine, both writing into bandPowers.
VN2_RtaAnalyserView_new::VN2_RtaAnalyserView_new (QfParamsManager& registryToUse, QfFftProcessor& engineToShow)
    : registry (registryToUse),
      engine (engineToShow),
      clock ([] { return juce::Time::getMillisecondCounterHiRes(); }),
      builder (engineToShow),
      startup (registryToUse, *this, builder, [this] { tick(); }),
      mainReader (bandsBetween (firstMainBand, bandCount)),
      lowReader (bandsBetween (0, firstMainBand))
{
    setName ("RTA new view");
    setOpaque (true);
    // In applyHardwareBytes, 255 is the chart bottom, so every band shows no bar until the unit
    // sends a block.
    hardwareBytes.fill (255);

    builder.minFrequency = lowestEdgeHz;
    builder.maxFrequency = highestEdgeHz;
    // The engine maps every bin over a much deeper range than the chart shows: a band sums hundreds of bins,
    // each far below the band's level, and a bin cut off at the chart's floor would lose its power.
    builder.setLevelRange (binFloorDb, ceilingDb);
    // The builder is asked for one column per band, and slotX and slotWidth place the slots by its
    // columnStep.
    builder.requestedColumns = bandCount;
    builder.setFallingDownType (QfFftFallDownType::linear);
    builder.setChartType (QfFftChartType::pointsOnly);
    // Every band's final level, the low bands included, is written through measureBands.
    builder.chartFunction = [this] (const QfFftFrameStore& frame) { measureBands (frame); };

    ruller.textColour = VN2_Colours::Text;
    ruller.linesColour = VN2_Colours::Text.withAlpha ((juce::uint8) 0x40);
    ruller.minFrequency = lowestEdgeHz;
    ruller.maxFrequency = highestEdgeHz;
    // These flags make the first paint build the ruler's text and line paths; renderStaticPicture
    // and paint clear them as they rebuild.
    ruller.textChanged.store (true);
    ruller.linesChanged.store (true);
    ruller.specialChanged.store (true);

    // At 2048 points the low bands hold no bin and a tone's neighbours read within 20 dB of it up to 500 Hz.
    engine.setFftSize (fftSize);

    lowBuilder.setLevelRange (binFloorDb, ceilingDb);
    // The low engine's frames only fill the first firstMainBand entries of bandPowers;
    // measureBands applies their fall together with the rest.
    lowBuilder.chartFunction = [this] (const QfFftFrameStore& frame) { lowReader.read (frame, lowBuilder, bandPowers.data()); };
    lowEngine.setFftSize (fftSize);
    lowEngine.setOverlap (lowOverlap);
    engine.setDecimatedFollower (&lowEngine, lowStages);
    // The low builder's chart is reset whenever the startup helper attaches frames.
    startup.onAttachmentRequest = [this] (bool on)
    {
        if (on)
            lowBuilder.resetFftChart (false);
    };

    // Startup is begun before the source setting's initial callback below calls its setWanted.
    startup.begin();
    // There is no initial callback, so the engines are first switched when readiness changes or
    // when visibilityChanged runs.
    registry.addNonAutomatableParamListener (this, ParamData::processorReadyToPlay, QfParamsManager::noInitialCallback);

    for (auto id : settingIds)
        registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
}

VN2_RtaAnalyserView_new::~VN2_RtaAnalyserView_new()
{
    // The main engine is only referenced, not owned, so both engines are stopped and its link to
    // lowEngine, a member, is cleared first.
    for (auto* e : { &engine, &lowEngine })
        if (e->isActive())
            e->setActive (false);
    engine.setDecimatedFollower (nullptr, {});

    registry.removeNonAutomatableParamListener (this, ParamData::processorReadyToPlay);
    for (auto id : settingIds)
        registry.removeNonAutomatableParamListener (this, id);
    // This drops the windowRtaHwMeasure listener if the hardware source had added it.
    listenToUnit (false);
}

void VN2_RtaAnalyserView_new::setFrameSource (std::unique_ptr<QfFrameSource> source)
{
    startup.setFrameSource (std::move (source));
}

void VN2_RtaAnalyserView_new::setClock (std::function<double()> millisecondClock)
{
    // Copies go to the view and to the low engine before the clock is moved into startup last.
    clock = millisecondClock;
    lowEngine.setClock (millisecondClock);
    startup.setClock (std::move (millisecondClock));
}

bool VN2_RtaAnalyserView_new::processorReady() const
{
    return (bool) registry.getNonAutomatableParamValue (ParamData::processorReadyToPlay);
}

//==============================================================================
void VN2_RtaAnalyserView_new::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::windowMeterSourceHd:
        {
            const int source = (int) value;
            // Only the two hardware choices select the unit; any other value counts as software.
            software = ! (source == ParamData::hardwareInput || source == ParamData::hardwareOutput);
            // The unit's bytes and the engine never both write the bars: the software step runs only for the
            // software source, also when the processor's start-up or stop later attaches frames.
            if (software)
            {
                listenToUnit (false);
                startup.setWanted (true);
            }
            else
            {
                startup.setWanted (false);
                listenToUnit (true);
            }
            break;
        }

        case ParamData::windowRtaReturnRate:
        {
            const int rate = (int) value;
            // A rate of 1 gives 24 dB/s, 2 gives 12 dB/s and any other value 48 dB/s;
            // applyFallRate turns this into pixels for the present chart height.
            builder.fallDbPerSecond = rate == 1 ? 24.0f : rate == 2 ? 12.0f : 48.0f;
            applyFallRate();
            break;
        }

        case ParamData::windowRtaUseStandardColours:
            standardColours = (bool) value;
            break;

        case ParamData::windowRtaShowPeaks:
            showPeaks = (bool) value;
            break;

        case ParamData::windowRtaPeakHoldTime:
        {
            const int hold = (int) value;
            // A hold of 0 keeps peaks 700 ms, 1 keeps them 2400 ms, and any other value keeps them
            // until mouseDown releases them.
            peakHoldTime = hold == 0 ? 700.0f : hold == 1 ? 2400.0f : std::numeric_limits<float>::max();
            break;
        }

        case ParamData::windowRtaHwMeasure:
        {
            // The registry's default is an int: only a block of band bytes is a measurement.
            const auto* block = value.getBinaryData();
            if (block == nullptr)
                return;

            // A block shorter than bandCount updates only its first bands, the others keep their
            // last bytes, and any extra bytes are ignored.
            const auto count = juce::jmin ((int) block->getSize(), bandCount);
            for (int i = 0; i < count; ++i)
                hardwareBytes[(size_t) i] = static_cast<const juce::uint8*> (block->getData())[i];

            const auto now = clock();
            // The first block counts as no time passed, and a clock that ran backwards gives 0, so
            // peak ages never shrink.
            const auto elapsed = lastHardwareMs < 0.0 ? 0.0 : juce::jmax (0.0, now - lastHardwareMs);
            lastHardwareMs = now;
            applyHardwareBytes ((float) elapsed);
            break;
        }

        case ParamData::processorReadyToPlay:
            // This returns without a repaint, since only engine activity changes.
            updateEngineActivity();
            return;

        default:
            // Unknown ids neither change state nor repaint.
            return;
    }

    repaint();
}

void VN2_RtaAnalyserView_new::listenToUnit (bool shouldListen)
{
    // Asked to listen while already listening, the current measurement is replayed by hand, since
    // the initial callback comes only with a new listener; this keeps the bars current when the
    // source switches between the two hardware choices.
    if (shouldListen == listeningToUnit)
    {
        if (shouldListen)
            nonAutomatableParamValueChanged (ParamData::windowRtaHwMeasure,
                                             registry.getNonAutomatableParamValue (ParamData::windowRtaHwMeasure));
        return;
    }

    listeningToUnit = shouldListen;

    if (shouldListen)
        registry.addNonAutomatableParamListener (this, ParamData::windowRtaHwMeasure, QfParamsManager::initialCallback);
    else
        registry.removeNonAutomatableParamListener (this, ParamData::windowRtaHwMeasure);
}

void VN2_RtaAnalyserView_new::visibilityChanged()
{
    updateEngineActivity();
}

void VN2_RtaAnalyserView_new::updateEngineActivity()
{
    // Both engines run only while the view is visible and the processor is ready.
    const bool wanted = isVisible() && processorReady();
    for (auto* e : { &engine, &lowEngine })
        if (e->isActive() != wanted)
            e->setActive (wanted);
}

// With the endless hold, float max plus 1 rounds back to float max, which is not below
// peakHoldTime, so that peak falls as well.
void VN2_RtaAnalyserView_new::mouseDown (const juce::MouseEvent&)
{
    // Every held peak falls from the next update on, the endless hold too.
    for (auto& age : peakAges)
        age = peakHoldTime + 1.0f;
}

// At 48 dB/s on a 252-pixel chart the fall is 48 x 252 / 60 = 201.6 pixels per second; resized
// calls this again because the result depends on the height.
void VN2_RtaAnalyserView_new::applyFallRate()
{
    // In the chart's 60 dB, not the builder's deeper range for the bins.
    builder.fallPixelsPerSecond = builder.fallDbPerSecond * chartHeight() / (ceilingDb - floorDb);
}

//==============================================================================
float VN2_RtaAnalyserView_new::slotWidth() const
{
    // A slot is 95% of a column, so a column step of 20 gives a slot 19 pixels wide.
    return slotFill * (float) builder.columnStep;
}

float VN2_RtaAnalyserView_new::slotX (int band) const
{
    const auto p = (float) builder.columnStep;
    // The leftover 5% is split on either side: with step 20, band 3 starts at 40 + 0.5 + 60 =
    // 100.5.
    return chartSideMargin + (p - slotFill * p) / 2.0f + (float) band * p;
}

float VN2_RtaAnalyserView_new::levelAtY (float y) const
{
    // This is the inverse of yAtLevel: the chart's top stands for ceilingDb and its bottom for
    // floorDb.
    return ceilingDb - (y - chartTop) / chartHeight() * (ceilingDb - floorDb);
}

float VN2_RtaAnalyserView_new::yAtLevel (float db) const
{
    // On a 252-high chart, -30 dB lies at 8 + 0.5 x 252 = 134.
    return chartTop + (ceilingDb - db) / (ceilingDb - floorDb) * chartHeight();
}

int VN2_RtaAnalyserView_new::bandStart() const
{
    if (builder.chartPoints.empty())
        return -1;

    const auto& points = builder.chartPoints.front();
    // The first point at or right of the chart's left edge is band 0. It counts only if more than
    // bandCount points lie from there on, so start + band stays in range for every band.
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].x >= builder.chartBounds.getX())
            return i + bandCount < points.size() ? (int) i : -1;

    return -1;
}

std::optional<float> VN2_RtaAnalyserView_new::bandY (int band) const
{
    const auto start = bandStart();
    if (start < 0 || ! juce::isPositiveAndBelow (band, bandCount))
        return std::nullopt;
    return builder.chartPoints.front()[(size_t) (start + band)].y;
}

void VN2_RtaAnalyserView_new::measureBands (const QfFftFrameStore& frame)
{
    // The frame time is kept for tick, which hands it to updateBarsAndPeaks as the peaks' elapsed
    // time.
    builder.frameTimeMs = qf_fft_chart::frameTimeMs;

    const auto start = bandStart();
    // The main reader fills bandPowers from firstMainBand on. If there are no band points or the
    // reader reports failure, every band keeps its last position.
    if (start < 0 || ! mainReader.read (frame, builder, bandPowers.data() + firstMainBand))
        return;

    // The low bands' powers are the low engine's, read just before.
    const auto floorY = builder.floorY;
    auto& points = builder.chartPoints.front();
    for (int band = 0; band < bandCount; ++band)
    {
        const auto power = bandPowers[(size_t) band];
        // A power of 0.001 reads as -30 dB; a zero power or a level below floorDb stops at floorY,
        // since a larger y lies lower on screen.
        const auto measured = power > 0.0f ? juce::jmin (floorY, yAtLevel (10.0f * std::log10 (power))) : floorY;
        auto& point = points[(size_t) (start + band)];
        // The builder's fall function takes the new reading and the point's previous y, so the
        // stored y carries the rise and fall.
        point.y = builder.fallFunction (measured, point.y);
    }
}

void VN2_RtaAnalyserView_new::tick()
{
    // Skipped while an engine reconfigures; the bars and peaks go on with the band levels as they stand. The low
    // engine's chart function only reads its bands' powers; the first engine's applies the rise and fall to all.
    lowEngine.pullGuiFrame();
    engine.pullGuiFrame();

    // Without band points, the bars and peaks stay as they are.
    if (bandStart() < 0)
        return;

    std::array<float, bandCount> levels;
    for (int band = 0; band < bandCount; ++band)
        levels[(size_t) band] = *bandY (band);

    updateBarsAndPeaks (levels, builder.frameTimeMs);
}

void VN2_RtaAnalyserView_new::applyHardwareBytes (float elapsedMs)
{
    if (chartHeight() <= 0.0f)
        return;

    // The byte is a share of the chart's height, so it reads the same level in every layout.
    std::array<float, bandCount> levels;
    for (int band = 0; band < bandCount; ++band)
        levels[(size_t) band] = chartTop + (float) hardwareBytes[(size_t) band] * chartHeight() / 255.0f;

    updateBarsAndPeaks (levels, elapsedMs);
}

void VN2_RtaAnalyserView_new::updateBarsAndPeaks (const std::array<float, bandCount>& levels, float elapsedMs)
{
    // Bars stay 4 pixels inside the rounded chart edges.
    const auto top = (float) juce::roundToInt (chartTop) + 4.0f;
    const auto bottom = (float) juce::roundToInt (chartTop + chartHeight()) - 4.0f;

    for (int band = 0; band < bandCount; ++band)
    {
        const auto y = levels[(size_t) band];
        auto& barTop = barTops[(size_t) band];
        // A level above top pins the bar there, and one in range sits 4 pixels lower. One at or
        // below bottom gives bottom + 4, which rebuildBarAndPeakPaths draws as no bar.
        barTop = y < top ? top : y < bottom ? y + 4.0f : bottom + 4.0f;

        auto& peak = peakPositions[(size_t) band];
        auto& age = peakAges[(size_t) band];
        // A bar at or above the peak lifts the peak to the bar's top and restarts its hold.
        // Otherwise the peak ages, and once past peakHoldTime it falls a thirty-second of its
        // distance to bottom each update: from 100 with bottom at 244 it falls to 104.5.
        if (peak >= barTop)
        {
            peak = barTop;
            age = 0.0f;
        }
        else if (age < peakHoldTime)
        {
            age += elapsedMs;
        }
        else
        {
            peak = juce::jmin (bottom, peak + (bottom - peak) / 32.0f);
        }
    }

    rebuildBarAndPeakPaths();
}

void VN2_RtaAnalyserView_new::rebuildBarAndPeakPaths()
{
    // Every bar ends at bottom + 4, the rounded chart bottom.
    const auto bottom = (float) juce::roundToInt (chartTop + chartHeight()) - 4.0f;
    const auto width = slotWidth();
    barPath.clear();
    peakPath.clear();

    for (int band = 0; band < bandCount; ++band)
    {
        const auto x = slotX (band);
        const auto barTop = barTops[(size_t) band];
        // A bar with no height is left out, while peak marks are always added and paint decides
        // whether to show them.
        if (barTop < bottom + 4.0f)
            barPath.addRectangle (x, barTop, width, bottom + 4.0f - barTop);
        peakPath.addRectangle (x, peakPositions[(size_t) band], width, peakHeight);
    }
}

//==============================================================================
void VN2_RtaAnalyserView_new::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // This is taken before the bounds change, so existing bar and peak positions can be rescaled.
    const auto oldChartHeight = chartHeight();

    builder.chartBounds = { chartSideMargin, chartTop, w - 2.0f * chartSideMargin, h - chartHeightMargin };
    // A chart with no size leaves every layout and position as it was.
    if (chartHeight() <= 0.0f || builder.chartBounds.getWidth() <= 0.0f)
        return;

    builder.updateBounds();
    lowBuilder.chartBounds = builder.chartBounds;
    lowBuilder.updateBounds();
    applyFallRate();
    ruller.setChartRulerBounds (0, 0, getWidth(), getHeight());
    // The static picture depends on size, so paint redraws it.
    staticValid = false;

    const auto chartBottom = (float) juce::roundToInt (chartTop + chartHeight());
    slotPath.clear();
    for (int band = 0; band < bandCount; ++band)
        slotPath.addRectangle (slotX (band), chartTop, slotWidth(), (float) juce::roundToInt (chartHeight()));

    // Red sits at the top, yellow a quarter down and green at the bottom, so with standard colours
    // a bar's colour follows its height.
    levelGradient = juce::ColourGradient (VN2_Colours::redMonitorColour1, 0.0f, chartTop, VN2_Colours::greenMonitorColour1,
                                          0.0f, chartBottom, false);
    levelGradient.addColour (0.25, VN2_Colours::yellowMonitorColour1);

    builder.resetFftChart (false);

    if (! firstLayoutDone)
    {
        // The first layout starts every bar empty at the chart bottom and every peak mark just
        // above it.
        barTops.fill (chartBottom);
        peakPositions.fill (chartBottom - 4.0f);
        firstLayoutDone = true;
    }
    else if (oldChartHeight > 0.0f)
    {
        // Positions are shares of the chart below its top: they keep their levels in the new height.
        const auto ratio = chartHeight() / oldChartHeight;
        for (auto* values : { &barTops, &peakPositions })
            for (auto& y : *values)
                y = chartTop + (y - chartTop) * ratio;
    }

    rebuildBarAndPeakPaths();

    // Hardware bars are placed again from the stored bytes at the new height, with no elapsed
    // time, so peak ages don't advance.
    if (! software)
        applyHardwareBytes (0.0f);

    repaint();
}

void VN2_RtaAnalyserView_new::renderStaticPicture (float pixelScale)
{
    // This records the scale that paint compares against.
    staticPixelScale = pixelScale;
    staticValid = true;

    bool expected = true;
    // The flag is cleared and the text path rebuilt only if the flag was set, so each change is
    // rebuilt once.
    if (ruller.textChanged.compare_exchange_strong (expected, false))
        ruller.updateTextPath (ruller.textPath);

    // The picture is sized in device pixels, at least 1 by 1, and paint draws it scaled back by 1
    // / pixelScale.
    staticPicture = juce::Image (juce::Image::RGB, juce::jmax (1, juce::roundToInt ((float) getWidth() * pixelScale)),
                                 juce::jmax (1, juce::roundToInt ((float) getHeight() * pixelScale)), true);
    juce::Graphics g (staticPicture);
    g.addTransform (juce::AffineTransform::scale (pixelScale));
    g.fillAll (VN2d::Colours::background);
    g.setColour (VN2_Colours::Main_color_dark.withAlpha ((juce::uint8) 0x40));
    g.fillPath (slotPath);
    // The labels lie outside the chart, where no bar or peak reaches.
    g.setColour (ruller.textColour);
    g.fillPath (ruller.textPath);
}

void VN2_RtaAnalyserView_new::paint (juce::Graphics& g)
{
    const auto contextScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A context reporting a non-finite or non-positive scale is treated as scale 1.
    const auto pixelScale = std::isfinite (contextScale) && contextScale > 0.0f ? contextScale : 1.0f;
    if (! staticValid || pixelScale != staticPixelScale || ruller.textChanged.load())
        renderStaticPicture (pixelScale);

    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (staticPicture, juce::AffineTransform::scale (1.0f / pixelScale));

    // While startup reports the spectrum as not visible the bars are hidden, but the peaks and
    // grid still draw.
    if (startup.isSpectrumVisible())
    {
        if (standardColours)
            g.setGradientFill (levelGradient);
        else
            g.setColour (VN2_Colours::Main_color);
        g.fillPath (barPath);
    }

    if (showPeaks)
    {
        g.setColour (VN2_Colours::Text);
        g.fillPath (peakPath);
    }

    bool expected = true;
    if (ruller.linesChanged.compare_exchange_strong (expected, false))
        ruller.updateLinesPath (ruller.linesPath);

    // The grid lies over the bars.
    g.setColour (ruller.linesColour);
    g.fillPath (ruller.linesPath);
}
