/*
 * Builds the dBFS page: the base meter with two dBFS faces, a gear that opens a panel of three
 * display options, and listeners on the per-channel peak-hold and r.m.s. parameters of the
 * hardware input or output. The three option ids are listened to for the page's whole lifetime.
 * The hold and r.m.s. set is swapped each time the source changes, so at most one set of four is
 * subscribed. The handler sends channel 1 values to the first face and channel 2 values to the
 * second. Option values go to both faces, and anything else goes to the base meter.
 */
#include "VN2d_dBFS_meter.h"

#include <gui/meters/VN2_DbfsMeterComponent.h>

namespace
{
using namespace ParamData;

// Each array holds, in order, hold ch1, hold ch2, r.m.s. ch1 and r.m.s. ch2; updateMeterSource
// subscribes exactly four ids from it.
constexpr int inputHoldAndRms[] = { inputPeakHoldCh1, inputPeakHoldCh2, inputRmsLevelCh1, inputRmsLevelCh2 };
constexpr int outputHoldAndRms[] = { outputPeakHoldCh1, outputPeakHoldCh2, outputRmsLevelCh1, outputRmsLevelCh2 };
constexpr int optionIds[] = { dbfsWindowMeterShowHoldPeakNeedle, dbfsWindowMeterShowRmsNeedle, dbfsWindowMeterShowTextValues };
} // namespace

VN2d_dBFS_meter::DBFS_SettingsPanel::DBFS_SettingsPanel (VN2d_dBFS_meter& owner)
    : VN2_SettingsPanel (owner.params, owner.scale, "Analog meter (dBFS)",
                         { { "Peak hold needle", dbfsWindowMeterShowHoldPeakNeedle },
                           { "RMS needle", dbfsWindowMeterShowRmsNeedle },
                           { "Show values", dbfsWindowMeterShowTextValues } })
{
}

VN2d_dBFS_meter::VN2d_dBFS_meter (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry)
    : QF_VuMeter (instance, registry)
{
    setFaces (std::make_unique<VN2_DbfsMeterComponent>(), std::make_unique<VN2_DbfsMeterComponent>());

    settingsButton.onClick = [this] { settingsPanel.open(); };
    addAndMakeVisible (settingsButton);
    // Nested mouse listening lets mouse events over the gear and its children also reach this
    // page's mouse handlers.
    settingsButton.addMouseListener (this, true);

    addChildComponent (settingsPanel);
    setAlwaysOnTop (true);
    settingsPanel.setAlwaysOnTop (true);

    registerListeners ({ optionIds[0], optionIds[1], optionIds[2] });
}

VN2d_dBFS_meter::~VN2d_dBFS_meter()
{
    // All three id sets are removed, whichever hardware set is currently subscribed.
    for (auto id : optionIds)
        params.removeNonAutomatableParamListener (this, id);
    for (auto id : inputHoldAndRms)
        params.removeNonAutomatableParamListener (this, id);
    for (auto id : outputHoldAndRms)
        params.removeNonAutomatableParamListener (this, id);
}

void VN2d_dBFS_meter::nonAutomatableParamValueChanged (int id, juce::var value)
{
    // Only the level cases call this; the var goes through double to float and then through
    // finiteOrNoValue before it reaches a face.
    const auto db = [&value] { return VN2_AnalogMeterInterface::finiteOrNoValue ((float) (double) value); };

    switch (id)
    {
        // Input and output ids share cases, since only one of the two sets is subscribed at a
        // time.
        case inputPeakHoldCh1:
        case outputPeakHoldCh1: faces[0]->setPeakHold (db()); break;
        case inputPeakHoldCh2:
        case outputPeakHoldCh2: faces[1]->setPeakHold (db()); break;
        case inputRmsLevelCh1:
        case outputRmsLevelCh1: faces[0]->setRmsLevel (db()); break;
        case inputRmsLevelCh2:
        case outputRmsLevelCh2: faces[1]->setRmsLevel (db()); break;

        case dbfsWindowMeterShowHoldPeakNeedle:
            for (auto& face : faces)
                face->showPeakHold ((bool) value);
            break;
        case dbfsWindowMeterShowRmsNeedle:
            for (auto& face : faces)
                face->showRms ((bool) value);
            break;
        case dbfsWindowMeterShowTextValues:
            for (auto& face : faces)
                face->showValues ((bool) value);
            break;

        // Ids not handled here, including the base meter's own, go on to the base meter.
        default: QF_VuMeter::nonAutomatableParamValueChanged (id, value); break;
    }
}

void VN2d_dBFS_meter::updateMeterSource()
{
    // The base update runs first, and meterSource is read only after it.
    QF_VuMeter::updateMeterSource();

    // As with the levels: the pair of the selected hardware source, or none.
    for (auto id : inputHoldAndRms)
        params.removeNonAutomatableParamListener (this, id);
    // Both sets are removed before either is added, so a switch from input to output never leaves
    // the input ids subscribed.
    for (auto id : outputHoldAndRms)
        params.removeNonAutomatableParamListener (this, id);

    // Example: a hardware output source picks outputHoldAndRms; any other source subscribes
    // nothing.
    const int* chosen = meterSource == hardwareInput ? inputHoldAndRms : meterSource == hardwareOutput ? outputHoldAndRms : nullptr;
    if (chosen != nullptr)
        for (int i = 0; i < 4; ++i)
            params.addNonAutomatableParamListener (this, chosen[i], QfParamsManager::initialCallback);
}

void VN2d_dBFS_meter::showRemoteControls (bool show)
{
    QF_VuMeter::showRemoteControls (show);
    settingsButton.setVisible (show);
}

void VN2d_dBFS_meter::resized()
{
    QF_VuMeter::resized();
    // The gear is an r (60) square placed r (17) from the top and right edges.
    settingsButton.setBounds (getWidth() - r (60.0f) - r (17.0f), r (17.0f), r (60.0f), r (60.0f));
    // The settings panel covers the whole page.
    settingsPanel.setBounds (getLocalBounds());
}
