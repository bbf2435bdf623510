/*
 * Implements the loudness read-out face. Showing the face resets every measurement, starts the
 * calculator's worker and attaches a display-frame source, which defaults to a vertical-blank one;
 * hiding it resets, stops the worker and detaches. Each frame, frameStep reads the calculator's
 * published atomics and rewrites the shared INTEGRATED, SHORT and RANGE boxes, but only once the
 * play state and measuring clock allow it. The scale picture is built by prepareBackgroundImg
 * whenever the size changes and is rescaled to screen pixels in paint, which then draws the bars
 * and the two maxima on top.
 */
#include "VN2_LufsMeterInternal.h"

#include <gui/look/Palettes.h>

namespace
{
// INTEGRATED and SHORT read "---" below this: -70.0 shows "-70.0", while -70.1 shows "---".
constexpr float noValueBelow = -70.0f;
constexpr int numTicks = 28;
// Indexes of the ticks that carry a true-peak label; each label is the index minus 25, so tick 1
// reads -24, tick 25 reads 0 and tick 27 reads +2.
constexpr int truePeakLabelTicks[] = { 1, 4, 7, 10, 13, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27 };

// Only positive values get a sign: 2 gives "+2", 0 gives "0" and -3 gives "-3".
juce::String signedWhole (int v) { return v > 0 ? "+" + juce::String (v) : juce::String (v); }
} // namespace

VN2_LufsMeterInternal::VN2_LufsMeterInternal (Varnel2PluginInstance& pluginInstance, Varnel2ParamsManager& params,
                                              VN2_LufsCalculator& lufsCalculator, VN2d_LufsPropertySlider& measuringClock,
                                              VN2d_LufsComponent& integrated, VN2d_LufsComponent& shortTerm,
                                              VN2d_LufsComponent& range)
    : instance (pluginInstance),
      registry (params),
      calculator (lufsCalculator),
      clock (measuringClock),
      integratedBox (integrated),
      shortBox (shortTerm),
      rangeBox (range)
{
    // Every paint path covers the whole area, with either the picture or a fill, so nothing behind
    // needs painting.
    setOpaque (true);
}

VN2_LufsMeterInternal::~VN2_LufsMeterInternal()
{
    // The worker keeps waiting in its loop: a later page or the instance's shut-down stops it.
    if (frameSource != nullptr)
        frameSource->detach();
}

//==============================================================================
juce::String VN2_LufsMeterInternal::loudnessText (float lufs)
{
    // NaN fails the comparison and also reads "---".
    return lufs >= noValueBelow ? juce::String (lufs, 1) : juce::String ("---");
}

juce::String VN2_LufsMeterInternal::rangeText (float lu)
{
    // The -1 set by resetLoudnessRange reads "---", as does NaN.
    return lu >= 0.0f ? juce::String (lu, 1) : juce::String ("---");
}

juce::String VN2_LufsMeterInternal::maximumText (float value)
{
    // -300 is silence: it reads as the lowest level there is, never as an infinite one.
    if (! (value >= -299.0f))
        return "-inf";
    // 1.5 gives "+1.50", 0 gives "0.00" and -3 gives "-3.00".
    return (value > 0.0f ? "+" : "") + juce::String (value, 2);
}

juce::StringArray VN2_LufsMeterInternal::momentaryScaleLabels (int scaleIndex, bool relative)
{
    // Scale 0 runs in 1 dB per tick from -41, the other scale in 2 dB per tick from -57; relative
    // adds 23, so -41 becomes -18.
    const auto first = scaleIndex == 0 ? -41 : -57;
    const auto step = scaleIndex == 0 ? 1 : 2;
    juce::StringArray labels;

    // Only the 14 odd ticks are labelled: scale 0 ends at tick 27 with -41 + 26 = -15, and the
    // other scale ends with -57 + 52 = -5.
    for (int i = 1; i < numTicks; i += 2)
        labels.add (juce::String (first + (i - 1) * step + (relative ? 23 : 0)));
    return labels;
}

juce::StringArray VN2_LufsMeterInternal::truePeakScaleLabels()
{
    juce::StringArray labels;
    for (auto i : truePeakLabelTicks)
        labels.add (signedWhole (i - 25));
    return labels;
}

// Clamped to 0 and barWidth. For example, with minimum -59 and span 54, -32 gives 27 / 54 * 680 =
// 340; -5 or above gives 680; NaN fails both tests and gives 0.
float VN2_LufsMeterInternal::barLength (float value, float minimum, float span)
{
    if (value >= minimum + span)
        return barWidth;
    if (value > minimum)
        return (value - minimum) / span * barWidth;
    return 0.0f;
}

//==============================================================================
void VN2_LufsMeterInternal::setFrameSource (std::unique_ptr<QfFrameSource> source)
{
    // The old source stops calling frameStep before it is released.
    if (frameSource != nullptr)
        frameSource->detach();
    frameSource = std::move (source);

    // While hidden, attaching waits for visibilityChanged.
    if (frameSource != nullptr && isVisible())
        frameSource->attach (*this, [this] { frameStep(); });
}

void VN2_LufsMeterInternal::visibilityChanged()
{
    // Runs on both hide and show, so a page that is shown again starts from empty read-outs.
    resetLUFS();

    if (! isVisible())
    {
        calculator.stopThread (1000);
        if (frameSource != nullptr)
            frameSource->detach();
        return;
    }

    // A source supplied earlier through setFrameSource is kept; only a missing one gets the
    // vertical-blank default.
    if (frameSource == nullptr)
        frameSource = std::make_unique<QfVBlankFrameSource>();

    // The worker starts together with attaching, so a show that finds the source already attached
    // does not start it a second time.
    if (! frameSource->isAttached())
    {
        frameSource->attach (*this, [this] { frameStep(); });
        calculator.startThread();
    }
}

void VN2_LufsMeterInternal::resized()
{
    // Fixed at 12 on every resize, replacing the initial 15; the picture depends on the size and
    // is redrawn.
    textSize = 12.0f;
    prepareBackgroundImg();
}

void VN2_LufsMeterInternal::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;

    if (highestMomentaryBox.contains (p))
    {
        // -300 reads "-inf" through maximumText.
        highestMomentary = -300.0f;
        calculator.resetMaxMomentary();
    }
    else if (highestTruePeakBox.contains (p))
    {
        highestTruePeak = -300.0f;
        calculator.resetMaxTruePeak();
    }
    else
    {
        // Clicks outside both maxima change nothing and cause no repaint.
        return;
    }

    repaint();
}

//==============================================================================
void VN2_LufsMeterInternal::setWarning (bool on)
{
    // No repaint here; each caller repaints INTEGRATED itself.
    auto& box = integratedBox;
    box.warning = on;
    const auto corners = on ? juce::Colours::red : VN2d::Colours::lightGrey;
    box.valueColour = on ? juce::Colours::red : VN2_Colours::Main_color;
    box.topLeftColour = box.bottomLeftColour = box.topRightColour = box.bottomRightColour = corners;
}

void VN2_LufsMeterInternal::clearWarning()
{
    setWarning (false);
    integratedBox.repaint();
}

void VN2_LufsMeterInternal::resetShortTermLufs()
{
    // A short-term reset also clears both maxima and the over and under counts, which then read
    // "0".
    highestTruePeak = highestMomentary = -300.0f;
    shownShortTerm = -300.0f;
    shownOverCount = shownUnderCount = 0;
    shortBox.valueText = "---";
    shortBox.topLeftText = shortBox.bottomLeftText = "0";
    calculator.resetShortTerm();
    shortBox.repaint();
}

void VN2_LufsMeterInternal::resetIntegratedLufs()
{
    shownIntegrated = -300.0f;
    // Opposite extremes, so the first integrated value replaces both the lowest and the highest.
    lowestIntegrated = 300.0f;
    highestIntegrated = -300.0f;
    clock.stopwatchMs = 0.0;
    setWarning (false);
    integratedBox.valueText = integratedBox.bottomLeftText = integratedBox.topLeftText = "---";
    calculator.resetIntegrated();
    integratedBox.repaint();
}

void VN2_LufsMeterInternal::resetLoudnessRange()
{
    // -1 reads "---", and any published range of 0 or more differs from it, so the next frame
    // writes it.
    shownRange = -1.0f;
    rangeBox.valueText = "---";
    calculator.resetRange();
    rangeBox.repaint();
}

void VN2_LufsMeterInternal::resetLUFS()
{
    // The momentary bar empties at once instead of waiting for the next measuring frame.
    momentary = -300.0f;
    resetShortTermLufs();
    resetIntegratedLufs();
    resetLoudnessRange();
    truePeak = -300.0f;
    // The momentary windows and the held true peak; the rest was requested above.
    calculator.resetAll();
    repaint();
}

//==============================================================================
void VN2_LufsMeterInternal::frameStep()
{
    // The true peak and its maximum follow every frame, even while not measuring.
    truePeak = (float) calculator.getTruePeakDb();
    // The calculator's own maxima: a burst shorter than a frame, a long host block or a single transient would
    // read low if sampled from the bars here.
    highestTruePeak = (float) calculator.getMaxTruePeakDb();

    // With 5000 ms, a clock at 4999.4 rounds to 4999 and waits, while 4999.6 rounds to 5000 and
    // measures.
    const auto measuring = playState == 1 && juce::roundToInt (clock.measuringTimeMs) >= integrationTimeMs;

    if (! measuring)
    {
        // Outside play state 1 the momentary bar empties; while the clock is still counting up,
        // the last value stays.
        if (playState != 1)
            momentary = -300.0f;
        repaint();
        return;
    }

    momentary = calculator.momentaryLufs.load();
    // Counting starts with the first measuring frame; the flag is written only while it is still
    // off.
    if (! calculator.countingEnabled.load())
        calculator.countingEnabled.store (true);

    const auto s = calculator.shortTermLufs.load();
    const auto i = calculator.integratedLufs.load();
    const auto r = calculator.loudnessRange.load();

    // With target -23, an integrated -24.5 is 1.5 LU off, so the warning turns on and the
    // stopwatch restarts from 0; it releases only after more than 3000 ms back within 1 LU.
    if (std::abs (target - i) > 1.0f)
    {
        clock.stopwatchMs = 0.0;
        if (! integratedBox.warning)
        {
            setWarning (true);
            integratedBox.repaint();
        }
    }
    else if (automaticWarningRelease && juce::roundToInt (clock.stopwatchMs) > 3000 && integratedBox.warning)
    {
        clearWarning();
    }

    if (s != shownShortTerm || std::isnan (s) || std::isnan (shownShortTerm))
    {
        shownShortTerm = s;
        shortBox.valueText = loudnessText (s);
        shortBox.repaint();
    }

    if (r != shownRange)
    {
        shownRange = r;
        rangeBox.valueText = rangeText (r);
        rangeBox.repaint();
    }

    // The integrated texts, the counts and the lowest and highest follow only a changed value of
    // -70 or above; the counts only ever rise on screen until a reset.
    if (i >= noValueBelow && i != shownIntegrated)
    {
        shownIntegrated = i;
        integratedBox.valueText = juce::String (i, 1);

        if (const auto over = calculator.aboveMaximumCount.load(); over > shownOverCount)
        {
            shownOverCount = over;
            shortBox.topLeftText = juce::String (over);
        }

        if (const auto under = calculator.belowMinimumCount.load(); under > shownUnderCount)
        {
            shownUnderCount = under;
            shortBox.bottomLeftText = juce::String (under);
        }

        if (i < lowestIntegrated)
        {
            lowestIntegrated = i;
            integratedBox.bottomLeftText = juce::String (i, 1);
        }

        if (i > highestIntegrated)
        {
            highestIntegrated = i;
            integratedBox.topLeftText = juce::String (i, 1);
        }

        integratedBox.repaint();
        shortBox.repaint();
    }

    highestMomentary = calculator.maxMomentaryLufs.load();
    repaint();
}

//==============================================================================
void VN2_LufsMeterInternal::prepareBackgroundImg()
{
    const auto width = getWidth();
    const auto height = getHeight();

    if (width <= 0 || height <= 0)
        return;

    const auto scaleIndex = (int) registry.getNonAutomatableParamValue (ParamData::windowMeterLufsEbuScale);
    const auto relative = (bool) registry.getNonAutomatableParamValue (ParamData::windowMeterLufsShowRelativeValuesLu);
    // The picture is twice the component's size, so one design unit is k pixels: width 400 gives k
    // = 1 and an 800-pixel-wide picture.
    const auto k = 2.0f * (float) width / 800.0f;
    const auto r = [k] (float v) { return juce::roundToInt (v * k); };

    backgroundImage = juce::Image (juce::Image::ARGB, 2 * width, 2 * height, true);
    // Emptied so that paint resamples the new picture.
    screenBackground = {};
    juce::Graphics g (backgroundImage);
    g.fillAll (VN2d::Colours::background);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xd9));
    g.setFont (16.0f * k);
    g.drawText ("M", r (5.0f), r (110.0f), r (45.0f), r (25.0f), juce::Justification::centredRight, false);
    g.drawText ("dBTP", r (5.0f), r (190.0f), r (45.0f), r (25.0f), juce::Justification::centredRight, false);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x59));
    // The 28 ticks span from 60 to 740 design units in 27 gaps (2 * width = 800k), which matches
    // the bars' 680-unit length.
    const auto d = ((float) (2 * width) - 120.0f * k) / 27.0f;

    for (int i = 0; i < numTicks; ++i)
    {
        const auto x = 60.0f * k + (float) i * d;
        g.drawLine (x, 110.0f * k, x, 135.0f * k, k);
        g.drawLine (x, 190.0f * k, x, 215.0f * k, k);
    }

    g.setFont (13.0f * k);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xd9));
    const auto boxWidth = r (40.0f);
    const auto boxHeight = r (20.0f);
    // Moves each label box left by about half its width, so the text is centred on its tick.
    const auto left = (float) juce::roundToInt (60.0f * k + (float) boxWidth / -1.95f);
    const auto labelX = [&] (int i) { return juce::roundToInt ((float) i * d + left); };

    const auto momentaryLabels = momentaryScaleLabels (scaleIndex, relative);
    for (int n = 0; n < momentaryLabels.size(); ++n)
        g.drawText (momentaryLabels[n], labelX (2 * n + 1), r (137.0f), boxWidth, boxHeight,
                    juce::Justification::centredTop, false);

    const auto truePeakLabels = truePeakScaleLabels();
    for (int n = 0; n < truePeakLabels.size(); ++n)
        g.drawText (truePeakLabels[n], labelX (truePeakLabelTicks[n]), r (163.0f), boxWidth, boxHeight,
                    juce::Justification::centredBottom, false);
}

void VN2_LufsMeterInternal::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
    {
        // The picture is resampled to the screen's pixels once, so a frame copies it instead of filtering it.
        const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
        // At least one pixel, so rescaling a very small component still has a target.
        const auto w = juce::jmax (1, juce::roundToInt ((float) getWidth() * pixelScale));
        const auto h = juce::jmax (1, juce::roundToInt ((float) getHeight() * pixelScale));

        // The expensive resample runs only when the pixel size changes.
        if (! screenBackground.isValid() || screenBackground.getWidth() != w || screenBackground.getHeight() != h)
            screenBackground = backgroundImage.rescaled (w, h, juce::Graphics::highResamplingQuality);

        // Scales the pixel-sized picture back to the component's logical size.
        g.drawImageTransformed (screenBackground, juce::AffineTransform::scale ((float) getWidth() / (float) w,
                                                                               (float) getHeight() / (float) h));
    }
    else
    {
        g.fillAll (VN2d::Colours::background);
    }

    g.setColour (VN2_Colours::Main_color.withAlpha ((juce::uint8) 0xbf));
    // A zero length, including NaN or any value at the minimum or below, draws nothing.
    if (const auto w = barLength (momentary, scaleMinimum, scaleSpan); w > 0.0f)
        g.fillRect (barLeft, momentaryBarTop, w, barHeight);
    if (const auto w = barLength (truePeak, truePeakMinimum, truePeakMaximum - truePeakMinimum); w > 0.0f)
        g.fillRect (barLeft, truePeakBarTop, w, barHeight);

    g.setColour (juce::Colours::white);
    g.setFont (textSize);
    g.drawText (maximumText (highestMomentary), highestMomentaryBox, juce::Justification::centredLeft, false);
    g.drawText (maximumText (highestTruePeak), highestTruePeakBox, juce::Justification::centredLeft, false);
}
