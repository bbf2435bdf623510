#include "UnitMeterValues.h"

#include "VN2_ClippDiode.h"
#include "VN2_ClipperMonitor.h"
#include "VN2_GainMonitor.h"
#include "VN2_GrMonitor.h"
#include "VN2_MeterRuller.h"

bool UnitMeterValues::store (int id, const juce::var& value)
{
    const auto f = (float) (double) value;
    switch (id)
    {
        case ParamData::isConnected:
            if (! (bool) value)
            {
                for (int c = 0; c < 2; ++c)
                {
                    inLevels[c] = inHolds[c] = outLevels[c] = outHolds[c] = -100.0f;
                    gainReductions[c] = 0.0f;
                }
                clipperValue = 0.0f;
            }
            return true;
        case ParamData::inputPeakLevelCh1:
        case ParamData::inputRmsLevelCh1: inLevels[0] = f; return true;
        case ParamData::inputPeakLevelCh2:
        case ParamData::inputRmsLevelCh2: inLevels[1] = f; return true;
        case ParamData::inputPeakHoldCh1: inHolds[0] = f; return true;
        case ParamData::inputPeakHoldCh2: inHolds[1] = f; return true;
        case ParamData::outputPeakLevelCh1:
        case ParamData::outputRmsLevelCh1: outLevels[0] = f; return true;
        case ParamData::outputPeakLevelCh2:
        case ParamData::outputRmsLevelCh2: outLevels[1] = f; return true;
        case ParamData::outputPeakHoldCh1: outHolds[0] = f; return true;
        case ParamData::outputPeakHoldCh2: outHolds[1] = f; return true;
        case ParamData::gainReductionCh1: gainReductions[0] = -f; return true;
        case ParamData::gainReductionCh2: gainReductions[1] = -f; return true;
        case ParamData::clipperLevel: clipperValue = f; return true;
        default: return false;
    }
}

void UnitMeterValues::selectLevelIds (QfParamsManager& registry, QfParamsManager::NonAutomatableParamListener& listener,
                                      int meterType)
{
    if (meterType != 0 && meterType != 1)
        return;
    const auto& leave = meterType == 1 ? peakLevelIds : rmsLevelIds;
    const auto& join = meterType == 1 ? rmsLevelIds : peakLevelIds;
    for (auto id : leave)
        registry.removeNonAutomatableParamListener (&listener, id);
    for (auto id : join)
        registry.addNonAutomatableParamListener (&listener, id, QfParamsManager::initialCallback);
}

void UnitMeterValues::removeLevelIds (QfParamsManager& registry, QfParamsManager::NonAutomatableParamListener& listener)
{
    for (auto id : peakLevelIds)
        registry.removeNonAutomatableParamListener (&listener, id);
    for (auto id : rmsLevelIds)
        registry.removeNonAutomatableParamListener (&listener, id);
}

void UnitMeterValues::resetHolds (QfParamsManager& registry)
{
    for (auto id : holdIds)
        registry.setNonAutomatableParamValue (nullptr, id, -51.0);
}

juce::String UnitMeterValues::holdText (float hold)
{
    return hold <= -51.0f ? juce::String ("---") : juce::String (hold, 1);
}

void UnitMeterValues::lightFromHold (VN2_GainMonitor& bar, float hold)
{
    if (hold >= bar.clipLevel)
    {
        if (! bar.clipDiode.lit)
            bar.clipDiode.light();
    }
    else if (bar.clipDiode.lit)
        bar.clipDiode.unlight();
}

void UnitMeterValues::drawFrame (const Bars& bars, int scaleType)
{
    bars.ruler->scaleType = scaleType;
    bars.ruler->repaint();

    const float holds[] = { inHolds[0], outHolds[0], inHolds[1], outHolds[1] };
    juce::Label* labels[] = { bars.inHolds[0], bars.outHolds[0], bars.inHolds[1], bars.outHolds[1] };
    for (int i = 0; i < 4; ++i)
    {
        if (holds[i] != shownHolds[i])
        {
            shownHolds[i] = holds[i];
            labels[i]->setText (holdText (holds[i]), juce::dontSendNotification);
        }
    }

    for (int c = 0; c < 2; ++c)
    {
        lightFromHold (*bars.in[c], inHolds[c]);
        lightFromHold (*bars.out[c], outHolds[c]);
        bars.in[c]->level = inLevels[c];
        bars.gainReduction[c]->gainReduction = gainReductions[c];
        bars.out[c]->level = outLevels[c];
        if (showPeaks)
        {
            bars.in[c]->holdLevel = inHolds[c];
            bars.out[c]->holdLevel = outHolds[c];
        }
    }
    bars.clipper->clipperLevel = clipperValue;
}

void UnitMeterValues::setShowPeaks (const Bars& bars, bool show)
{
    showPeaks = show;
    for (auto* bar : { bars.in[0], bars.in[1], bars.out[0], bars.out[1] })
    {
        bar->showHold = show;
        bar->repaint();
    }
}

void UnitMeterValues::repaintScales (const Bars& bars)
{
    for (int c = 0; c < 2; ++c)
    {
        bars.in[c]->repaint();
        bars.out[c]->repaint();
        bars.gainReduction[c]->repaint();
    }
    bars.ruler->repaint();
}
