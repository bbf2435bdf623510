/*
 * Turns the id published in NA 51 or NA 52 into hint text and writes that text to NA 50
 * (hintDescription), whose content the base bar shows. Automatable ids index a fixed table of
 * texts. The M/S link is the exception: its text gains a note while M/S is off. Non-automatable
 * ids go through a switch, and unknown ids give an empty hint. The bar subscribes to both id
 * parameters without an initial call, so nothing is written until some control publishes an id.
 */
#include "VN2_HintBar.h"

using namespace ParamData;

namespace
{
// These three texts are shared by the four repeated drive, frequency and mix groups at the end of
// the table.
const char* const colourDriveText = "<b>DRIVE:</b> Regulates the saturation of the color.";
const char* const colourFreqText = "<b>FREQUENCY:</b> Regulates the area the color will be the most prominent.";
const char* const colourMixText = "<b>MIX:</b> Regulates the amount of color introduced to the mix.";

// Indexed by automatable id; 0 (the snapshot selector) and 39 (the M/S link) have none here.
const char* const automatableTexts[] = {
    "",
    "<b>ENGAGE:</b>Engages the limiter. When limiter is not engaged, it's in true bypass.",
    "<b>MS:</b>This activates the MS matrix for the whole processing except hard clipper.",
    "<b>COLOR:</b> Turns on the color section of the limiter.",
    "<b>CLIPPER:</b> Turns on the clipper.",
    "<b>INPUT:</b> Sets the amount of signal entering the threshold of the limiter and then the clipper.",
    "<b>OUTPUT:</b> Sets the output gain of the limiter (it's gain so be aware: output level can exceed 0 dBFS)",
    "<b>ATTACK:</b> Sets the attack time of the limiter.",
    "<b>WIDTH:</b> Sets the amount of the side signal.",
    "<b>RELEASE:</b> Sets the relelase time of the limiter.",
    "<b>IREL:</b> Turns on the inteligent release mode.",
    "<b>GR RANGE:</b> Turns on the gain reduction range.",
    "<b>GR RANGE:</b> Determines the maximum amount of reduction of the limiter.",
    "<b>HPF:</b> Enables high pass filter in the side chain (can be toggled on/off directly on the chart by double click).",
    "<b>HPF:</b> Selects frequency of high pass filter in the side chain (can be set directly on the chart by dragging).",
    "<b>MID BOOST:</b> Enables middle frequency boost in the side chain (can be toggled on/off directly on the chart by double click).",
    "<b>2/7 kHz:</b> Selects frequency to boost in the side chain (can be set directly on the chart by dragging).",
    "<b>CLIPPER:</b> Sets the attack time of the limiter causing it to release more transients to the clipper.",
    "<b>CLIP TRIM:</b> Regulates the amount of the signal entering the clipper.",
    "<b>SATURATION:</b> Add a soft clipper to the signal path. When you need more warm and round master.",
    "<b>HARD CLIP:</b> Tuns on the hard clipper. Can be used as a ceiling on the output.",
    "<b>ODD A:</b> Turns on the odd A harmonics generator.",
    "<b>ODD B/EVEN:</b> Turns on the odd/even B harmonics generator.",
    "<b>ODD A:</b> Turns on the odd A harmonics generator.",
    "<b>ODD B/EVEN:</b> Turns on the odd/even B harmonics generator.",
    "<b>ODD/EVEN:</b> Switches the harmonic generator between odds or even harmonics.",
    "<b>ODD/EVEN:</b> Switches the harmonic generator between odds or even harmonics.",
    colourDriveText, colourFreqText, colourMixText,
    colourDriveText, colourFreqText, colourMixText,
    colourDriveText, colourFreqText, colourMixText,
    colourDriveText, colourFreqText, colourMixText,
};

// The table must end exactly before colorLinkMS, so textForAutomatable can index any id from 1 up
// to colorLinkMS - 1. Adding an automatable id before the link without adding its text stops the
// build here.
static_assert (std::size (automatableTexts) == colorLinkMS);

const char* const linkText = "<b>LINK MS:</b> You can treat mid/side simultaneously (linked) or separately (unlinked).";
const char* const linkNeedsMsNote = " <i>Engage MS for enable LINK MS !!!</i>";
} // namespace

VN2_HintBar::VN2_HintBar (Varnel2ParamsManager& registry) : qf_hint_bar (registry, hintDescription), varnelParams (registry)
{
    // Subscribes only where it is not already listening, so no id gets this listener twice.
    for (auto id : { automatableParamId, nonAutomatableParamId })
        if (! varnelParams.isNonAutomatableParamListener (this, id))
            varnelParams.addNonAutomatableParamListener (this, id, QfParamsManager::noInitialCallback);
}

VN2_HintBar::~VN2_HintBar()
{
    varnelParams.removeNonAutomatableParamListener (this, automatableParamId);
    varnelParams.removeNonAutomatableParamListener (this, nonAutomatableParamId);
}

juce::String VN2_HintBar::textForAutomatable (int id, bool msEngaged)
{
    // The link text is built on each call because its note depends on the present M/S state. With
    // M/S off, the italic note is appended.
    if (id == colorLinkMS)
        return juce::String (linkText) + (msEngaged ? "" : linkNeedsMsNote);

    // Id 0, negative ids and ids past the link fall through to an empty hint.
    if (id >= 1 && id < colorLinkMS)
        return automatableTexts[id];

    return {};
}

juce::String VN2_HintBar::textForNonAutomatable (int id)
{
    switch (id)
    {
        case linkInOutParam:
            return "<b>LINK:</b> Links the input to the output (but not the output to the input) for comparable level of processed/unprocessed signal.";
        case selectedColor:
            return "<b>MID/SIDE:</b> Select the channel (mid or side) on which you want to mess with harmonics. <i>Engage MS and disengage LINK MS to enable.</i>";
        case colorFocus:
            return "<b>FOCUS:</b> Lets you audit mid or side signal (depending on the choice above). <i>Engage MS and disengage LINK MS to enable.</i>";
        default:
            return {};
    }
}

void VN2_HintBar::nonAutomatableParamValueChanged (int id, juce::var value)
{
    // The base handler still sees every change before the text is derived.
    qf_hint_bar::nonAutomatableParamValueChanged (id, value);

    if (id == automatableParamId)
    {
        // M/S is read from the registry when the hint is asked for, and it is rounded. A stored
        // 0.9 counts as engaged; 0.4 does not.
        const auto msEngaged = juce::roundToInt (varnelParams.getParamValue (msMatrixEngage)) != 0;
        // The id arrives as a var and is cast to int. For example, id 13 selects the HPF enable
        // text.
        varnelParams.setNonAutomatableParamValue (nullptr, hintDescription, textForAutomatable ((int) value, msEngaged));
    }
    else if (id == nonAutomatableParamId)
    {
        // Non-automatable ids come from the second id parameter and take the switch-based lookup
        // instead of the table.
        varnelParams.setNonAutomatableParamValue (nullptr, hintDescription, textForNonAutomatable ((int) value));
    }
}
