/*
 * Builds the vectorscope page: a scope view fed by the instance's vectorscope processor, an eye
 * button, a gear that opens a one-option settings panel, and a fixed INTERNAL/EXTERNAL source
 * pair. Two non-automatable parameters drive it: the always-show-widget option and the remote
 * flag. Whenever either changes, both are reread. The four buttons then follow the remote flag,
 * and the widget shows if either parameter is set. The view is placed once in design units and
 * scaled by a transform on every layout, while the buttons are placed in pixels from the current
 * scale.
 */
#include "VN2_VScope.h"
#include "VN2_SoftwareOnlySource.h"

#include <gui/look/Palettes.h>

VN2_VScope::VScope_SettingsPanel::VScope_SettingsPanel (VN2_VScope& page)
    : VN2_SettingsPanel (page.registry, page.scale, "Vectorscope & phase",
                         { { "Always show widget", ParamData::windowVscopeAlwaysShowWidget } }, 10.0f,
                         { .switchesFromFrame = true, .captionsFlush = true })
{
}

VN2_VScope::VN2_VScope (Varnel2PluginInstance& instance, Varnel2ParamsManager& r)
    : VN2_MeterWithWidgetComponent (r, instance.rmsProcessor), view (instance.vscopeProcessor)
{
    addAndMakeVisible (view);
    // Clicking the eye clears the remote flag, and the listener then hides all four buttons, the
    // eye included.
    eyeButton.onClick = [this] { registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterShowRemote, false); };
    addAndMakeVisible (eyeButton);

    setUpSoftwareOnlySource (externalButton, internalButton, noHardwareScopeTooltip);
    addAndMakeVisible (externalButton);
    addAndMakeVisible (internalButton);

    settingsButton.onClick = [this] { settingsPanel.open(); };
    addAndMakeVisible (settingsButton);
    addChildComponent (settingsPanel);

    setAlwaysOnTop (true);
    settingsPanel.setAlwaysOnTop (true);

    // The handler rereads both parameters whichever one fired, so the two registrations share one
    // update path.
    registry.addNonAutomatableParamListener (this, ParamData::windowVscopeAlwaysShowWidget, QfParamsManager::initialCallback);
    registry.addNonAutomatableParamListener (this, ParamData::windowMeterShowRemote, QfParamsManager::initialCallback);
}

VN2_VScope::~VN2_VScope()
{
    // Both listeners are removed while the buttons they touch still exist.
    registry.removeNonAutomatableParamListener (this, ParamData::windowMeterShowRemote);
    registry.removeNonAutomatableParamListener (this, ParamData::windowVscopeAlwaysShowWidget);
}

void VN2_VScope::nonAutomatableParamValueChangedImpl (int id, juce::var)
{
    // Only these two ids matter, and either one triggers the full reread, so the result never
    // depends on which changed.
    if (id != ParamData::windowVscopeAlwaysShowWidget && id != ParamData::windowMeterShowRemote)
        return;

    const auto always = (bool) registry.getNonAutomatableParamValue (ParamData::windowVscopeAlwaysShowWidget);
    const auto remote = (bool) registry.getNonAutomatableParamValue (ParamData::windowMeterShowRemote);

    for (juce::Component* c : { (juce::Component*) &settingsButton, (juce::Component*) &externalButton,
                                (juce::Component*) &internalButton, (juce::Component*) &eyeButton })
        c->setVisible (remote);

    // Example: always false with remote true shows the widget and the buttons; always true with
    // remote false shows the widget but hides the buttons.
    showWidget (always || remote);
}

void VN2_VScope::resizedImpl()
{
    const auto s = scale;
    const auto r = [s] (float k) { return juce::roundToInt (k * s); };
    const auto w = getWidth();

    // The view lays itself out in design units once; the transform scales it.
    if (! layoutDone)
    {
        layoutDone = true;
        view.setBounds (115, 90, 560, 360);
    }
    // The transform also scales the view's position: at scale 1.5 the 560 by 360 view covers 840
    // by 540 pixels starting at (172.5, 135).
    view.setTransform (juce::AffineTransform::scale (s));

    eyeButton.setBounds (r (17.0f), r (400.0f), r (64.0f), r (64.0f));
    // Right-aligned buttons subtract separately rounded sizes, so the gap to the right edge is
    // exactly r (17). At scale 2 and width 1200 the gear's x is 1200 - (34 + 128) = 1038.
    settingsButton.setBounds (w - (r (17.0f) + r (64.0f)), r (400.0f), r (64.0f), r (64.0f));
    internalButton.setBounds (w - (r (97.0f) + r (17.0f)), r (17.0f), r (97.0f), r (64.0f));
    // EXTERNAL sits under INTERNAL with a gap of r (4).
    externalButton.setBounds (w - (r (97.0f) + r (17.0f)), r (17.0f) + r (64.0f) + r (4.0f), r (97.0f), r (64.0f));
    // The panel was added hidden and covers the whole page when the gear opens it.
    settingsPanel.setBounds (0, 0, w, getHeight());
    repaint();
}

void VN2_VScope::paint (juce::Graphics& g)
{
    g.fillAll (VN2d::Colours::background);
}
