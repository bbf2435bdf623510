#pragma once

#include <core/ParameterTools.h>
#include <qf_gui/include_qf_gui.h>
#include <qf_meters/include_qf_meters.h>

// How a spectrum view starts and stops with the processor. The curve shows from one second after NA 108
// "PROCESSOR READY TO PLAY" rose (polled every second until it holds), display frames run while the view wants
// its spectrum, and the processor going away detaches them, hides the curve and clears the published chart.
// A view built while the processor is already ready starts its one-second wait at once, so an editor opened
// after the host prepared shows its curve.
//
// Display frames come from a frame source and are turned into whole 60 Hz ticks: the chart builders advance
// their ballistics by one 60th of a second per call, so the view's step runs once per tick, several times after
// a long frame and not at all (no repaint either) when no tick is due.
class SpectrumViewStartup : public juce::Timer,
                            private QfParamsManager::NonAutomatableParamListener
{
public:
    enum class State { idle, waiting, running };

    static constexpr int pollIntervalMs = 1000;

    // onTick runs once per 60 Hz tick while frames are attached; the view is repainted after a frame with ticks.
    SpectrumViewStartup (QfParamsManager& registry, juce::Component& view, QfFftChartBuilder& builder,
                         std::function<void()> onTick);
    ~SpectrumViewStartup() override;

    // Joins NA 108 (without the immediate call) and starts the wait when the processor is already ready.
    // Called by the view once its own settings have been applied.
    void begin();

    // The view's own switch for its spectrum (the analyser's NA 45, the third-octave view's software source).
    void setWanted (bool shouldRun);

    // Attaches the frames (resetting the chart first) or detaches them; the view is made opaque either way.
    void updateVBlankAttachment (bool on);

    // Runs first on every attach or detach request, with what is asked (a view that installs something in its
    // engine while it runs).
    std::function<void (bool on)> onAttachmentRequest;

    // For tests and unusual hosts.
    void setFrameSource (std::unique_ptr<QfFrameSource> source);
    void setClock (std::function<double()> millisecondClock);

    bool isSpectrumVisible() const noexcept { return spectrumVisible.load(); }
    bool isAttached() const                 { return frames.isAttached(); }
    bool isWanted() const noexcept          { return wanted; }
    State getState() const;

    void timerCallback() override;

private:
    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    bool processorReady() const;

    QfParamsManager& registry;
    juce::Component& view;
    QfFftChartBuilder& builder;
    std::function<void()> onTick;
    QfTickedFrames frames;
    std::atomic<bool> spectrumVisible { false };
    bool wanted = false;
    bool listening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumViewStartup)
};
