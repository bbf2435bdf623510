#pragma once

#include "RtaBandReader.h"
#include "VN2d_RtaRuller_new.h"

#include <gui/pages/SpectrumViewStartup.h>

#include <array>

// The meters window's third-octave view: 30 bars for the base-10 third-octave bands from 25 Hz to 20 kHz over
// 60 dB, with peak marks, a band and level ruler and an optional red-yellow-green gradient. The bars come from
// the unit (NA 99 band bytes, NA 56 = 0 or 1) or from the instance's fourth spectrum engine (NA 56 = 2), whose
// FFT side also feeds the view's own engine for the lowest bands; NA 94 to 97 set the fall rate, colours, peak
// marks and peak hold. Its page lays it out at 770 wide and 290, 370 or 450
// high and scales it by a transform.
class VN2_RtaAnalyserView_new : public juce::Component,
                                public QfParamsManager::NonAutomatableParamListener
{
public:
    static constexpr int bandCount = VN2d_RtaRuller_new::bandCount;
    static constexpr int fftSize = 8192;
    // The bands below firstMainBand come from a second engine of the same size on the audio decimated by 8: at
    // the engine's own rate they hold too few bins for a tone's spread over the bins to stay inside the band.
    // lowOverlap sets how often that engine transforms: once for every fourth hop of the first.
    static constexpr int firstMainBand = 8;
    static constexpr int lowOverlap = 4;
    static constexpr float floorDb = -60.0f, ceilingDb = 0.0f;
    // The lowest bin level the engine's chart positions keep.
    static constexpr float binFloorDb = -140.0f;
    // The chart spans the outer edges of the lowest and highest band, so band i fills slot i.
    static const float lowestEdgeHz, highestEdgeHz;

    // The nominal centre of band i: 1000 x 10^((i - 16) / 10) Hz.
    static double bandCentreHz (int band);

    VN2_RtaAnalyserView_new (QfParamsManager& registry, QfFftProcessor& engine);
    ~VN2_RtaAnalyserView_new() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // For tests and unusual hosts: display frames, and the monotonic millisecond clock that frames and unit
    // messages are timed by.
    void setFrameSource (std::unique_ptr<QfFrameSource> source);
    void setClock (std::function<double()> millisecondClock);

    // Where band i's slot starts and how wide it is; the chart's height; band i's present level as a y (pixels
    // from the top, the builder's ballistics applied), or nothing while the builder has no band points.
    float slotX (int band) const;
    float slotWidth() const;
    float chartHeight() const { return builder.chartBounds.getHeight(); }
    std::optional<float> bandY (int band) const;
    // The level a y stands for on the chart, and back.
    float levelAtY (float y) const;
    float yAtLevel (float db) const;

    bool isSoftwareSource() const noexcept { return software; }

    QfParamsManager& registry;
    QfFftProcessor& engine;
    std::function<double()> clock;
    QfFftChartBuilder builder;
    QfFftProcessor lowEngine { QfFftProcessor::Worker::caller };
    QfFftChartBuilder lowBuilder { lowEngine };
    VN2d_RtaRuller_new ruller;
    juce::Path slotPath, barPath, peakPath;
    std::array<float, bandCount> barTops {}, peakPositions {}, peakAges {};
    float peakHoldTime = 2000.0f;
    bool showPeaks = true;
    bool standardColours = false;
    juce::ColourGradient levelGradient;
    // The unit's last band bytes (255: no bar) and when they came.
    std::array<juce::uint8, bandCount> hardwareBytes {};
    double lastHardwareMs = -1.0;
    bool firstLayoutDone = false;
    SpectrumViewStartup startup;
    // Each band's power as last measured, before the rise and fall: 1 is a full-scale sine.
    std::array<float, bandCount> bandPowers {};

private:
    // One 60 Hz tick of the software source: the engine hand-off and the band levels, then bars and peaks.
    void tick();
    // The builder's chart function: each band's power, through the builder's rise and fall.
    void measureBands (const QfFftFrameStore& frame);
    void applyFallRate();
    // Index of band 0 among the builder's first chart's points; -1 while there are none.
    int bandStart() const;
    void updateBarsAndPeaks (const std::array<float, bandCount>& levels, float elapsedMs);
    void rebuildBarAndPeakPaths();
    void applyHardwareBytes (float elapsedMs);
    void listenToUnit (bool shouldListen);
    void updateEngineActivity();
    bool processorReady() const;
    void renderStaticPicture (float pixelScale);

    bool software = true;
    bool listeningToUnit = false;

    // The bands each engine's spectrum gives.
    RtaBandReader mainReader, lowReader;

    // Background, slots and labels, per size and pixel scale.
    juce::Image staticPicture;
    float staticPixelScale = 0.0f;
    bool staticValid = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_RtaAnalyserView_new)
};
