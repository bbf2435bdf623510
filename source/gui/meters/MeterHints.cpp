#include "MeterHints.h"

#include <core/ParameterTools.h>

void MeterHints::show (bool showIt, bool& shown, bool& other, const char* text)
{
    if (showIt && ! shown)
    {
        shown = true;
        other = false;
        registry.setNonAutomatableParamValue (nullptr, ParamData::hintDescription, juce::String (text));
    }
    else if (! showIt && shown)
    {
        shown = false;
        registry.setNonAutomatableParamValue (nullptr, ParamData::hintDescription, juce::String());
    }
}

void MeterHints::showClipDiodeHint (bool showIt) { show (showIt, clipHintShown, meterHintShown, clipHintText); }
void MeterHints::showMeterHint (bool showIt) { show (showIt, meterHintShown, clipHintShown, meterHintText); }
