#pragma once

#include <qf_gui/include_qf_gui.h>
#include <core/ParamsManager.h>

// The caption of the loudness property slider: names the setting NA 70 selects and steps to the next on a click.
class VN2d_LufsPropertyButton : public Qf_ComponentWithHint<juce::Button>,
                                public QfParamsManager::NonAutomatableParamListener
{
public:
    explicit VN2d_LufsPropertyButton (Varnel2ParamsManager& registry);
    ~VN2d_LufsPropertyButton() override;

    static juce::String textForSetting (int setting);

    void paintButton (juce::Graphics&, bool, bool) override {}
    void resized() override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    juce::Label nameLabel;
    juce::Label captionLabel;

private:
    Varnel2ParamsManager& registry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_LufsPropertyButton)
};
