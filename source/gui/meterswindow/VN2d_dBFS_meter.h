#pragma once

#include "QF_VuMeter.h"
#include "VN2_SettingsPanel.h"

#include <gui/widgets/VN2d_SettingsButton.h>

// The dBFS page: two sample-peak faces with hold and r.m.s. needles, which in a hardware source follow the
// unit's hold and r.m.s. values too, and a gear that opens the three display options.
class VN2d_dBFS_meter : public QF_VuMeter
{
public:
    // Peak-hold needle, r.m.s. needle and the values' texts (NA 65 to 67).
    class DBFS_SettingsPanel : public VN2_SettingsPanel
    {
    public:
        explicit DBFS_SettingsPanel (VN2d_dBFS_meter& owner);
    };

    VN2d_dBFS_meter (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry);
    ~VN2d_dBFS_meter() override;

    void resized() override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    void showRemoteControls (bool show) override;
    void updateMeterSource() override;

    VN2d_SettingsButton settingsButton;
    DBFS_SettingsPanel settingsPanel { *this };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_dBFS_meter)
};
