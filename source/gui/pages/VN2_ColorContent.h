#pragma once

#include "ColourSpectrumFeed.h"
#include "PageBinder.h"
#include "VN2_ColourVisualisation.h"

#include <gui/widgets/VN2_Button_hud.h>
#include <gui/widgets/VN2_Component.h>
#include <gui/widgets/VN2_Slider_big.h>

class Varnel2PluginInstance;

// The editor page of the unit's harmonic colour section: two generators per channel ("ODD A" and the odd or even
// "B"), each with an enable switch and DRIVE, FREQUENCY and MIX, for the mid and side channels while the M/S
// matrix is on and unlinked, else for channel 1 (the registry's colour linker keeps the channels equal then).
// Under the controls two harmonic pictures of the channel shown, drawn over the live spectrum of the colour
// spectrum engine. The page paints nothing itself; its panel look comes from VN2_Component.
class VN2_ColorContent : public VN2_Component,
                         public QfParamsManager::AutomatableParamListener,
                         public QfParamsManager::NonAutomatableParamListener
{
public:
    // The controls of one channel, in the order the page adds them.
    struct ChannelControls
    {
        VN2_Slider_big firstDrive { "DRIVE" }, secondDrive { "DRIVE" };
        VN2_Slider_big firstMix { "MIX" }, secondMix { "MIX" };
        VN2_Slider_big firstFreq { "FREQUENCY" }, secondFreq { "FREQUENCY" };
        VN2_Button_hud firstEnable { VN2_Pictograms::engage, VN2_Button_hud::chamferTopLeftBottomRight };
        VN2_Button_hud oddMode { VN2_Pictograms::none, VN2_Button_hud::chamferTopLeft };
        VN2_Button_hud evenMode { VN2_Pictograms::none, VN2_Button_hud::chamferBottomRight };
        VN2_Button_hud secondEnable { VN2_Pictograms::engage, VN2_Button_hud::chamferTopLeftBottomRight };

        std::array<juce::Component*, 10> all();
    };

    // The parameter ids of one channel, channel 1 first.
    struct ChannelIds
    {
        int firstEnable, secondEnable, secondMode;
        int firstDrive, firstFreq, firstMix, secondDrive, secondFreq, secondMix;
    };

    static const std::array<ChannelIds, 2> channelIds;
    static constexpr int percentResetValue = 6, mixResetValue = 10, firstFreqResetValue = 8, secondFreqResetValue = 27;

    // As the editor builds it: on the instance's colour spectrum engine.
    VN2_ColorContent (Varnel2ParamsManager& registry, Varnel2PluginInstance& instance);
    // On any spectrum engine (tests step one by hand).
    VN2_ColorContent (Varnel2ParamsManager& registry, QfFftProcessor& engine);
    ~VN2_ColorContent() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // Shows the channel P 2, P 39 and NA 12 select, enables what applies and moves the pictures to it.
    void updateVisibleComponents();

    // 0 for channel 1, 1 for channel 2.
    int getShownChannel() const noexcept { return shownChannel; }

    Varnel2ParamsManager& registry;
    VN2_ColourVisualisation oddPicture;
    VN2_ColourVisualisation evenPicture;
    ColourSpectrumFeed feed;

    VN2_Button_hud colorButton { VN2_Pictograms::engage, VN2_Button_hud::chamferTopLeftBottomRight };
    VN2_Button_hud linkButton { VN2_Pictograms::link, VN2_Button_hud::chamferTopLeftBottomRight };
    VN2_Button_hud midButton { VN2_Pictograms::none, VN2_Button_hud::chamferTopLeft };
    VN2_Button_hud sideButton { VN2_Pictograms::none, VN2_Button_hud::chamferBottomRight };
    VN2_Button_hud focusButton { VN2_Pictograms::none, VN2_Button_hud::chamferTopLeftBottomRight };
    std::array<ChannelControls, 2> channels;

    const std::vector<float> frequencyList;

private:
    void bindChannelSliders (int channel);
    void bindChannelButtons (int channel);
    void bindModeButton (VN2_Button_hud& button, int channel, bool odd);
    void showSecondMode (int channel, bool odd);
    void selectChannelFromButton (VN2_Button_hud& button, int channel);

    PageBinder binder;
    int shownChannel = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ColorContent)
};
