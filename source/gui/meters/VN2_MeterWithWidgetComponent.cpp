#include "VN2_MeterWithWidgetComponent.h"

namespace
{
constexpr int modeRadioGroup = 333;
constexpr int vscopePage = 8;
constexpr float minimumAmplitude = 3.1622778e-6f;
constexpr int measuredIds[] = { ParamData::windowMeterWidgetRmsIn, ParamData::windowMeterWidgetRmsOut,
                                ParamData::windowMeterWidgetCrestFactorIn, ParamData::windowMeterWidgetCrestFactorOut };
} // namespace

VN2_MeterWithWidgetComponent::VN2_MeterWithWidgetComponent (Varnel2ParamsManager& r, QF_RmsProcessor& p)
    : QF_DspVisualiser (p), registry (r), rmsProcessor (p), tooltipWindow (this, 300), tooltipLookAndFeel (&scale)
{
    tooltipWindow.setLookAndFeel (&tooltipLookAndFeel);
    tooltipWindow.setOpaque (false);

    const auto step = (double) 0.1f;
    inSlider.setQfNormalisableRange ({ 0.0, 20.0, step }, 0.0);
    outSlider.setQfNormalisableRange ({ -10.0, 12.0, step },
                                      -(double) registry.getNonAutomatableParamValue (ParamData::outGainOffset));
    // The unit's offset changes once it links: the reset follows the offset current at the reset.
    outSlider.resetValueFunction = [this]
    { return -(double) registry.getNonAutomatableParamValue (ParamData::outGainOffset); };

    bindGainSlider (inSlider, ParamData::inputGain, inDragging);
    bindGainSlider (outSlider, ParamData::outputGain, outDragging);
    addAndMakeVisible (inSlider);
    addAndMakeVisible (outSlider);

    modeButton.setToggleable (false);
    modeButton.setClickingTogglesState (false);
    modeButton.setOpaque (true);
    modeButton.onClick = [this] { openSliderModesMenu(); };
    addAndMakeVisible (modeButton);
    addChildComponent (greyout);

    VN2d_ConvexButton* modeButtons[] = { &rmsLevelButton, &crestFactorButton, &ioGainButton };
    for (int mode = 0; mode < 3; ++mode)
    {
        auto* b = modeButtons[mode];
        b->setName (captionForMode (mode));
        b->setClickingTogglesState (true);
        b->setRadioGroupId (modeRadioGroup, juce::dontSendNotification);
        addChildComponent (b);
        b->onClick = [this, b, mode]
        {
            if (b->getToggleState())
                closeSliderModesMenu (mode);
        };
    }

    registry.addNonAutomatableParamListener (this, ParamData::windowMeterSourceHd, QfParamsManager::noInitialCallback);
    registry.addNonAutomatableParamListener (this, ParamData::windowMeterType, QfParamsManager::noInitialCallback);
    registry.addNonAutomatableParamListener (this, ParamData::windowMeterWidgetMode, QfParamsManager::initialCallback);
}

VN2_MeterWithWidgetComponent::~VN2_MeterWithWidgetComponent()
{
    tooltipWindow.setLookAndFeel (nullptr);
    detachFromProcessor();
    registry.removeParamListener (this, ParamData::inputGain);
    registry.removeParamListener (this, ParamData::outputGain);
    for (auto id : measuredIds)
        registry.removeNonAutomatableParamListener (this, id);
    registry.removeNonAutomatableParamListener (this, ParamData::windowMeterSourceHd);
    registry.removeNonAutomatableParamListener (this, ParamData::windowMeterType);
    registry.removeNonAutomatableParamListener (this, ParamData::windowMeterWidgetMode);
}

juce::String VN2_MeterWithWidgetComponent::captionForMode (int mode)
{
    switch (mode)
    {
        case ParamData::rmsLevel: return "RMS\nLEVEL";
        case ParamData::crestFactor: return "CREST\nFACTOR";
        case ParamData::ioGain: return "I/O\nGAIN";
        default: return {};
    }
}

void VN2_MeterWithWidgetComponent::bindGainSlider (VN2d_WidgetFlatSlider& slider, int paramId, bool& dragging)
{
    slider.onDragStart = [this, paramId, &dragging]
    {
        dragging = true;
        registry.beginParamGesture (this, paramId);
    };
    slider.onDragEnd = [this, paramId, &dragging]
    {
        dragging = false;
        registry.endParamGesture (this, paramId);
    };
    slider.onValueChange = [this, paramId, &slider, &dragging]
    {
        const auto value = (float) slider.getValue();
        if (! dragging)
            registry.beginParamGesture (this, paramId);
        registry.setParamValue (this, paramId, value);
        if (! dragging)
            registry.endParamGesture (this, paramId);
        slider.setIoGain (value);
    };
}

//==============================================================================
void VN2_MeterWithWidgetComponent::nonAutomatableParamValueChangedImpl (int, juce::var) {}

void VN2_MeterWithWidgetComponent::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::windowMeterType:
        case ParamData::windowMeterSourceHd: updateParamListeners(); break;

        case ParamData::windowMeterWidgetMode:
        {
            widgetMode = (int) value;
            const auto mode = (ParamData::WindowMeterWidgetMode) widgetMode;
            inSlider.setSliderMode (mode);
            outSlider.setSliderMode (mode);
            if (widgetMode >= 0 && widgetMode <= 2)
            {
                modeButton.setName (captionForMode (widgetMode));
                rmsLevelButton.setToggleState (widgetMode == 0, juce::dontSendNotification);
                crestFactorButton.setToggleState (widgetMode == 1, juce::dontSendNotification);
                ioGainButton.setToggleState (widgetMode == 2, juce::dontSendNotification);
            }
            updateParamListeners();
            break;
        }

        case ParamData::windowMeterWidgetRmsIn: offerValue ((float) (double) value, rmsIn, rmsInHold); break;
        case ParamData::windowMeterWidgetRmsOut: offerValue ((float) (double) value, rmsOut, rmsOutHold); break;
        case ParamData::windowMeterWidgetCrestFactorIn: offerValue ((float) (double) value, crestIn, crestInHold); break;
        case ParamData::windowMeterWidgetCrestFactorOut:
            offerValue ((float) (double) value, crestOut, crestOutHold);
            break;
        default: break;
    }

    nonAutomatableParamValueChangedImpl (id, value);
}

void VN2_MeterWithWidgetComponent::offerValue (float value, float& shown, float& hold)
{
    if (value > shown)
    {
        shown = value;
        hold = holdFrames;
    }
}

void VN2_MeterWithWidgetComponent::paramValueChanged (int id, float value)
{
    if (id == ParamData::inputGain)
        inSlider.setIoGain (value);
    else if (id == ParamData::outputGain)
        outSlider.setIoGain (value);
}

void VN2_MeterWithWidgetComponent::updateParamListeners()
{
    hardwareSource = (int) registry.getNonAutomatableParamValue (ParamData::windowMeterType) != vscopePage
                  && (int) registry.getNonAutomatableParamValue (ParamData::windowMeterSourceHd) != ParamData::software;
    widgetMode = (int) registry.getNonAutomatableParamValue (ParamData::windowMeterWidgetMode);

    const bool gains = widgetMode != ParamData::rmsLevel && widgetMode != ParamData::crestFactor;
    const bool levels = ! gains && hardwareSource && widgetMode == ParamData::rmsLevel;
    const bool crests = ! gains && hardwareSource && widgetMode == ParamData::crestFactor;

    for (auto id : { ParamData::inputGain, ParamData::outputGain })
    {
        if (gains)
            registry.addParamListener (this, id, QfParamsManager::initialCallback);
        else
            registry.removeParamListener (this, id);
    }

    const bool wanted[] = { levels, levels, crests, crests };
    for (int i = 0; i < 4; ++i)
    {
        if (wanted[i])
            registry.addNonAutomatableParamListener (this, measuredIds[i], QfParamsManager::initialCallback);
        else
            registry.removeNonAutomatableParamListener (this, measuredIds[i]);
    }

    inSlider.setEnabled (hardwareSource || gains);
}

//==============================================================================
void VN2_MeterWithWidgetComponent::processBuffer (juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        float rms = minimumAmplitude, peak = 0.0f;
        const int n = buffer.getNumSamples();
        if (! buffer.hasBeenCleared() && n > 0)
        {
            const auto* s = buffer.getReadPointer (c);
            double sum = 0.0;
            for (int i = 0; i < n; ++i)
                sum += (double) s[i] * (double) s[i];
            rms = juce::jmax (minimumAmplitude, (float) std::sqrt (sum / n));
            const auto range = juce::FloatVectorOperations::findMinAndMax (s, n);
            peak = juce::jmax (std::abs (range.getStart()), std::abs (range.getEnd()));
        }
        peak = juce::jmax (minimumAmplitude, peak);

        offerValue (20.0f * std::log10 (rms), rmsOut, rmsOutHold);
        offerValue (peak / rms, crestOut, crestOutHold);
    }
}

void VN2_MeterWithWidgetComponent::stepSide (VN2d_WidgetFlatSlider& slider, float& level, float& levelHold,
                                             float& crest, float& crestHold, double d)
{
    const auto frames = (float) (d / frameMs);
    slider.setLevelReading (level);
    if (levelHold > 0.0f)
        levelHold -= frames;
    else
        level = juce::jmax (floorLevel, level - frames);

    slider.setCrestReading (crest);
    if (crestHold > 0.0f)
        crestHold -= frames;
    else
        crest = juce::jmax (1.0f, crest - 0.1f * frames);
}

void VN2_MeterWithWidgetComponent::prepareToPaint (double)
{
    if (widgetMode != ParamData::rmsLevel && widgetMode != ParamData::crestFactor)
        return;

    // The widget's own pace: at most one update per 16 ms whatever the display rate.
    const auto now = nowMs();
    const auto d = now - lastUpdateMs;
    if (! (d > 16.0))
        return;
    lastUpdateMs = now;

    stepSide (outSlider, rmsOut, rmsOutHold, crestOut, crestOutHold, d);
    if (hardwareSource)
        stepSide (inSlider, rmsIn, rmsInHold, crestIn, crestInHold, d);
}

//==============================================================================
void VN2_MeterWithWidgetComponent::openSliderModesMenu()
{
    // The chooser lies over the page's own content, whatever that puts on top; the read-outs stay above it.
    for (juce::Component* c : { (juce::Component*) &greyout, (juce::Component*) &rmsLevelButton,
                                (juce::Component*) &crestFactorButton, (juce::Component*) &ioGainButton,
                                (juce::Component*) &inSlider, (juce::Component*) &outSlider })
    {
        c->setAlwaysOnTop (true);
        c->setVisible (true);
        c->toFront (false);
    }
}

void VN2_MeterWithWidgetComponent::closeSliderModesMenu (int mode)
{
    for (juce::Component* c : { (juce::Component*) &greyout, (juce::Component*) &rmsLevelButton,
                                (juce::Component*) &crestFactorButton, (juce::Component*) &ioGainButton,
                                (juce::Component*) &inSlider, (juce::Component*) &outSlider })
        c->setAlwaysOnTop (false);
    greyout.setVisible (false);
    rmsLevelButton.setVisible (false);
    crestFactorButton.setVisible (false);
    ioGainButton.setVisible (false);
    modeButton.toFront (false);
    registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterWidgetMode, mode);
}

void VN2_MeterWithWidgetComponent::hideModeChooser()
{
    for (juce::Component* c : { (juce::Component*) &greyout, (juce::Component*) &rmsLevelButton,
                                (juce::Component*) &crestFactorButton, (juce::Component*) &ioGainButton })
    {
        c->setAlwaysOnTop (false);
        c->setVisible (false);
    }
    inSlider.setAlwaysOnTop (false);
    outSlider.setAlwaysOnTop (false);
}

void VN2_MeterWithWidgetComponent::showWidget (bool show)
{
    for (juce::Component* c : { (juce::Component*) &inSlider, (juce::Component*) &outSlider, (juce::Component*) &modeButton })
        c->setVisible (show);

    hideModeChooser();
}

void VN2_MeterWithWidgetComponent::visibilityChanged()
{
    if (! isChooserOpen())
    {
        inSlider.toFront (false);
        outSlider.toFront (false);
        modeButton.toFront (false);
    }
    QF_DspVisualiser::visibilityChanged();
}

void VN2_MeterWithWidgetComponent::resized()
{
    scale = (float) (double) registry.getNonAutomatableParamValue (ParamData::windowMeterSizeScale);
    if (! (scale > 0.0f))
        scale = 1.0f;
    const auto s = scale;
    const auto w = getWidth(), h = getHeight();
    const auto sw = juce::roundToInt ((float) w / 5.0f);
    const auto y = juce::roundToInt (17.0f * s);
    const auto sh = juce::roundToInt (60.0f * s);
    inSlider.setBounds (sw, y, sw, sh);
    outSlider.setBounds (w - 2 * sw, y, sw, sh);

    const auto bw = juce::roundToInt (0.75f * (float) sw);
    const auto bh = juce::roundToInt (1.15f * (float) sh);
    const auto r = inSlider.getRight();
    const auto g = outSlider.getX() - r;
    const auto bx = r + g / 2 - bw / 2;
    const auto gap = juce::roundToInt (4.0f * s);
    modeButton.setBounds (bx, y, bw, bh);
    rmsLevelButton.setBounds (bx, y, bw, bh);
    crestFactorButton.setBounds (bx, rmsLevelButton.getBottom() + gap, bw, bh);
    ioGainButton.setBounds (bx, crestFactorButton.getBottom() + gap, bw, bh);
    greyout.setBounds (0, 0, w, h);

    lastUpdateMs = nowMs();
    resizedImpl();
}
