#include "VN2_LimiterContent.h"

#include <core/PluginInstance.h>
#include <gui/look/Palettes.h>

#include <cmath>

namespace
{
using P = ParamData::AutomatableParamEnum;
using NA = ParamData::NotAutomatableParamEnum;
using Range = juce::NormalisableRange<double>;
using Points = std::vector<juce::Point<float>>;

const juce::Colour olive { 0xff8f833b }, yellow { 0xffdec520 };

// Design-space rectangles of the controls.
struct Place
{
    float x, y, w, h;
};

// The release connectors share their way down to (579, 141) and then go to their source.
const Points releaseTrunk { { 542.75f, 68.75f }, { 541, 67 }, { 539, 69 }, { 541, 71 }, { 543, 69 }, { 566, 69 }, { 577, 80 },
                            { 577, 105 }, { 575, 107 }, { 575, 120 }, { 576, 121 }, { 576, 138 }, { 579, 141 } };

Points releaseBranch (float y)
{
    auto points = releaseTrunk;
    const Points tail { { 579, y - 5 }, { 584, y }, { 593, y }, { 595, y + 2 }, { 597, y }, { 595, y - 2 }, { 593.25f, y - 0.25f } };
    points.insert (points.end(), tail.begin(), tail.end());
    return points;
}
} // namespace

std::vector<juce::Point<float>> VN2_LimiterContent::connectorVertices (int pathNumber)
{
    switch (pathNumber)
    {
        case 1:
            return { { 64.25f, 69.25f }, { 66, 71 }, { 68, 69 }, { 66, 67 }, { 64, 69 }, { 46, 69 }, { 32, 83 }, { 32, 95 }, { 30, 97 },
                     { 30, 131 }, { 38, 139 }, { 38, 148 }, { 42, 152 }, { 51, 152 }, { 53, 154 }, { 55, 152 }, { 53, 150 },
                     { 51.25f, 151.75f } };
        case 2:
            return { { 129.25f, 172.25f }, { 128, 174 }, { 126, 172 }, { 128, 170 }, { 130, 172 }, { 143, 172 }, { 154, 161 },
                     { 154, 91 }, { 187, 58 }, { 283, 58 }, { 289, 52 }, { 469, 52 }, { 473, 56 }, { 555, 56 }, { 558, 59 },
                     { 599, 59 }, { 609, 69 }, { 619, 69 }, { 621, 71 }, { 623, 69 }, { 621, 67 }, { 619.25f, 68.75f } };
        case 3:
            return { { 258.75f, 69.25f }, { 257, 71 }, { 255, 69 }, { 257, 67 }, { 259, 69 }, { 275, 69 }, { 284, 78 }, { 284, 97 },
                     { 286, 99 }, { 286, 138 }, { 282, 142 }, { 282, 165 }, { 275, 172 }, { 270, 172 }, { 268, 174 }, { 266, 172 },
                     { 268, 170 }, { 269.75f, 171.75f } };
        case 4:
            return { { 342.25f, 69.25f }, { 344, 71 }, { 346, 69 }, { 344, 67 }, { 342, 69 }, { 326, 69 }, { 313, 82 }, { 313, 92 },
                     { 311, 94 }, { 311, 111 }, { 314, 114 }, { 314, 134 }, { 319, 139 }, { 328, 139 }, { 333, 144 }, { 333, 150 },
                     { 331, 152 }, { 333, 154 }, { 335, 152 }, { 333.25f, 150.25f } };
        case 5:
            return { { 477.25f, 69.25f }, { 479, 71 }, { 481, 69 }, { 479, 67 }, { 477, 69 }, { 462, 69 }, { 451, 80 }, { 451, 105 },
                     { 449, 107 }, { 449, 120 }, { 450, 121 }, { 450, 134 }, { 455, 139 }, { 468, 139 }, { 473, 144 }, { 473, 150 },
                     { 471, 152 }, { 473, 154 }, { 475, 152 }, { 473.25f, 150.25f } };
        case 6:
            return releaseBranch (162.0f);
        case 7:
            return releaseBranch (179.0f);
        case 8:
            return releaseBranch (196.0f);
        case 9:
            return { { 1.25f, 211 }, { 75, 211 }, { 86, 200 }, { 181, 200 }, { 193, 188 }, { 264, 188 }, { 269, 183 }, { 336, 183 },
                     { 358, 205 }, { 527, 205 }, { 550, 228 }, { 550, 343.75f } };
        case 10:
            return { { 49.75f, 260.75f }, { 48, 259 }, { 50, 257 }, { 52, 259 }, { 50, 261 }, { 50, 275 }, { 53, 278 }, { 64, 278 },
                     { 66, 276 }, { 68, 278 }, { 66, 280 }, { 64.25f, 278.25f } };
        case 11:
            return { { 49.75f, 260.75f }, { 48, 259 }, { 50, 257 }, { 52, 259 }, { 50, 261 }, { 50, 310 }, { 53, 313 }, { 64, 313 },
                     { 66, 311 }, { 68, 313 }, { 66, 315 }, { 64.25f, 313.25f } };
        case 12:
            return { { 268.75f, 253.25f }, { 267, 255 }, { 265, 253 }, { 267, 251 }, { 269, 253 }, { 276, 253 }, { 279, 256 },
                     { 279, 264 }, { 277, 266 }, { 279, 268 }, { 281, 266 }, { 279.25f, 264.25f } };
        case 13:
            return { { 688.75f, 253.25f }, { 687, 255 }, { 685, 253 }, { 687, 251 }, { 689, 253 }, { 696, 253 }, { 699, 256 },
                     { 699, 264 }, { 697, 266 }, { 699, 268 }, { 701, 266 }, { 699.25f, 264.25f } };
        default:
            return {};
    }
}

VN2_LimiterContent::VN2_LimiterContent (Varnel2ParamsManager& registryToUse, Varnel2PluginInstance& instance)
    : VN2_Component ({}),
      registry (registryToUse),
      binder (registryToUse, *this, *this, *this),
      scFilterChart (registryToUse, instance.sideChainFftProcessor)
{
    bindButtons();
    bindSliders();
    bindReleaseSources();

    scFilterLabel.setText ("SIDECHAIN FILTER", juce::dontSendNotification);
    scFilterLabel.setColour (juce::Label::textColourId, VN2_Colours::Main_color);
    scFilterLabel.setJustificationType (juce::Justification::centred);
    scFilterLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (scFilterLabel);

    addAndMakeVisible (scFilterChart);
    scFilterChart.setAlwaysOnTop (true);

    maskScPanel.setInterceptsMouseClicks (true, true);
    addChildComponent (maskScPanel);

    registerListeners();
}

VN2_LimiterContent::~VN2_LimiterContent()
{
    binder.stopListening();
}

void VN2_LimiterContent::bindButtons()
{
    const auto repaintPage = [this] { repaint(); };

    binder.bindToggle (engageButton, "ENGAGE", P::engage);
    binder.bindSettingToggle (linkButton, "LINK", NA::linkInOutParam, repaintPage);
    binder.bindToggle (clipperButton, "CLIPPER", P::clipperEngage, [this]
    {
        attackSlider.setVisible (! clipperButton.getToggleState());
        clipperSlider.setVisible (clipperButton.getToggleState());
        repaint();
    });
    binder.bindToggle (msButton, "MS", P::msMatrixEngage, [this]
    {
        widthSlider.setEnabled (msButton.getToggleState());
        repaint();
    });
    binder.bindToggle (irelButton, "IREL", P::iRelease, [this]
    {
        releaseEnablementRule();
        repaint();
    });
    binder.bindToggle (midBoostButton, "MID BOOST", P::mfEnable, [this]
    {
        midBoostFrequencyRule (param (P::mfFreq));
        repaint();
    });
    binder.bindButton (mf2kButton, "2 kHz", NA::automatableParamId, P::mfFreq, true, [this] { onFrequencyClicked (mf2kButton, 0.0f); });
    binder.bindButton (mf7kButton, "7 kHz", NA::automatableParamId, P::mfFreq, true, [this] { onFrequencyClicked (mf7kButton, 1.0f); });
    mf2kButton.setRadioGroupId (1);
    mf7kButton.setRadioGroupId (1);
    binder.bindToggle (hpfButton, "HPF", P::hpfEnable, repaintPage);
    binder.bindToggle (grRangeButton, "GR RANGE", P::grRangeEnable, [this]
    {
        grRangeSlider.setEnabled (grRangeButton.getToggleState());
        repaint();
    });
}

void VN2_LimiterContent::bindSliders()
{
    using Row = PageBinder::SliderRow;
    namespace Clipper = PageForms::Clipper;
    namespace Release = PageForms::Release;

    binder.bindSlider (inputSlider, Row { P::inputGain, Range (0.0, 20.0, 0.1), 0.0, "INPUT", " dB", true, "dB" });
    binder.bindSlider (attackSlider, Row { P::attack, Range (0.1, 250.0, 0.1), 5.0, "ATTACK", " ms", false, "ms" });

    Row clipper { P::clipper, Range (1.0, 100.0, 1.0), 10.0, "CLIPPER", {}, false, {} };
    clipper.textFromValue = [] (double v) { return Clipper::percentText (v); };
    clipper.valueFromText = [this] (const juce::String& t) { return Clipper::valueFromPercentText (t, clipperSlider.getValue()); };
    binder.bindSlider (clipperSlider, clipper, false);
    clipperSlider.textFromValueFunction_ALT = [] (double v) { return Clipper::timeText (v); };
    clipperSlider.valueFromTextFunction_ALT = [this] (const juce::String& t)
    { return Clipper::valueFromTimeText (t, clipperSlider.getValue()); };

    binder.bindSlider (widthSlider, Row { P::width, Range (-8.0, 8.0, 0.1), 0.0, "WIDTH", " dB", true, "dB" });

    binder.bindSlider (releaseSlider, Row { P::release, Range (1.0, 2000.0, 1.0), 600.0, "RELEASE", " ms", false, "ms" });
    releaseSlider.onValueChange = [this] { writeRelease ((float) releaseSlider.getValue()); };

    Row tempo { P::release, bpmRange, 100.0, "RELEASE", " BPM", false, {} };
    tempo.textFromValue = [this] (double v) { return Release::bpmLineText (param (P::release), v, bpmRange); };
    tempo.valueFromText = [this] (const juce::String& t) { return typedTempo (Release::bpmFromTypedBpm (t, bpmRange)); };
    binder.bindSlider (releaseBpmSlider, tempo, false);
    releaseBpmSlider.altTextSuffix = " ms";
    releaseBpmSlider.textFromValueFunction_ALT = [this] (double v) { return Release::msLineText (param (P::release), v); };
    releaseBpmSlider.valueFromTextFunction_ALT = [this] (const juce::String& t)
    { return typedTempo (Release::bpmFromTypedMs (t, bpmRange)); };
    releaseBpmSlider.onValueChange = [this] { writeRelease (Release::msFromBpm (releaseBpmSlider.getValue())); };

    // The output reads with the unit's offset added, so 0.0 dB is minus the offset as it stands at the reset.
    Row output { P::outputGain, Range (-10.0, 12.0, 0.1), -(double) outGainOffset(), "OUTPUT", " dB", false, {} };
    output.textFromValue = [this] (double v)
    { return PageForms::signedText ((double) (float) (v + (double) outGainOffset()), outputSlider.getNumDecimalPlacesToDisplay()); };
    output.valueFromText = [this] (const juce::String& t)
    {
        const auto typed = PageForms::readTyped (t, "dB");
        if (! typed)
            return outputSlider.getValue();
        return (double) (float) (PageForms::snapToStep ((double) *typed, Range (-10.0, 12.0, 0.1)) - (double) outGainOffset());
    };
    binder.bindSlider (outputSlider, output);
    outputSlider.resetValueFunction = [this] { return -(double) outGainOffset(); };

    binder.bindSlider (hpfFreqSlider, Row { P::hpfFreq, Range (20.0, 200.0, 10.0), 50.0, {}, " Hz", false, "Hz" });
    binder.bindSlider (grRangeSlider, Row { P::grRange, Range (0.1, 10.0, 0.1), 5.0, {}, " dB", false, "dB" });
}

void VN2_LimiterContent::bindReleaseSources()
{
    struct Source
    {
        VN2_SubButton& button;
        const char* hint;
        void (VN2_LimiterContent::*onClick)();
    };

    const Source sources[] = { { releaseMsButton, "sets the release time in miliseconds", &VN2_LimiterContent::onReleaseMsClicked },
                               { releaseBpmButton, "sets the release time in beats per minute", &VN2_LimiterContent::onReleaseBpmClicked },
                               { releaseHostButton, "sets the release time according to host bpm",
                                 &VN2_LimiterContent::onReleaseHostClicked } };

    for (const auto& source : sources)
    {
        source.button.setRadioGroupId (2);
        source.button.onClick = [this, &button = source.button, handler = source.onClick]
        {
            if (button.getToggleState())
                (this->*handler)();
        };
        source.button.onHoverFunc = [this, text = juce::String (source.hint)] (bool entered)
        { registry.setNonAutomatableParamValue (nullptr, NA::hintDescription, entered ? text : juce::String()); };
        addAndMakeVisible (source.button);
    }
}

void VN2_LimiterContent::registerListeners()
{
    binder.listenTo ({ P::inputGain, P::attack, P::clipper, P::width });

    // The release joins without the immediate call: building the page must not write the saved time.
    binder.listenTo ({ P::release }, QfParamsManager::noInitialCallback);
    const auto release = param (P::release);
    releaseSlider.setValue (release, juce::dontSendNotification);
    releaseBpmSlider.setValue (std::round (60000.0 / juce::jmax (1.0e-3, (double) release)), juce::dontSendNotification);
    releaseSlider.updateValueText();
    releaseBpmSlider.updateValueText();

    binder.listenTo ({ P::outputGain, P::hpfFreq, P::grRange, P::engage, P::clipperEngage, P::msMatrixEngage, P::iRelease,
                       P::mfEnable, P::mfFreq, P::hpfEnable, P::grRangeEnable });
    binder.listenToSettings ({ NA::linkInOutParam, NA::releaseSource, NA::scPanelActive, NA::outGainOffset });
}

float VN2_LimiterContent::outGainOffset() const
{
    const auto offset = (float) (double) registry.getNonAutomatableParamValue (NA::outGainOffset);
    return std::isfinite (offset) ? offset : 0.0f;
}

void VN2_LimiterContent::writeRelease (float ms)
{
    registry.setParamValue (this, P::release, ms);
    binder.writeSetting (NA::releaseMsBpmTempSaver, (double) ms);
}

double VN2_LimiterContent::typedTempo (std::optional<double> bpm)
{
    if (! bpm)
    {
        releaseBpmSlider.updateValueText();
        return releaseBpmSlider.getValue();
    }

    // At an end of the range the slider may already sit there while the time lies beyond what that end shows:
    // the time itself is brought back, in a gesture of its own.
    if (const auto corrected = PageForms::Release::releaseCorrectionAtEnd (*bpm, param (P::release), bpmRange))
    {
        binder.writeInGesture (P::release, *corrected);
        binder.writeSetting (NA::releaseMsBpmTempSaver, (double) *corrected);
        PageBinder::show (releaseSlider, *corrected);
        releaseBpmSlider.updateValueText();
    }
    return *bpm;
}

//==============================================================================
void VN2_LimiterContent::onFrequencyClicked (juce::Button& clicked, float value)
{
    if (! clicked.getToggleState())
        return;

    binder.writeInGesture (P::mfFreq, value);
    repaint();

    // A frequency may be chosen while the boost is off; no frequency button stays lit then.
    if (! midBoostButton.getToggleState())
        clicked.setToggleState (false, juce::dontSendNotification);
}

void VN2_LimiterContent::showReleaseSlider (bool milliseconds)
{
    releaseSlider.setVisible (milliseconds);
    releaseBpmSlider.setVisible (! milliseconds);
}

void VN2_LimiterContent::onReleaseMsClicked()
{
    binder.writeSetting (NA::releaseSource, 0);

    const auto saved = (double) registry.getNonAutomatableParamValue (NA::releaseMsBpmTempSaver);
    if (std::isfinite (saved) && (float) saved != param (P::release))
        binder.writeInGesture (P::release, (float) juce::jlimit (1.0, 2000.0, saved));

    PageBinder::show (releaseSlider, param (P::release));
    showReleaseSlider (true);
    releaseEnablementRule();
    repaint();
}

void VN2_LimiterContent::onReleaseBpmClicked()
{
    binder.writeSetting (NA::releaseSource, 1);

    const auto u = param (P::release);
    const auto choice = PageForms::Release::tempoChoice (u, bpmRange);
    if (choice.ms != u)
    {
        binder.writeInGesture (P::release, choice.ms);
        PageBinder::show (releaseSlider, choice.ms);
        binder.writeSetting (NA::releaseMsBpmTempSaver, (double) u);
    }

    PageBinder::show (releaseBpmSlider, choice.bpm);
    showReleaseSlider (false);
    releaseEnablementRule();
    repaint();
}

void VN2_LimiterContent::onReleaseHostClicked()
{
    binder.writeSetting (NA::releaseSource, 2);
    showReleaseSlider (false);
    releaseEnablementRule();
    repaint();
}

void VN2_LimiterContent::releaseEnablementRule()
{
    const auto automatic = irelButton.getToggleState();
    releaseAlpha = automatic ? 0.25f : 1.0f;

    for (auto* source : { &releaseMsButton, &releaseBpmButton, &releaseHostButton })
        source->setEnabled (! automatic);

    const auto slidersEnabled = ! automatic && ! releaseHostButton.getToggleState();
    releaseSlider.setEnabled (slidersEnabled);
    releaseBpmSlider.setEnabled (slidersEnabled);
}

void VN2_LimiterContent::midBoostFrequencyRule (float mfFreq)
{
    const auto on = midBoostButton.getToggleState();
    mf2kButton.setToggleState (on && mfFreq <= 0.5f, juce::dontSendNotification);
    mf7kButton.setToggleState (on && mfFreq > 0.5f, juce::dontSendNotification);
}

void VN2_LimiterContent::sidechainPanelRule (bool active)
{
    for (auto* control : std::initializer_list<juce::Component*> { &grRangeButton, &midBoostButton, &mf2kButton, &mf7kButton,
                                                                   &hpfButton, &hpfFreqSlider, &scFilterChart })
        control->setEnabled (active);

    scFilterChart.setAlwaysOnTop (active);
    scPanelAlpha = active ? 1.0f : 0.25f;
    scFilterLabel.setColour (juce::Label::textColourId, atOpacity (VN2_Colours::Main_color, scPanelAlpha));

    maskScPanel.setAlwaysOnTop (! active);
    maskScPanel.setVisible (! active);
    if (! active)
        maskScPanel.toFront (false);
}

//==============================================================================
void VN2_LimiterContent::paramValueChanged (int id, float value)
{
    switch (id)
    {
        case P::engage:
            PageBinder::show (engageButton, value);
            return;
        case P::msMatrixEngage:
            PageBinder::show (msButton, value);
            widthSlider.setEnabled (msButton.getToggleState());
            break;
        case P::clipperEngage:
            PageBinder::show (clipperButton, value);
            attackSlider.setVisible (value <= 0.5f);
            clipperSlider.setVisible (value > 0.5f);
            break;
        case P::inputGain:
            PageBinder::show (inputSlider, value);
            return;
        case P::outputGain:
            PageBinder::show (outputSlider, value);
            return;
        case P::attack:
            PageBinder::show (attackSlider, value);
            return;
        case P::width:
            PageBinder::show (widthSlider, value);
            return;
        case P::grRange:
            PageBinder::show (grRangeSlider, value);
            return;
        case P::hpfFreq:
            PageBinder::show (hpfFreqSlider, value);
            return;
        case P::clipper:
            PageBinder::show (clipperSlider, value);
            return;
        case P::release:
            releaseSlider.setValue (value, juce::dontSendNotification);
            releaseBpmSlider.setValue (PageForms::Release::bpmFromMs (value), juce::dontSendNotification);
            releaseSlider.updateValueText();
            releaseBpmSlider.updateValueText();
            binder.writeSetting (NA::releaseMsBpmTempSaver, (double) value);
            return;
        case P::iRelease:
            PageBinder::show (irelButton, value);
            releaseEnablementRule();
            break;
        case P::grRangeEnable:
            PageBinder::show (grRangeButton, value);
            grRangeSlider.setEnabled (grRangeButton.getToggleState());
            break;
        case P::hpfEnable:
            PageBinder::show (hpfButton, value);
            break;
        case P::mfEnable:
            PageBinder::show (midBoostButton, value);
            midBoostFrequencyRule (param (P::mfFreq));
            break;
        case P::mfFreq:
            midBoostFrequencyRule (value);
            break;
        default:
            return;
    }

    repaint();
}

void VN2_LimiterContent::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case NA::linkInOutParam:
            linkButton.setToggleState ((bool) value, juce::dontSendNotification);
            break;
        case NA::outGainOffset:
            PageBinder::show (outputSlider, outputSlider.getValue());
            return;
        case NA::releaseSource:
        {
            const auto source = (int) value;
            if (source >= 0 && source <= 2)
            {
                releaseMsButton.setToggleState (source == 0, juce::dontSendNotification);
                releaseBpmButton.setToggleState (source == 1, juce::dontSendNotification);
                releaseHostButton.setToggleState (source == 2, juce::dontSendNotification);
                showReleaseSlider (source == 0);
            }
            releaseEnablementRule();
            break;
        }
        case NA::scPanelActive:
            sidechainPanelRule ((bool) value);
            break;
        default:
            return;
    }

    repaint();
}

void VN2_LimiterContent::visibilityChanged()
{
    VN2_Component::visibilityChanged();
    scFilterChart.setVisible (isVisible());
}

//==============================================================================
void VN2_LimiterContent::resized()
{
    VN2_Component::resized();
    const auto s = scale;

    const auto place = [s] (juce::Component& c, Place r)
    {
        c.setBounds (juce::roundToInt (r.x * s), juce::roundToInt (r.y * s), juce::roundToInt (r.w * s), juce::roundToInt (r.h * s));
    };

    place (engageButton, { 320, 15, 100, 25 });
    place (inputSlider, { 40, 60, 100, 75 });
    place (attackSlider, { 180, 60, 100, 75 });
    place (clipperSlider, { 180, 60, 100, 75 });
    place (widthSlider, { 320, 60, 100, 75 });
    place (releaseSlider, { 460, 60, 100, 75 });
    place (releaseBpmSlider, { 460, 60, 100, 75 });
    place (outputSlider, { 600, 60, 100, 75 });
    place (linkButton, { 50, 150, 80, 25 });
    place (clipperButton, { 190, 150, 80, 25 });
    place (msButton, { 330, 150, 80, 25 });
    place (irelButton, { 470, 150, 80, 25 });
    place (releaseMsButton, { 600, 156, 50, 14 });
    place (releaseBpmButton, { 600, 173, 50, 14 });
    place (releaseHostButton, { 600, 190, 50, 14 });
    place (scFilterLabel, { 220, 200, 120, 17 });
    place (midBoostButton, { 40, 230, 100, 25 });
    place (hpfButton, { 180, 230, 90, 25 });
    place (grRangeButton, { 600, 230, 90, 25 });
    place (scFilterChart, { 310, 227, 220, 100 });
    place (hpfFreqSlider, { 180, 250, 100, 75 });
    place (grRangeSlider, { 600, 250, 100, 75 });
    place (mf2kButton, { 70, 265, 70, 25 });
    place (mf7kButton, { 70, 300, 70, 25 });

    scFilterLabel.setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, 12.0f * s), juce::Font::bold));
    scFilterLabel.setBorderSize ({});

    const juce::PathStrokeType stroke (s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    for (int n = 1; n <= (int) paths.size(); ++n)
    {
        juce::Path line;
        const auto vertices = connectorVertices (n);
        line.startNewSubPath (vertices.front() * s);
        for (size_t i = 1; i < vertices.size(); ++i)
            line.lineTo (vertices[i] * s);

        if (n == 9)
        {
            // The click shield covers the section the outline opens, down to the page's bottom.
            auto shield = line;
            const auto h = (float) getHeight();
            shield.lineTo (550.0f * s, h);
            shield.lineTo (11.25f * s, h);
            shield.addCentredArc (11.25f * s, h - 10.0f * s, 10.0f * s, 10.0f * s, 0.0f, juce::MathConstants<float>::pi,
                                  1.5f * juce::MathConstants<float>::pi);
            shield.closeSubPath();
            const auto box = shield.getBounds();
            maskScPanel.setBounds (juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (box.getX()), juce::roundToInt (box.getY()),
                                                                            juce::roundToInt (box.getRight()),
                                                                            juce::roundToInt (box.getBottom())));
        }

        auto& outline = paths[(size_t) n - 1];
        outline.clear();
        stroke.createStrokedPath (outline, line, {}, 4.0f);
    }

    connectorImageState.reset();
}

//==============================================================================
VN2_LimiterContent::ConnectorState VN2_LimiterContent::currentConnectorState (float pixelScale) const
{
    return { { (float) (bool) registry.getNonAutomatableParamValue (NA::linkInOutParam),
               (float) (int) registry.getNonAutomatableParamValue (NA::releaseSource), param (P::msMatrixEngage) > 0.5f ? 1.0f : 0.0f,
               param (P::clipperEngage) > 0.5f ? 1.0f : 0.0f, param (P::iRelease) > 0.5f ? 1.0f : 0.0f,
               param (P::grRangeEnable) > 0.5f ? 1.0f : 0.0f, param (P::hpfEnable) > 0.5f ? 1.0f : 0.0f,
               param (P::mfEnable) > 0.5f ? 1.0f : 0.0f, param (P::mfFreq) > 0.5f ? 1.0f : 0.0f, scPanelAlpha, releaseAlpha,
               pixelScale } };
}

void VN2_LimiterContent::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // The glows are blurred, which is slow: the whole layer is drawn once per size and state it shows.
    const auto pixelScale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto state = currentConnectorState (pixelScale);

    if (! connectorImageState || ! (*connectorImageState == state))
    {
        connectorImage = juce::Image (juce::Image::ARGB, juce::roundToInt ((float) getWidth() * pixelScale),
                                      juce::roundToInt ((float) getHeight() * pixelScale), true);
        juce::Graphics layer (connectorImage);
        layer.addTransform (juce::AffineTransform::scale (pixelScale));
        renderConnectors (layer);
        connectorImageState = state;
        ++connectorRenders;
    }

    g.drawImageTransformed (connectorImage, juce::AffineTransform::scale (1.0f / pixelScale));
}

void VN2_LimiterContent::glowAndFill (juce::Graphics& g, std::initializer_list<int> pathNumbers, juce::Colour colour,
                                      float opacity) const
{
    FigmaShadow glow;
    glow.colour = atOpacity (colour, opacity / 2.0f);
    glow.offset = {};
    glow.radius = juce::roundToInt (5.0f * scale);
    glow.spread = 0;

    for (auto n : pathNumbers)
        glow.drawOuterShadowForPath (g, paths[(size_t) n - 1], true);

    g.setColour (atOpacity (colour, opacity));
    for (auto n : pathNumbers)
        g.fillPath (paths[(size_t) n - 1]);
}

void VN2_LimiterContent::renderConnectors (juce::Graphics& g) const
{
    const auto lit = [] (bool on) { return on ? VN2_Colours::Main_color : VN2_Colours::Main_color_dark; };
    const auto on = [this] (int id) { return param (id) > 0.5f; };

    g.setColour (VN2_Colours::Main_color_dark.withAlpha ((juce::uint8) 0x4c));
    g.fillPath (paths[8]);

    glowAndFill (g, { 1, 2 }, lit ((bool) registry.getNonAutomatableParamValue (NA::linkInOutParam)), 1.0f);
    glowAndFill (g, { 3 }, lit (on (P::clipperEngage)), 1.0f);
    glowAndFill (g, { 4 }, lit (on (P::msMatrixEngage)), 1.0f);
    glowAndFill (g, { 5 }, lit (on (P::iRelease)), 1.0f);

    if (on (P::mfEnable))
    {
        const auto sevenK = param (P::mfFreq) > 0.5f;
        glowAndFill (g, { sevenK ? 10 : 11 }, olive, scPanelAlpha);
        glowAndFill (g, { sevenK ? 11 : 10 }, yellow, scPanelAlpha);
    }
    else
    {
        glowAndFill (g, { 10 }, olive, scPanelAlpha);
        glowAndFill (g, { 11 }, olive, scPanelAlpha);
    }

    glowAndFill (g, { 12 }, lit (on (P::hpfEnable)), scPanelAlpha);
    glowAndFill (g, { 13 }, lit (on (P::grRangeEnable)), scPanelAlpha);

    const auto source = (int) registry.getNonAutomatableParamValue (NA::releaseSource);
    if (source >= 0 && source <= 2)
    {
        const auto selected = 6 + source;
        const auto first = selected == 6 ? 7 : 6, second = selected == 8 ? 7 : 8;
        glowAndFill (g, { first, second }, VN2_Colours::Main_color_dark, releaseAlpha);
        glowAndFill (g, { selected }, VN2_Colours::Main_color, releaseAlpha);
    }
}
