/*
 * Feeds the colour page's two harmonic pictures from a spectrum engine through a chart builder.
 * The constructor fixes the engine and builder settings, and layOut sizes the chart and both
 * pictures' column lists. setSampleRate and applyFrequencyRange push the frequency range to the
 * builder and both pictures, and setPageVisible turns the startup helper's frames on or off. Each
 * frame step, called back by that helper, repaints the even picture. Once the spectrum is visible,
 * it also pulls a frame and turns the builder's first point set into vertical columns shared by
 * both pictures.
 */
#include "ColourSpectrumFeed.h"

ColourSpectrumFeed::ColourSpectrumFeed (QfParamsManager& registry, QfFftProcessor& engineToUse,
                                        VN2_ColourVisualisation& oddPicture, VN2_ColourVisualisation& evenPicture)
    : engine (engineToUse),
      odd (oddPicture),
      even (evenPicture),
      builder (engineToUse),
      startup (registry, oddPicture, builder, [this] { frameStep(); })
{
    builder.setChartType (QfFftChartType::pointsOnly);
    engine.setFftSize (2048);
    builder.slopeDbPerOctave = 0.0f;
    builder.returnSpeed = 0.75f;
    // approachRate is derived from returnSpeed, so it must be set after it.
    builder.approachRate = qf_fft_chart::approachRateFor (builder.returnSpeed);
    builder.setFallingDownType (QfFftFallDownType::proportional);
    builder.setLevelRange (-60.0f, 0.0f);

    // Bounds are refreshed only once the chart has a positive size.
    if (builder.chartBounds.getWidth() > 0.0f && builder.chartBounds.getHeight() > 0.0f)
        builder.updateBounds();
}

void ColourSpectrumFeed::begin()
{
    startup.begin();
}

void ColourSpectrumFeed::setSampleRate (const juce::var& sampleRate)
{
    const auto rate = (double) sampleRate;

    if (! (std::isfinite (rate) && rate > 0.0))
        return;

    lowestFrequency = lowestHz;
    // Example: 44100 Hz gives a top of 20000 Hz, and 96000 Hz gives about 43537 Hz.
    highestFrequency = (float) rate / highestDivisor;
    applyFrequencyRange();
}

void ColourSpectrumFeed::applyFrequencyRange()
{
    builder.minFrequency = lowestFrequency;
    // jmax keeps the builder's range from inverting if a low rate puts the top under 40 Hz; the
    // pictures still get the unadjusted pair.
    builder.maxFrequency = juce::jmax (lowestFrequency, highestFrequency);

    if (builder.chartBounds.getWidth() > 0.0f && builder.chartBounds.getHeight() > 0.0f)
        builder.updateBounds();

    for (auto* picture : { &odd, &even })
        picture->setFrequencyRange (lowestFrequency, highestFrequency);
}

void ColourSpectrumFeed::layOut (float uiScale)
{
    const int w = juce::roundToInt ((float) chartWidthUnits * uiScale);
    const int h = juce::roundToInt ((float) chartHeightUnits * uiScale);

    builder.chartBounds = { 0.0f, 0.0f, (float) w, (float) h };
    builder.updateBounds();
    // Example: at scale 2 the chart is 600 by 250 and asks for 300 columns.
    builder.requestedColumns = w / 2;
    builder.updateBounds();

    // A negative column count is treated as zero.
    const auto count = (size_t) juce::jmax (0, builder.columnCount.load());

    // Both pictures are always resized together, so odd's size stands for both.
    if (count != odd.columns.size())
    {
        for (auto* picture : { &odd, &even })
        {
            picture->columns.resize (count);
            picture->harmonicCurve.resize (count);
        }
    }
}

void ColourSpectrumFeed::setPageVisible (bool visible)
{
    // Without columns there is nothing to fill, so frames stay off even on a shown page.
    const bool wanted = visible && builder.columnCount.load() > 0;

    if (wanted != startup.isWanted())
    {
        // Coming back to the page: the range may have moved while it was hidden.
        if (wanted)
            applyFrequencyRange();

        startup.setWanted (wanted);
    }

    for (auto* picture : { &odd, &even })
        picture->setVisible (visible);
}

void ColourSpectrumFeed::frameStep()
{
    // The even picture repaints on every tick, even before the spectrum is visible.
    even.repaint();

    if (! startup.isSpectrumVisible())
        return;

    engine.pullGuiFrame();

    for (auto& set : builder.chartPoints)
        for (auto& point : set)
            builder.slopeTransform.transformPoint (point.x, point.y);

    if (builder.chartPoints.empty())
        return;

    // The builder has no point set until its engine has been prepared and reconfigured, while the column lists
    // are sized as soon as the page has a size: copy only what both hold.
    const auto& points = builder.chartPoints.front();
    const auto count = juce::jmin (points.size(), odd.columns.size(), even.columns.size());
    // bottom is the chart height rounded to whole pixels.
    const auto bottom = (float) juce::roundToInt (builder.chartBounds.getHeight());

    for (size_t i = 0; i < count; ++i)
    {
        const float x = points[i].x, y = points[i].y;
        // Each column runs from the bottom halfway up to the point: a point at y 50 with bottom
        // 250 gives a top of 150, while a point at or below the bottom gives an empty column.
        const float top = y < bottom ? y + (bottom - y) * 0.5f : bottom;
        const juce::Line<float> column { x, bottom, x, top };
        odd.columns[i] = column;
        even.columns[i] = column;
    }
}
