#include "VN2_KMetersComp.h"

#include <core/CommandIds.h>
#include <core/PluginInstance.h>
#include <gui/look/Palettes.h>

#include <limits>

namespace
{
constexpr int hardwareLevelIds[] = { ParamData::windowKMeterPeakCh1, ParamData::windowKMeterPeakCh2,
                                     ParamData::windowKMeterAvgCh1, ParamData::windowKMeterAvgCh2 };
constexpr int counterIds[] = { ParamData::windowKMeterOverCounterCh1, ParamData::windowKMeterOverCounterCh2 };
constexpr int settingIds[] = { ParamData::windowMeterSourceHd,       ParamData::windowKMeterScale,
                               ParamData::windowKMeterShowPeaks,     ParamData::windowKMeterPeakHoldTime,
                               ParamData::windowKMeterAvgType,       ParamData::windowKMeterUseStandardColours,
                               ParamData::windowKMeterShowOverCounter };

const float amplitudeFloor = std::pow (10.0f, -87.0f / 20.0f);
const float amplitudeCeiling = std::pow (10.0f, 25.0f / 20.0f);

float toK (float amplitude, float top)
{
    return 20.0f * std::log10 (juce::jlimit (amplitudeFloor, amplitudeCeiling, amplitude)) + top;
}

void styleLabel (juce::Label& label, const juce::String& text, juce::Colour colour, juce::Justification j)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (j);
    label.setEditable (false, false, false);
    label.setInterceptsMouseClicks (false, false);
}
} // namespace

VN2_KMetersComp::VN2_KMetersComp (Varnel2ParamsManager& r, Varnel2PluginInstance& i, QF_KMeterProcessor& p)
    : QF_DspVisualiser (p), registry (r), instance (i), kProcessor (p)
{
    kTranslator.scaleType = 1;
    kTranslator.dimension = 400.0f;

    for (int c = 0; c < 2; ++c)
    {
        peakBars[c] = std::make_unique<KMeter_MonitorHorizontal> (kTranslator, peakDiodes[c]);
        avgBars[c] = std::make_unique<KMeter_MonitorHorizontal> (kTranslator, avgDiodes[c]);
        styleLabel (peakTexts[c], "-inf", VN2_Colours::meterRullerTextColour, juce::Justification::centred);
        styleLabel (avgTexts[c], "-inf", VN2_Colours::meterRullerTextColour, juce::Justification::centred);
        styleLabel (overCountTexts[c], "0", VN2_Colours::redMonitorColour1, juce::Justification::centred);
        styleLabel (peakLabels[c], "PEAK", VN2d::Colours::white, juce::Justification::centredRight);
        styleLabel (avgLabels[c], "AVG", VN2d::Colours::white, juce::Justification::centredRight);
        styleLabel (channelLabels[c], c == 0 ? "LEFT" : "RIGHT", VN2_Colours::meterRullerTextColour,
                    juce::Justification::centredRight);
    }
    ruler = std::make_unique<K_MeterRullerHorizontal> (kTranslator);
    ruler->scaleType = 1;

    for (int c = 0; c < 2; ++c)
        for (juce::Component* child : { (juce::Component*) peakBars[c].get(), (juce::Component*) avgBars[c].get(),
                                        (juce::Component*) &peakDiodes[c], (juce::Component*) &avgDiodes[c],
                                        (juce::Component*) &peakTexts[c], (juce::Component*) &avgTexts[c],
                                        (juce::Component*) &overCountTexts[c], (juce::Component*) &peakLabels[c],
                                        (juce::Component*) &avgLabels[c], (juce::Component*) &channelLabels[c] })
        {
            child->setInterceptsMouseClicks (false, false);
            addAndMakeVisible (child);
        }
    ruler->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (ruler.get());

    prepareFromProcessor();

    for (auto id : settingIds)
        registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);

    // Nothing is stored yet, so the stored scale is the selected one: the first frame has nothing to carry over.
    appliedTop = kTop;
    scaleChanged = false;
}

VN2_KMetersComp::~VN2_KMetersComp()
{
    detachFromProcessor();
    for (int id = ParamData::windowMeterSourceHd; id <= ParamData::windowKMeterUseStandardColours; ++id)
        registry.removeNonAutomatableParamListener (this, id);
}

//==============================================================================
float VN2_KMetersComp::averageCorrectionDb (bool kWeighted)
{
    // A sine's r.m.s. lies 20 log10 (sqrt 2) below its peak.
    const auto sineCrest = 20.0f * std::log10 (std::sqrt (2.0f));
    return kWeighted ? sineCrest - 0.691f : sineCrest;
}

juce::String VN2_KMetersComp::levelText (float value)
{
    return value <= -66.0f ? juce::String ("---") : juce::String (value, 1);
}

juce::String VN2_KMetersComp::overCounterText (juce::uint64 count)
{
    if (count <= 9999)
        return juce::String ((juce::int64) count);

    auto exponent = (int) std::floor (std::log10 ((double) count));
    auto mantissa = std::round ((double) count / std::pow (10.0, exponent) * 1000.0) / 1000.0;
    // 99 995 rounds to 10.000: carry it into the exponent.
    if (mantissa >= 10.0)
    {
        mantissa /= 10.0;
        ++exponent;
    }
    return juce::String (mantissa, 3) + "*10^" + juce::String (exponent);
}

void VN2_KMetersComp::setPeakLevelText (float value, int channel)
{
    peakTexts[channel].setText (levelText (value), juce::dontSendNotification);
}

void VN2_KMetersComp::setAvgLevelText (float value, int channel)
{
    avgTexts[channel].setText (levelText (value), juce::dontSendNotification);
}

void VN2_KMetersComp::setOverCounterText (juce::uint64 count, int channel)
{
    overCountTexts[channel].setText (overCounterText (count), juce::dontSendNotification);
}

//==============================================================================
void VN2_KMetersComp::prepareToPlay (double, int, int channelCount) { numChannels = channelCount; }

void VN2_KMetersComp::processBuffer (juce::AudioBuffer<float>&)
{
    const bool weighted = kProcessor.kWeightingOn.load();
    const auto& flat = kProcessor.outputBuffer;
    const auto& averaged = weighted ? kProcessor.kOutputBuffer : flat;
    const auto correction = std::pow (10.0f, averageCorrectionDb (weighted) / 20.0f);
    const int hop = juce::jmax (1, kProcessor.hopSize);

    const int window = averaged.getNumSamples();
    freshSamples = freshSamples > window - hop ? window : freshSamples + hop;
    const int n = juce::jmin (window, freshSamples);

    // The hop's audio is the time the bars and holds fall by, so a steady tone stands still however the host's
    // blocks and the frames interleave.
    const auto hopMs = 1000.0 * hopSeconds();

    for (int c = 0; c < juce::jmin (2, numChannels); ++c)
    {
        fallHolds (c, hopMs, true);

        double rms = 0.0;
        if (n > 0 && ! averaged.hasBeenCleared() && c < averaged.getNumChannels())
        {
            const auto* s = averaged.getReadPointer (c, window - n);
            double sum = 0.0;
            for (int i = 0; i < n; ++i)
                sum += (double) s[i] * (double) s[i];
            rms = std::sqrt (sum / n);
        }

        float peak = 0.0f;
        if (! flat.hasBeenCleared() && c < flat.getNumChannels() && flat.getNumSamples() > 0)
        {
            const int start = juce::jmax (0, flat.getNumSamples() - hop);
            const auto range = juce::FloatVectorOperations::findMinAndMax (flat.getReadPointer (c, start),
                                                                            flat.getNumSamples() - start);
            peak = juce::jmax (std::abs (range.getStart()), std::abs (range.getEnd()));
        }

        // Each hop is 1/60 s of audio: one with a sample above full scale is one over, at any block size and
        // display rate.
        if (peak > 1.0f && softwareSource.load())
            ++overCount[c];

        const auto kPeak = toK (peak, appliedTop);
        const auto kAvg = toK ((float) rms * correction, appliedTop);

        if (kPeak > peakLevel[c])
            peakLevel[c] = clampLevel (kPeak);
        if (kPeak > peakHold[c])
        {
            peakHold[c] = clampLevel (kPeak);
            peakHoldElapsed[c] = 0.0;
        }
        if (kAvg > avgLevel[c])
            avgLevel[c] = clampLevel (kAvg);
        if (kAvg > avgHold[c])
        {
            avgHold[c] = clampLevel (kAvg);
            avgHoldElapsed[c] = 0.0;
        }
    }
}

void VN2_KMetersComp::fallHolds (int c, double ms, bool fallLevels)
{
    const auto holdFall = (float) (10.0 * ms / 1000.0);
    if (fallLevels)
    {
        const auto fall = (float) (20.0 * ms / 1000.0);
        if (peakLevel[c] > -66.0f)
            peakLevel[c] -= fall;
        if (avgLevel[c] > -100.0f)
            avgLevel[c] -= fall;
    }

    if (peakHoldElapsed[c] >= holdTimeMs)
    {
        if (peakHold[c] > -66.0f)
            peakHold[c] -= holdFall;
    }
    else
        peakHoldElapsed[c] += ms;

    if (avgHoldElapsed[c] >= holdTimeMs)
    {
        if (avgHold[c] > -100.0f)
            avgHold[c] -= holdFall;
    }
    else
        avgHoldElapsed[c] += ms;
}

void VN2_KMetersComp::lightDiodes (int c)
{
    // Lit once a hold reaches full scale; only a reset puts them out, so an over is never missed.
    if (peakHold[c] >= peakBars[c]->clipLevel && ! peakDiodes[c].lit)
        peakDiodes[c].light();
    if (avgHold[c] >= avgBars[c]->clipLevel && ! avgDiodes[c].lit)
        avgDiodes[c].light();
}

void VN2_KMetersComp::writeHoldTexts()
{
    for (int c = 0; c < 2; ++c)
    {
        setPeakLevelText (peakHold[c], c);
        setAvgLevelText (avgHold[c], c);
    }
}

void VN2_KMetersComp::prepareToPaint (double ms)
{
    // Levels raised since the last frame count towards the maxima a scale change carries over.
    for (int c = 0; c < 2; ++c)
    {
        peakMax[c] = juce::jmax (peakMax[c], peakLevel[c]);
        avgMax[c] = juce::jmax (avgMax[c], avgLevel[c]);
    }

    if (scaleChanged.exchange (false))
    {
        const auto d = kTop - appliedTop;
        appliedTop = kTop;
        // A channel with no reading yet stays without one.
        const auto shifted = [this, d] (float v) { return v <= -66.0f ? -66.0f : clampLevel (v + d); };
        for (int c = 0; c < 2; ++c)
        {
            peakLevel[c] = peakHold[c] = peakMax[c] = shifted (peakMax[c]);
            avgLevel[c] = avgHold[c] = avgMax[c] = shifted (avgMax[c]);
        }
    }

    const bool software = softwareSource.load();

    for (int c = 0; c < 2; ++c)
    {
        peakMax[c] = juce::jmax (peakMax[c], peakLevel[c]);
        avgMax[c] = juce::jmax (avgMax[c], avgLevel[c]);

        if (software)
        {
            peakBars[c]->level = juce::jmin (peakLevel[c], kTop + 0.1f);
            avgBars[c]->level = juce::jmin (avgLevel[c], kTop + 0.1f);
        }
        else
        {
            peakBars[c]->level = peakLevel[c];
            avgBars[c]->level = avgLevel[c];
            if (peakLevel[c] > peakHold[c])
            {
                peakHold[c] = clampLevel (peakLevel[c]);
                peakHoldElapsed[c] = 0.0;
            }
            if (avgLevel[c] > avgHold[c])
            {
                avgHold[c] = clampLevel (avgLevel[c]);
                avgHoldElapsed[c] = 0.0;
            }
        }

        if (showPeaks)
        {
            peakBars[c]->holdLevel = peakHold[c];
            avgBars[c]->holdLevel = avgHold[c];
        }
        lightDiodes (c);
        // Own audio has moved the levels by its hops already; a frame falls only once the host has stopped.
        fallHolds (c, software ? silentMs() : ms, software);
    }

    if (software && showOverCounter)
        for (int c = 0; c < 2; ++c)
            setOverCounterText (overCount[c], c);

    writeHoldTexts();
}

//==============================================================================
void VN2_KMetersComp::updateLevelListeners (int newSource, bool counterShown)
{
    for (int c = 0; c < 2; ++c)
    {
        setPeakLevelText (-100.0f, c);
        setAvgLevelText (-100.0f, c);
        peakLevel[c] = peakHold[c] = avgLevel[c] = avgHold[c] = -66.0f;
        peakDiodes[c].unlight();
        avgDiodes[c].unlight();
    }

    if (newSource == ParamData::software)
    {
        for (auto id : counterIds)
            registry.removeNonAutomatableParamListener (this, id);
        for (auto id : hardwareLevelIds)
            registry.removeNonAutomatableParamListener (this, id);
        softwareSource = true;
        return;
    }

    softwareSource = false;
    for (auto id : hardwareLevelIds)
        registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
    for (auto id : counterIds)
    {
        if (counterShown)
            registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
        else
            registry.removeNonAutomatableParamListener (this, id);
    }
}

void VN2_KMetersComp::nonAutomatableParamValueChanged (int id, juce::var value)
{
    const auto na = [this] (int naId) { return registry.getNonAutomatableParamValue (naId); };

    switch (id)
    {
        case ParamData::windowMeterSourceHd:
            source = (int) value;
            showPeaks = (bool) na (ParamData::windowKMeterShowPeaks);
            showOverCounter = (bool) na (ParamData::windowKMeterShowOverCounter);
            updateLevelListeners (source, showOverCounter);
            break;

        case ParamData::windowKMeterScale:
        {
            // Any value but K-12 and K-14 reads as K-20, so the bars, the ruler and the page's mark agree.
            const int v = (int) value;
            const int scale = v == ParamData::k12 || v == ParamData::k14 ? v : (int) ParamData::k20;
            kTop = scale == ParamData::k12 ? 12.0f : (scale == ParamData::k14 ? 14.0f : 20.0f);
            maxLevel = kTop + 4.0f;
            scaleChanged = true;
            for (int c = 0; c < 2; ++c)
            {
                overCount[c] = 0;
                if (showOverCounter && softwareSource)
                    setOverCounterText (0, c);
            }
            kTranslator.scaleType = scale;
            ruler->scaleType = scale;
            for (int b = 0; b < 4; ++b)
            {
                bars (b)->clipLevel = kTop;
                bars (b)->repaint();
            }
            ruler->repaint();
            if (ruler->textComponent != nullptr)
                ruler->textComponent->repaint();
            break;
        }

        case ParamData::windowKMeterPeakCh1:
        case ParamData::windowKMeterPeakCh2:
            peakLevel[id - ParamData::windowKMeterPeakCh1] = clampLevel ((float) (double) value);
            break;
        case ParamData::windowKMeterAvgCh1:
        case ParamData::windowKMeterAvgCh2:
            avgLevel[id - ParamData::windowKMeterAvgCh1] = clampLevel ((float) (double) value);
            break;
        case ParamData::windowKMeterOverCounterCh1:
        case ParamData::windowKMeterOverCounterCh2:
            setOverCounterText ((juce::uint64) juce::jmax ((juce::int64) 0, (juce::int64) value),
                                id - ParamData::windowKMeterOverCounterCh1);
            break;

        case ParamData::windowKMeterShowPeaks:
            source = (int) na (ParamData::windowMeterSourceHd);
            showPeaks = (bool) value;
            showOverCounter = (bool) na (ParamData::windowKMeterShowOverCounter);
            for (int b = 0; b < 4; ++b)
            {
                bars (b)->showHold = showPeaks;
                bars (b)->repaint();
            }
            updateLevelListeners (source, showOverCounter);
            break;

        case ParamData::windowKMeterPeakHoldTime:
        {
            const int choice = (int) value;
            holdTimeMs = choice == 0 ? 2000.0f : (choice == 1 ? 6000.0f : std::numeric_limits<float>::max());
            break;
        }

        case ParamData::windowKMeterAvgType: kProcessor.kWeightingOn = (int) value == 0; break;

        case ParamData::windowKMeterShowOverCounter:
            source = (int) na (ParamData::windowMeterSourceHd);
            showPeaks = (bool) na (ParamData::windowKMeterShowPeaks);
            showOverCounter = (bool) value;
            for (int c = 0; c < 2; ++c)
            {
                if (showOverCounter)
                    setOverCounterText (overCount[c], c);
                overCountTexts[c].setVisible (showOverCounter);
            }
            updateLevelListeners (source, showOverCounter);
            break;

        case ParamData::windowKMeterUseStandardColours:
            for (int b = 0; b < 4; ++b)
            {
                bars (b)->useStandardColours = (bool) value;
                bars (b)->resized();
                bars (b)->repaint();
            }
            break;

        default: break;
    }
}

//==============================================================================
void VN2_KMetersComp::resetReadings()
{
    freshSamples = 0;
    for (int c = 0; c < 2; ++c)
    {
        peakMax[c] = avgMax[c] = -67.0f;
        // The holds restart from nothing, so neither the next frame nor an endless hold brings the old values
        // back.
        peakLevel[c] = peakHold[c] = avgLevel[c] = avgHold[c] = -66.0f;
        peakHoldElapsed[c] = avgHoldElapsed[c] = 0.0;
        setPeakLevelText (-66.0f, c);
        setAvgLevelText (-66.0f, c);
        peakDiodes[c].unlight();
        avgDiodes[c].unlight();
        overCount[c] = 0;
        setOverCounterText (0, c);
    }

    if ((int) registry.getNonAutomatableParamValue (ParamData::windowMeterSourceHd) != ParamData::software)
        instance.sendCommand (std::make_unique<QfCommand> (Ids::qfVarnel2::resetKMeterClips));
}

void VN2_KMetersComp::mouseDown (const juce::MouseEvent& e)
{
    if (clickArea.contains (e.getPosition()))
        resetReadings();
}

void VN2_KMetersComp::resized()
{
    const int barY[] = { 25, 85, 185, 245 }; // peak L, avg L, avg R, peak R
    KMeter_MonitorHorizontal* order[] = { peakBars[0].get(), avgBars[0].get(), avgBars[1].get(), peakBars[1].get() };
    VN2_ClippDiode* diodes[] = { &peakDiodes[0], &avgDiodes[0], &avgDiodes[1], &peakDiodes[1] };
    juce::Label* texts[] = { &peakTexts[0], &avgTexts[0], &avgTexts[1], &peakTexts[1] };
    for (int i = 0; i < 4; ++i)
    {
        order[i]->setBounds (50, barY[i], 660, 30);
        diodes[i]->setBounds (712, barY[i], 10, 30);
        texts[i]->setBounds (715, barY[i], 50, 30);
    }
    peakLabels[0].setBounds (-3, 25, 50, 30);
    channelLabels[0].setBounds (-3, 55, 50, 30);
    avgLabels[0].setBounds (-3, 85, 50, 30);
    avgLabels[1].setBounds (-3, 185, 50, 30);
    channelLabels[1].setBounds (-3, 215, 50, 30);
    peakLabels[1].setBounds (-3, 245, 50, 30);
    overCountTexts[0].setBounds (675, 55, 90, 30);
    overCountTexts[1].setBounds (675, 215, 90, 30);
    ruler->setBounds (50, 25, 660, 252);

    for (int c = 0; c < 2; ++c)
        for (auto* label : { &peakTexts[c], &avgTexts[c], &overCountTexts[c], &peakLabels[c], &avgLabels[c],
                             &channelLabels[c] })
            label->setFont (juce::Font (13.5f));

    clickArea = { peakLabels[0].getX(), ruler->getY(), peakTexts[0].getRight() - peakLabels[0].getX(),
                  ruler->getHeight() };
    kTranslator.dimension = 660.0f;
    for (int b = 0; b < 4; ++b)
        bars (b)->repaint();
    ruler->repaint();
}
