#pragma once

#include <core/ParamsManager.h>
#include <gui/widgets/VN2d_ConvexButton.h>
#include <gui/widgets/VN2d_FlatButton.h>
#include <gui/widgets/VN2d_ToolTipWindow_LAF.h>
#include <gui/widgets/VN2d_WidgetFlatSlider.h>
#include <qf_meters/include_qf_meters.h>

// The strip along the top of four meters-window pages: IN and OUT read-outs of the r.m.s. level, the crest
// factor or the input and output gains, and a button that opens the chooser of these three modes. Values come
// from the unit or, for OUT only, from the plug-in's own r.m.s. processor; each new maximum is held for a
// moment and then falls. A page draws its meter and lays it out in resizedImpl.
class VN2_MeterWithWidgetComponent : public QF_DspVisualiser,
                                     public QfParamsManager::NonAutomatableParamListener,
                                     public QfParamsManager::AutomatableParamListener
{
public:
    // The dark cover behind the open mode chooser.
    class GreyoutComponent : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xbf000000)); }
    };

    VN2_MeterWithWidgetComponent (Varnel2ParamsManager& registry, QF_RmsProcessor& rmsProcessor);
    ~VN2_MeterWithWidgetComponent() override;

    void processBuffer (juce::AudioBuffer<float>& buffer) override;
    void prepareToPaint (double elapsedMs) override;
    virtual void resizedImpl() = 0;
    virtual void nonAutomatableParamValueChangedImpl (int id, juce::var value);
    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float value) override;

    void visibilityChanged() override;
    void resized() override;

    void openSliderModesMenu();
    void closeSliderModesMenu (int mode);
    bool isChooserOpen() const { return greyout.isVisible(); }
    // The pages' overlay: the two read-outs and the mode button shown or hidden, the mode chooser closed
    // without choosing.
    void showWidget (bool show);
    void hideModeChooser();

    static juce::String captionForMode (int mode);

    Varnel2ParamsManager& registry;
    QF_RmsProcessor& rmsProcessor;
    float scale = 1.0f;
    VN2d_WidgetFlatSlider inSlider, outSlider;
    VN2d_FlatButton modeButton;
    int widgetMode = ParamData::ioGain;
    juce::TooltipWindow tooltipWindow;
    VN2d_ToolTipWindow_LAF tooltipLookAndFeel;
    GreyoutComponent greyout;
    VN2d_ConvexButton rmsLevelButton, crestFactorButton, ioGainButton;
    double lastUpdateMs = 0.0;
    float rmsIn = -180.0f, rmsOut = -180.0f;
    float rmsInHold = 0.0f, rmsOutHold = 0.0f;
    float crestIn = 1.0f, crestOut = 1.0f;
    float crestInHold = 0.0f, crestOutHold = 0.0f;
    bool hardwareSource = false;

    static constexpr float holdFrames = 25.0f;
    static constexpr double frameMs = 16.6;
    static constexpr float floorLevel = -110.0f;

private:
    void updateParamListeners();
    // Every write of a gain is one host gesture: a drag brings its own begin and end, a lone change gets both.
    void bindGainSlider (VN2d_WidgetFlatSlider& slider, int paramId, bool& dragging);
    void offerValue (float value, float& shown, float& hold);
    void stepSide (VN2d_WidgetFlatSlider& slider, float& level, float& levelHold, float& crest, float& crestHold,
                   double elapsedMs);

    bool inDragging = false, outDragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_MeterWithWidgetComponent)
};
