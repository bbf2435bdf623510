#pragma once

#include "SpectrumViewStartup.h"
#include "VN2_ColourVisualisation.h"

// The live spectrum under the colour page's two harmonic pictures: a chart builder on the colour spectrum engine,
// started with the processor like every spectrum view, whose first point set becomes the pictures' columns on
// every 60 Hz tick. A column is half as tall as the spectrum would be in the chart, so 0 dB reaches the middle of
// a picture. Message thread only.
class ColourSpectrumFeed
{
public:
    static constexpr float lowestHz = 40.0f;
    static constexpr float highestDivisor = 2.205f;
    static constexpr int chartWidthUnits = 300, chartHeightUnits = 125;

    // Sets the engine to the colour page's transform size and the builder to the page's chart.
    ColourSpectrumFeed (QfParamsManager& registry, QfFftProcessor& engine, VN2_ColourVisualisation& oddPicture,
                        VN2_ColourVisualisation& evenPicture);

    // Joins NA 108; a feed built while the processor is ready starts its one-second wait at once.
    void begin();

    // NA 106: the highest frequency shown follows the sample rate. Not a usable rate: the range stays.
    void setSampleRate (const juce::var& sampleRate);

    // Gives the builder and both pictures the page's frequency range.
    void applyFrequencyRange();

    // The chart takes one picture's size at the scale and asks for a column per two pixels; the pictures' column
    // lists follow the builder's point count.
    void layOut (float uiScale);

    // The page shown or hidden: frames run only while it is shown with columns to fill.
    void setPageVisible (bool visible);

    // One 60 Hz tick: the engine's screen step and the columns, once the processor has been ready for a second.
    void frameStep();

    bool isSpectrumReady() const noexcept { return startup.isSpectrumVisible(); }

    QfFftProcessor& engine;
    VN2_ColourVisualisation& odd;
    VN2_ColourVisualisation& even;
    QfFftChartBuilder builder;
    float lowestFrequency = lowestHz;
    float highestFrequency = 20000.0f;
    SpectrumViewStartup startup;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSpectrumFeed)
};
