#include "FftTestRig.h"

namespace
{
    // A builder on an idle engine, prepared as an engine would prepare it, with a frame the test fills.
    struct BuilderCall
    {
        BuilderCall (int sampleRate, int fftSize, float width = 1000.0f, float height = 300.0f)
            : frame (1, juce::AudioBuffer<float> (1, 2 * fftSize))
        {
            // Attaching makes the idle engine prepare the builder for itself; then the test's own preparation.
            builder.chartBounds = { 0.0f, 0.0f, width, height };
            builder.updateBounds();
            builder.prepareToDraw (sampleRate, fftSize, 1);
            builder.setVisibility[0] = true;
            fill (builder.floorY);
        }

        void fill (float y) { juce::FloatVectorOperations::fill (frame[0].getWritePointer (0), y, frame[0].getNumSamples()); }

        void draw (int frames = 1)
        {
            for (int i = 0; i < frames; ++i)
                builder.chartFunction (frame);
        }

        QfFftProcessor engine { QfFftProcessor::Worker::caller };
        QfFftChartBuilder builder { engine };
        QfFftFrameStore frame;
    };
}

TEST (ChartBuilder, At48kHzWith2048PointsBinsAre23Point4375HzWide)
{
    BuilderCall call (48000, 2048);
    auto& builder = call.builder;
    EXPECT_FLOAT_EQ (builder.binWidthHz, 23.4375f);
    EXPECT_EQ (builder.binSlotCount.load(), 1026);

    builder.remapBinPointsXs();
    const int dcX = (int) std::nearbyint (std::log (11.71875f / 10.0f) * builder.pixelsPerLn);
    EXPECT_EQ (builder.binPoints[0][(size_t) builder.firstGroup].x, dcX);
    EXPECT_EQ (builder.firstGroup, 2) << "DC lies inside the chart, so two leading points";

    // Every bin below Nyquist belongs to exactly one group.
    int bins = 0;

    for (int p = builder.firstGroup; p < builder.pointCount; ++p)
        bins += builder.groupSizes[(size_t) p];

    EXPECT_EQ (bins, 1024);
}

TEST (ChartBuilder, ColumnsStartHalfAStepLeftAndRunThreePastTheChart)
{
    struct Case { int requested; int step; int count; int firstX; };
    const std::vector<Case> cases { { 0, 1, 1003, -1 }, { 100, 10, 103, -5 }, { 5000, 1, 1003, -1 }, { 56, 18, 59, -9 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        BuilderCall call (48000, 2048);
        call.builder.requestedColumns = c.requested;
        call.builder.updateBounds();

        EXPECT_EQ (call.builder.columnStep, c.step);
        EXPECT_EQ (call.builder.columnCount.load(), c.count);
        EXPECT_EQ (call.builder.columnXs.front(), c.firstX);
        EXPECT_EQ (call.builder.columnXs[1] - call.builder.columnXs[0], c.step);
    }
}

TEST (ChartBuilder, FallsAndRises)
{
    BuilderCall call (48000, 2048);
    auto& builder = call.builder;

    // Proportional at return speed 1: 1/13 of the gap per frame.
    EXPECT_NEAR (builder.fallFunction (230.0f, 100.0f), 110.0f, 1e-3f);

    // Linear at 48 dB/s over a 90 dB range and a 300 pixel chart: 160 px/s, 2.67 px per frame, down to the floor.
    builder.setFallingDownType (QfFftFallDownType::linear);
    EXPECT_NEAR (builder.fallFunction (230.0f, 100.0f), 102.6667f, 1e-3f);
    EXPECT_EQ (builder.fallFunction (1000.0f, builder.floorY - 1.0f), builder.floorY);

    // The linear fall stops at the level it is fed: an unchanged level stays, a level just below is reached.
    EXPECT_EQ (builder.fallFunction (100.0f, 100.0f), 100.0f);
    EXPECT_EQ (builder.fallFunction (101.0f, 100.0f), 101.0f);
    float y = 100.0f;
    for (int frame = 0; frame < 200; ++frame)
    {
        y = builder.fallFunction (160.0f, y);
        ASSERT_LE (y, 160.0f) << frame;
    }
    EXPECT_EQ (y, 160.0f);

    // A rise closes half the gap whatever the fall type; frozen, nothing falls.
    for (auto type : { QfFftFallDownType::proportional, QfFftFallDownType::linear })
    {
        builder.frozen = false;
        builder.setFallingDownType (type);
        EXPECT_FLOAT_EQ (builder.fallFunction (100.0f, 200.0f), 150.0f);

        builder.frozen = true;
        builder.setFallingDownType (type);
        EXPECT_FLOAT_EQ (builder.fallFunction (250.0f, 200.0f), 200.0f);
        EXPECT_FLOAT_EQ (builder.fallFunction (100.0f, 200.0f), 100.0f);
    }
}

TEST (ChartBuilder, AFrozenChartKeepsItsHighestLevels)
{
    BuilderCall call (48000, 2048);
    call.builder.frozen = true;
    call.builder.setFallingDownType (QfFftFallDownType::proportional);

    call.fill (50.0f);
    call.draw();
    const auto peak = call.builder.chartPoints[0];

    call.fill (call.builder.floorY);
    call.draw (30);

    for (size_t k = 0; k < peak.size(); ++k)
        ASSERT_EQ (call.builder.chartPoints[0][k].y, peak[k].y) << k;
}

TEST (ChartBuilder, TheFilledAreaFollowsTheBinsAndEndsAtTheHighestBin)
{
    // 30 kHz lies above Nyquist at 48 kHz: columns right of the highest bin are not drawn.
    BuilderCall call (48000, 2048);
    auto& builder = call.builder;
    call.fill (120.0f);
    call.draw (200);

    const auto nyquistX = std::log (1023 * 23.4375f / 10.0f) * builder.pixelsPerLn;
    const auto area = builder.paths[0].getBounds();
    EXPECT_LE (area.getRight(), nyquistX + 2.0f);
    EXPECT_GT (area.getRight(), nyquistX - 2.0f);

    for (const auto& point : builder.chartPoints[0])
    {
        if (point.x > 0.0f && point.x <= nyquistX - 1.0f)
        {
            ASSERT_NEAR (point.y, 120.0f, 0.01f) << point.x;
        }
        else if (point.x > nyquistX + 1.0f)
        {
            ASSERT_EQ (point.y, builder.floorY) << point.x;
        }
    }
}

TEST (ChartBuilder, BarsDotsAndPointsShareTheBinBallistics)
{
    for (auto type : { QfFftChartType::bars, QfFftChartType::dots, QfFftChartType::pointsOnly })
    {
        SCOPED_TRACE ((int) type);
        BuilderCall call (48000, 2048);
        call.builder.requestedColumns = 56;
        call.builder.setChartType (type);
        call.fill (100.0f);
        call.draw (40);

        EXPECT_NEAR (call.builder.chartPoints[0][20].y, 100.0f, 0.5f);
        EXPECT_EQ (call.builder.paths[0].isEmpty(), type == QfFftChartType::pointsOnly);
    }
}

TEST (ChartBuilder, APeakBetweenColumnsIsCarriedAlongTheBinPointsTowardsTheNextColumn)
{
    BuilderCall call (48000, 8192);
    auto& builder = call.builder;
    builder.requestedColumns = 56;
    builder.setChartType (QfFftChartType::bars);
    builder.setFallingDownType (QfFftFallDownType::linear);
    call.draw();

    // Around 10 kHz every pixel has its bin point; take the one midway between two columns.
    const auto& points = builder.binPoints[0];
    const auto column = std::find_if (builder.columnXs.begin(), builder.columnXs.end(), [] (int x) { return x > 850; });
    const int peakX = *column + builder.columnStep / 2;
    int peak = builder.firstGroup, firstBin = 0;

    for (; points[(size_t) peak].x != peakX; ++peak)
        firstBin += builder.groupSizes[(size_t) peak];

    ASSERT_EQ (points[(size_t) peak + 1].x, peakX + 1);
    call.frame[0].setSample (0, firstBin, 0.0f);
    call.draw();

    const float risen = builder.floorY / 2.0f;
    EXPECT_FLOAT_EQ (points[(size_t) peak].y, risen);
    EXPECT_FLOAT_EQ (points[(size_t) peak + 1].y, risen);
    EXPECT_FLOAT_EQ (points[(size_t) peak - 1].y, builder.floorY);

    const auto atNextColumn = std::find_if (points.begin(), points.end(), [&] (const auto& p) { return p.x >= *(column + 1); });
    EXPECT_FLOAT_EQ (atNextColumn->y, builder.floorY) << "the point on the column reads its own bins";
}

TEST (ChartBuilder, AnUnknownChartTypeIsStoredButKeepsTheDrawing)
{
    BuilderCall call (48000, 2048);
    call.builder.setChartType (QfFftChartType::bars);
    call.builder.setChartType ((QfFftChartType) 4);
    EXPECT_EQ (call.builder.chartType.load(), 4);

    call.fill (100.0f);
    call.draw (40);
    EXPECT_NEAR (call.builder.paths[0].getBounds().getY(), 100.0f, 0.5f) << "still bars";
}

TEST (ChartBuilder, AChartWithoutWidthIsNotAttached)
{
    QfFftProcessor engine (QfFftProcessor::Worker::caller);
    QfFftChartBuilder builder (engine);
    builder.chartBounds = { 0.0f, 0.0f, 0.0f, 300.0f };
    builder.updateBounds();

    EXPECT_EQ (engine.getAttachedBuilder(), nullptr);
    EXPECT_EQ (builder.columnCount.load(), 0);
}

TEST (ChartBuilder, ALevelRangeBelowOneDbIsRefused)
{
    BuilderCall call (48000, 2048);
    auto& builder = call.builder;

    EXPECT_FALSE (builder.setLevelRange (-10.0f, -10.0f));
    EXPECT_FALSE (builder.setLevelRange (0.0f, -90.0f));
    EXPECT_FALSE (builder.setLevelRange (-0.5f, 0.0f));
    EXPECT_EQ (builder.getMinLevelDb(), -90.0f);

    EXPECT_TRUE (builder.setLevelRange (-30.0f, 0.0f));
    builder.updateBounds();
    EXPECT_FLOAT_EQ (builder.floorY, 300.0f + 20.0f + 300.0f / 30.0f);
    EXPECT_TRUE (std::isfinite (builder.fallPixelsPerSecond));
}

TEST (ChartBuilder, TheSlopeTiltsAroundOneKilohertz)
{
    BuilderCall call (48000, 2048);
    auto& builder = call.builder;
    builder.slopeDbPerOctave = 3.0f;
    builder.updateBounds();

    const auto xOf = [&] (float f) { return std::log (f / builder.minFrequency) * builder.pixelsPerLn; };
    const float pixelsPerDb = 300.0f / 90.0f;
    const auto shiftAt = [&] (float f) { return juce::Point<float> (xOf (f), 100.0f).transformedBy (builder.slopeTransform).y - 100.0f; };

    EXPECT_NEAR (shiftAt (1000.0f), 0.0f, 0.1f);
    EXPECT_NEAR (shiftAt (2000.0f), -3.0f * pixelsPerDb, 0.1f);
    EXPECT_NEAR (shiftAt (500.0f), 3.0f * pixelsPerDb, 0.1f);
    EXPECT_FLOAT_EQ (builder.floorY, 300.0f + 20.0f + 300.0f * 61.0f / 90.0f);
}

TEST (ChartBuilder, TheCurvePassesThroughItsPoints)
{
    using qf_fft_chart::CurveExponent;
    const juce::Point<float> p0 { 0, 10 }, p1 { 10, 20 }, p2 { 20, 40 }, p3 { 30, 45 };

    for (auto exponent : { CurveExponent::centripetal, CurveExponent::flat })
    {
        EXPECT_FLOAT_EQ (qf_fft_chart::interpolate (p0, p1, p2, p3, 10.0f, exponent), 20.0f);
        EXPECT_FLOAT_EQ (qf_fft_chart::interpolate (p0, p1, p2, p3, 20.0f, exponent), 40.0f);
        EXPECT_FLOAT_EQ (qf_fft_chart::interpolate (p0, p1, p2, p3, 5.0f, exponent), 20.0f);

        const float middle = qf_fft_chart::interpolate (p0, p1, p2, p3, 15.0f, exponent);
        EXPECT_GT (middle, 20.0f);
        EXPECT_LT (middle, 40.0f);
    }

    // Collinear points stay on their line.
    EXPECT_NEAR (qf_fft_chart::interpolate ({ 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, 1.25f, CurveExponent::centripetal), 1.25f, 1e-4f);

    for (double v : { 0.5, 2.0, 300.0, 1.0e5 })
        EXPECT_NEAR (qf_fft_chart::fastPowTenth (v) / std::pow (v, 0.1), 1.0, 0.05) << v;
}

TEST (ChartBuilder, ResettingPutsEveryPointOnTheFloor)
{
    FftTestRig rig (48000.0, 2048);
    const FftTestRig::Tone tone { rig.binFrequency (40) };
    rig.feed (4096, { tone });
    rig.builder.resetFftChart (true);

    EXPECT_TRUE (rig.channelIsOnFloor (0));
    EXPECT_TRUE (rig.builder.paths[0].isEmpty());

    for (const auto& point : rig.builder.chartPoints[0])
        ASSERT_EQ (point.y, rig.builder.floorY);

    // The analysis storage was emptied as well: the next frame holds only one hop of the tone.
    rig.drain();
    ASSERT_EQ (rig.feed (1024, { tone }), 1);
    EXPECT_LT (rig.levelDb (40), -3.0f);
}
