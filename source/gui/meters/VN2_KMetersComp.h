#pragma once

#include "KMeter_MonitorHorizontal.h"
#include "K_MeterDbToDimensionTranslator.h"
#include "K_MeterRullerHorizontal.h"
#include "VN2_ClippDiode.h"

#include <core/ParamsManager.h>
#include <qf_meters/include_qf_meters.h>

#include <limits>

class Varnel2PluginInstance;

// The K-meter page's meter area: per channel a peak and an average bar on the K-System scale (K-12, K-14 or
// K-20) with hold marks, clip diodes, read-outs and an over counter. Levels are K units, dBFS plus the scale's
// top, so 0 is the reference and the top is full scale. The average section reads a sine the same as the peak
// section, as the K-System asks. It lays itself out in fixed units (766 x 296); its page scales it.
class VN2_KMetersComp : public QF_DspVisualiser,
                        public QfParamsManager::NonAutomatableParamListener
{
public:
    VN2_KMetersComp (Varnel2ParamsManager& registry, Varnel2PluginInstance& instance, QF_KMeterProcessor& processor);
    ~VN2_KMetersComp() override;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void resized() override;

    void prepareToPlay (double sampleRate, int blockSize, int channelCount) override;
    void processBuffer (juce::AudioBuffer<float>& buffer) override;
    void prepareToPaint (double elapsedMs) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    void updateLevelListeners (int source, bool showOverCounter);
    void setPeakLevelText (float value, int channel);
    void setAvgLevelText (float value, int channel);
    void setOverCounterText (juce::uint64 count, int channel);
    // Clears what the panel shows: holds, maxima, diodes and counters, and for the unit its counters too.
    void resetReadings();

    static juce::String levelText (float value);
    static juce::String overCounterText (juce::uint64 count);
    // What the average section adds to a plain r.m.s. level in dB so a sine reads its peak; the K-weighted
    // type also removes the weighting's gain at 1 kHz, so a 997 Hz tone reads the same in both types.
    static float averageCorrectionDb (bool kWeighted);

    Varnel2ParamsManager& registry;
    Varnel2PluginInstance& instance;
    QF_KMeterProcessor& kProcessor;

    int numChannels = 0;
    std::atomic<bool> softwareSource { true };
    int source = ParamData::software;
    bool showPeaks = true;
    bool showOverCounter = true;
    float kTop = 12.0f;
    float appliedTop = 12.0f;
    float maxLevel = 24.0f;
    std::atomic<bool> scaleChanged { true };
    float holdTimeMs = 2.0f;
    float peakLevel[2] { -100.0f, -100.0f }, avgLevel[2] { -100.0f, -100.0f };
    float peakHold[2] { -100.0f, -100.0f }, avgHold[2] { -100.0f, -100.0f };
    double peakHoldElapsed[2] {}, avgHoldElapsed[2] {};
    float peakMax[2] { -66.0f, -66.0f }, avgMax[2] { -66.0f, -66.0f };
    juce::uint64 overCount[2] {};
    K_MeterDbToDimensionTranslator kTranslator;
    juce::Rectangle<int> clickArea;

    VN2_ClippDiode peakDiodes[2], avgDiodes[2];
    std::unique_ptr<KMeter_MonitorHorizontal> peakBars[2], avgBars[2];
    juce::Label peakTexts[2], avgTexts[2], overCountTexts[2];
    juce::Label peakLabels[2], avgLabels[2], channelLabels[2];
    std::unique_ptr<K_MeterRullerHorizontal> ruler;

private:
    float clampLevel (float v) const { return v < -66.0f ? -66.0f : juce::jmin (maxLevel, v); }
    KMeter_MonitorHorizontal* bars (int index) { return index < 2 ? peakBars[index].get() : avgBars[index - 2].get(); }
    void fallHolds (int c, double ms, bool fallLevels);
    void lightDiodes (int c);
    void writeHoldTexts();

    // Samples at the end of the window that came after the last reset: the average reads only these, so a
    // reset is not undone by the audio that was already in the window.
    int freshSamples = std::numeric_limits<int>::max();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_KMetersComp)
};
