#pragma once

#include "HdSourceButtons.h"
#include "VN2_SettingsPanel.h"

#include <core/PluginInstance.h>
#include <gui/meters/VN2_MeterWithWidgetComponent.h>
#include <gui/meters/VN2_RtaAnalyserView_new.h>
#include <gui/widgets/VN2d_RtaEyeButton2.h>
#include <gui/widgets/VN2d_SettingsButton.h>

// The RTA page: the third-octave view of the unit's input or output or of the plug-in's own output (NA 56), the
// source buttons, the side widget, a gear for five analyser settings, and an eye tab at the left edge that hides
// the overlay. While the overlay is hidden the tab slides out of sight as the pointer nears the page's edge and
// back in as it returns over the page.
class VN2_RtaMeter : public VN2_MeterWithWidgetComponent
{
public:
    class RTA_SettingsPanel : public VN2_SettingsPanel
    {
    public:
        explicit RTA_SettingsPanel (VN2_RtaMeter& page);
    };

    enum SequenceId
    {
        showEyeSequence = 0,
        closeHiddenSequence = 1
    };

    VN2_RtaMeter (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry);
    ~VN2_RtaMeter() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void paint (juce::Graphics&) override {}
    void resizedImpl() override;
    void nonAutomatableParamValueChangedImpl (int id, juce::var value) override;

    void updateMeterSource();

    // For tests and benchmarks: the animator's frames and clock. The sequences are made anew on them.
    void setAnimationTime (QfVBlankComponentAnimator::FrameSourceFactory frames, QfVBlankComponentAnimator::Clock now);
    QfAnimatorComposer& getComposer() { return *composer; }

    // The view's design bounds for the overlay shown (remote) and the widget kept (always).
    static juce::Rectangle<int> viewBoundsFor (bool remote, bool always);

    VN2_RtaAnalyserView_new analyserView;
    VN2d_SettingsButton settingsButton;
    VN2d_RtaEyeButton2 eyeTab;
    HdSourceButtons sources;
    int source = ParamData::software;
    RTA_SettingsPanel settingsPanel { *this };
    bool eyeShown = true;
    juce::Rectangle<int> eyeRest, edgeArea;

private:
    void showOverlay (bool remote, bool always);
    void buildSequences();
    void putEyeAtRest();
    void startSequence (int id, bool shownFlag);

    std::unique_ptr<QfAnimatorComposer> composer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_RtaMeter)
};
