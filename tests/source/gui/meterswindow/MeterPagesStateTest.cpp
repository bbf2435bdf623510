#include "MetersWindowFixture.h"

#include <gui/meterswindow/VN2_KMeter.h>
#include <gui/meterswindow/VN2_LimiterMeter.h>
#include <gui/meterswindow/VN2_RtaMeter.h>

using namespace ParamData;

using MeterPagesStateTest = MetersWindowFixture;

// Each page's settings are set off their defaults, saved with the host's state and restored into a fresh
// instance, whose window rebuilds the page showing them.
TEST_F (MeterPagesStateTest, PageTypesSourcesScaleAndPanelSettingsComeBackInAFreshInstance)
{
    setNa (isConnected, true);
    openWindow();
    const std::vector<std::pair<int, juce::var>> settings {
        { windowMeterSourceHd, 0 },          { windowKMeterScale, 1 },           { hiResolutionMeters, false },
        { verticalMeterType, 1 },            { showThreshold, false },           { showPeaks, false },
        { peakFallRate, 2 },                 { peakFallTime, 1 },                { rms3dbCorrection, true },
        { windowKMeterShowPeaks, false },    { windowKMeterPeakHoldTime, 2 },    { windowKMeterAvgType, 1 },
        { windowKMeterShowOverCounter, false }, { windowKMeterShow20DbfsMark, false },
        { windowKMeterUseStandardColours, false }, { windowKMeterAlwaysShowWidget, false },
        { windowRtaReturnRate, 2 },          { windowRtaUseStandardColours, true }, { windowRtaShowPeaks, false },
        { windowRtaPeakHoldTime, 1 },        { windowRtaAlwaysShowWidget, false },
    };
    for (const auto& [id, v] : settings)
        setNa (id, v);

    for (const int type : { 0, 6, 7 })
    {
        SCOPED_TRACE (type);
        setNa (windowMeterType, type);
        auto fresh = restoreIntoFreshInstance();
        auto& freshRegistry = fresh->varnelParamsManager;

        for (const auto& [id, v] : settings)
            EXPECT_EQ (freshRegistry.getNonAutomatableParamValue (id), v) << id;
        EXPECT_EQ ((int) freshRegistry.getNonAutomatableParamValue (windowMeterType), type);

        auto* window = dynamic_cast<VN2_MetersWindow*> (fresh->metersWindow.getComponent());
        ASSERT_NE (window, nullptr);
        auto* page = window->getContent()->getPage();
        const auto panelShows = [] (VN2_SettingsPanel& panel, std::initializer_list<int> values)
        {
            int row = 0;
            for (auto v : values)
                EXPECT_EQ (panel.switchFor (row++).getValue(), v) << "row " << row - 1;
        };

        if (type == 0)
        {
            auto* limiter = dynamic_cast<VN2_LimiterMeter*> (page);
            ASSERT_NE (limiter, nullptr);
            panelShows (limiter->settingsPanel, { 0, 1, 0, 0, 0, 1, 1 });
        }
        else if (type == 6)
        {
            auto* k = dynamic_cast<VN2_KMeter*> (page);
            ASSERT_NE (k, nullptr);
            EXPECT_TRUE (k->sources.showInputButton.getToggleState());
            EXPECT_TRUE (k->k14Button.getToggleState());
            EXPECT_EQ (k->mark.caption, "79");
            EXPECT_FALSE (k->mark.isVisible());
            panelShows (k->settingsPanel, { 0, 2, 1, 0, 0, 0, 0 });
        }
        else
        {
            auto* rta = dynamic_cast<VN2_RtaMeter*> (page);
            ASSERT_NE (rta, nullptr);
            EXPECT_TRUE (rta->sources.showInputButton.getToggleState());
            EXPECT_FALSE (rta->analyserView.isSoftwareSource());
            panelShows (rta->settingsPanel, { 2, 1, 0, 1, 0 });
        }

        fresh.reset();
        pumpMessages (2);
    }
}
