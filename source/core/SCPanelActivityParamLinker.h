#pragma once

#include <qf_core/include_qf_core.h>

// NA 33 "SC PANEL ACTIVE" follows the clipper: the side-chain panel is active unless the clipper is engaged at
// its full setting of 100. Written on a later turn of the message thread, and only when the result changes.
class SCPanelActivityParamLinker : private juce::AsyncUpdater,
                                   public QfParamsManager::AutomatableParamListener
{
public:
    explicit SCPanelActivityParamLinker (QfParamsManager& registry);
    ~SCPanelActivityParamLinker() override;

    using AutomatableParamListener::paramValueChanged;
    void paramValueChanged (AutomatableParamListener* source, int id, float value) override;

    static bool panelIsActive (float clipperEngage, float clipper);

    bool panelActive;

private:
    void handleAsyncUpdate() override;

    QfParamsManager& registry;

    JUCE_DECLARE_NON_COPYABLE (SCPanelActivityParamLinker)
};
