#include "QF_VuMeter.h"
#include "VN2_MetersWindowComponent.h"

#include <gui/look/Palettes.h>

namespace
{
constexpr int sourceRadioGroup = 666;
constexpr int showRadioGroup = 555;
constexpr int inputLevels[] = { ParamData::inputPeakLevelCh1, ParamData::inputPeakLevelCh2 };
constexpr int outputLevels[] = { ParamData::outputPeakLevelCh1, ParamData::outputPeakLevelCh2 };
} // namespace

QF_VuMeter::QF_VuMeter (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry)
    : QF_DspVisualiser (instance.rmsProcessor),
      params (registry),
      tooltipWindow (this, 300),
      tooltipLookAndFeel (&scale)
{
    tooltipWindow.setLookAndFeel (&tooltipLookAndFeel);
    tooltipWindow.setOpaque (false);

    externalButton.setName ("EXTERNAL");
    internalButton.setName ("INTERNAL");
    internalButton.setTitle ("Internal button");
    showInputButton.setName ("SHOW\nINPUT");
    showOutputButton.setName ("SHOW\nOUTPUT");

    for (auto* b : { &externalButton, &internalButton, &showInputButton, &showOutputButton })
    {
        b->setClickingTogglesState (true);
        b->setRadioGroupId (b == &externalButton || b == &internalButton ? sourceRadioGroup : showRadioGroup,
                            juce::dontSendNotification);
    }

    internalButton.onClick = [this]
    {
        if (internalButton.getToggleState())
            selectSource (ParamData::software);
    };
    externalButton.onClick = [this]
    {
        if (externalButton.getToggleState())
            selectSource (showOutputButton.getToggleState() ? ParamData::hardwareOutput : ParamData::hardwareInput);
    };
    showInputButton.onClick = [this]
    {
        if (showInputButton.getToggleState() && meterSource != ParamData::hardwareInput)
            selectSource (ParamData::hardwareInput);
    };
    showOutputButton.onClick = [this]
    {
        if (showOutputButton.getToggleState() && meterSource != ParamData::hardwareOutput)
            selectSource (ParamData::hardwareOutput);
    };
    eyeButton.onClick = [this]
    {
        showRemoteControls (false);
        params.setNonAutomatableParamValue (this, ParamData::windowMeterShowRemote, false);
    };

    addAndMakeVisible (eyeButton);
    for (auto* b : { &externalButton, &internalButton, &showInputButton, &showOutputButton })
    {
        addAndMakeVisible (b);
        b->addMouseListener (this, true);
    }
}

QF_VuMeter::~QF_VuMeter()
{
    tooltipWindow.setLookAndFeel (nullptr);
    unregisterBaseListeners();
    detachFromProcessor();
}

void QF_VuMeter::unregisterBaseListeners()
{
    for (auto id : { ParamData::windowMeterShowRemote, ParamData::windowMeterSourceVu, ParamData::inputPeakLevelCh1,
                     ParamData::inputPeakLevelCh2, ParamData::outputPeakLevelCh1, ParamData::outputPeakLevelCh2,
                     ParamData::isConnected, ParamData::limiterMeterHoldPeakReset })
        params.removeNonAutomatableParamListener (this, id);
}

void QF_VuMeter::setFaces (std::unique_ptr<VN2_AnalogMeterInterface> left, std::unique_ptr<VN2_AnalogMeterInterface> right)
{
    faces[0] = std::move (left);
    faces[1] = std::move (right);

    for (auto& face : faces)
    {
        addAndMakeVisible (*face);
        face->addMouseListener (this, true);
    }
}

void QF_VuMeter::registerListeners (std::initializer_list<int> pageIds)
{
    for (auto id : pageIds)
        params.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);

    for (auto id : { ParamData::windowMeterSourceVu, ParamData::windowMeterShowRemote, ParamData::isConnected,
                     ParamData::limiterMeterHoldPeakReset })
        params.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
}

//==============================================================================
void QF_VuMeter::selectSource (int source)
{
    meterSource = source;
    params.setNonAutomatableParamValue (this, ParamData::windowMeterSourceVu, source);
    updateMeterSource();
}

void QF_VuMeter::setLevelListeners (std::initializer_list<int> ids, bool listen)
{
    for (auto id : ids)
    {
        if (listen)
            params.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
        else
            params.removeNonAutomatableParamListener (this, id);
    }
}

void QF_VuMeter::updateMeterSource()
{
    const auto software = meterSource == ParamData::software;
    internalButton.setToggleState (software, juce::dontSendNotification);
    externalButton.setToggleState (! software, juce::dontSendNotification);
    showInputButton.setEnabled (! software);
    showOutputButton.setEnabled (! software);

    // Exactly one pair of the unit's levels is followed, and none outside the two hardware sources.
    const auto input = meterSource == ParamData::hardwareInput;
    const auto output = meterSource == ParamData::hardwareOutput;
    setLevelListeners ({ inputLevels[0], inputLevels[1] }, false);
    setLevelListeners ({ outputLevels[0], outputLevels[1] }, false);
    if (input)
        setLevelListeners ({ inputLevels[0], inputLevels[1] }, true);
    if (output)
        setLevelListeners ({ outputLevels[0], outputLevels[1] }, true);

    if (! input && ! output)
        for (auto& face : faces)
            if (face != nullptr)
            {
                face->levelDb = restDb;
                face->setPeakHold (restDb);
                face->setRmsLevel (restDb);
            }

    if (software)
    {
        showInputButton.setToggleState (false, juce::dontSendNotification);
        showOutputButton.setToggleState (true, juce::dontSendNotification);
        showInputButton.setTooltip (noInputTooltip);
    }
    else
    {
        showInputButton.setToggleState (input, juce::dontSendNotification);
        showOutputButton.setToggleState (output, juce::dontSendNotification);
        showInputButton.setTooltip ({});
    }
}

void QF_VuMeter::showRemoteControls (bool show)
{
    for (juce::Component* c : { (juce::Component*) &externalButton, (juce::Component*) &internalButton,
                                (juce::Component*) &showInputButton, (juce::Component*) &showOutputButton,
                                (juce::Component*) &eyeButton })
        c->setVisible (show);
}

void QF_VuMeter::nonAutomatableParamValueChanged (int id, juce::var value)
{
    const auto level = [&value] { return VN2_AnalogMeterInterface::finiteOrNoValue ((float) (double) value); };

    switch (id)
    {
        case ParamData::inputPeakLevelCh1:
        case ParamData::outputPeakLevelCh1:
            if (faces[0] != nullptr)
                faces[0]->levelDb = level();
            break;

        case ParamData::inputPeakLevelCh2:
        case ParamData::outputPeakLevelCh2:
            if (faces[1] != nullptr)
                faces[1]->levelDb = level();
            break;

        case ParamData::limiterMeterHoldPeakReset:
            if ((bool) value)
            {
                resetMeter (0);
                resetMeter (1);
            }
            break;

        case ParamData::isConnected:
            if ((bool) value)
            {
                externalButton.setEnabled (true);
                externalButton.setTooltip ({});
            }
            else
            {
                params.setNonAutomatableParamValue (nullptr, ParamData::windowMeterSourceVu, (int) ParamData::software);
                externalButton.setEnabled (false);
                externalButton.setTooltip (noHardwareTooltip);
            }
            break;

        case ParamData::windowMeterSourceVu:
            meterSource = (int) value;
            updateMeterSource();
            break;

        case ParamData::windowMeterShowRemote:
            showRemoteControls ((bool) value);
            break;

        default:
            break;
    }
}

//==============================================================================
void QF_VuMeter::resetMeter (int channel)
{
    if (channel >= 0 && channel < (int) faces.size() && faces[(size_t) channel] != nullptr)
        faces[(size_t) channel]->triggerReset();
}

void QF_VuMeter::processBuffer (juce::AudioBuffer<float>& window)
{
    if (faces[0] == nullptr || faces[1] == nullptr)
        return;

    // The detectors' timing follows the rate of the audio they measure.
    if (processor.sampleRate != facesSampleRate && processor.sampleRate > 0)
    {
        facesSampleRate = processor.sampleRate;
        for (auto& face : faces)
            face->setSampleRate ((double) facesSampleRate);
    }

    const auto hop = processor.hopSize;
    for (int c = 0; c < 2; ++c)
        faces[(size_t) c]->setVuLevel (window, c, hop);
}

void QF_VuMeter::prepareToPaint (double)
{
    for (auto& face : faces)
    {
        if (face == nullptr)
            continue;

        // The hops have moved the needles by their audio; a frame adds time only once the host has stopped.
        if (meterSource == ParamData::software)
            face->updateMeterWithBalistic (silentMs());
        else
            face->updateMeter();
    }
}

//==============================================================================
void QF_VuMeter::mouseUp (const juce::MouseEvent& e)
{
    if (faces[0] == nullptr || faces[1] == nullptr)
        return;

    const auto p = e.getEventRelativeTo (this).getPosition();
    if (faces[0]->getBounds().contains (p) || faces[1]->getBounds().contains (p))
    {
        params.setNonAutomatableParamValue (nullptr, ParamData::limiterMeterHoldPeakReset, true);
        params.setNonAutomatableParamValue (nullptr, ParamData::limiterMeterHoldPeakReset, false);
    }
}

void QF_VuMeter::resized()
{
    const auto W = getWidth(), H = getHeight();
    if (faces[0] == nullptr || faces[1] == nullptr || W <= 0 || H <= 0)
        return;

    scale = 1.0f;
    if (auto* host = findParentComponentOfClass<VN2_MetersWindowComponent>())
    {
        const auto s = (double) host->getRegistry().getNonAutomatableParamValue (ParamData::windowMeterSizeScale);
        if (std::isfinite (s) && s > 0.0)
            scale = (float) s;
    }

    const auto y = r (402.0f), h = r (60.0f), w = r (100.0f);
    eyeButton.setBounds (r (17.0f), y, r (60.0f), h);
    internalButton.setBounds (r (105.0f), y, w, h);
    externalButton.setBounds (r (105.0f) + r (5.0f) + w, y, w, h);
    showInputButton.setBounds (r (490.0f), y, w, h);
    showOutputButton.setBounds (r (5.0f) + w + r (490.0f), y, w, h);

    const auto faceWidth = juce::roundToInt ((float) (W - 2 * r (20.0f)) * 0.5f);
    const auto faceHeight = juce::roundToInt ((float) faceWidth * faces[0]->getAspectRatio());
    const auto faceY = juce::roundToInt ((float) (H - faceHeight) * 0.5f);
    faces[0]->setBounds (r (20.0f), faceY, faceWidth, faceHeight);
    faces[1]->setBounds (faces[0]->getX() + faceWidth, faceY, faceWidth, faceHeight);

    // While the size keeps changing the faces stretch their last rendering; the scales are drawn once it settles.
    if (! isTimerRunning())
        for (auto& face : faces)
            face->useFaceSnapshot (true);
    else
        stopTimer();

    startTimer (resizeSettleMs);
    repaint();
}

void QF_VuMeter::timerCallback()
{
    for (auto& face : faces)
        if (face != nullptr)
        {
            face->prepareMeterFace();
            face->useFaceSnapshot (false);
        }

    stopTimer();
    repaint();
}

void QF_VuMeter::paint (juce::Graphics& g)
{
    g.fillAll (VN2d::Colours::background);
}
