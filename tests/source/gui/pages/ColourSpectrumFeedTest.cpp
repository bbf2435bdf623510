#include <ColourFeedRig.h>
#include <GuiTestKit.h>

#include <gui/pages/ColourSpectrumFeed.h>

namespace
{
using Picture = VN2_ColourVisualisation;

// The feed with its two pictures as the colour page lays them out, display frames in the test's hands.
struct FeedRig : ColourEngineRig
{
    explicit FeedRig (double rate = 48000.0, float scale = 1.0f, bool readyBeforeFeed = false) : ColourEngineRig (rate)
    {
        set (ParamData::audioProcessorSampleRate, rate);
        set (ParamData::processorReadyToPlay, readyBeforeFeed);
        feed = std::make_unique<ColourSpectrumFeed> (registry, engine, odd, even);
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        feed->startup.setFrameSource (std::move (source));
        feed->startup.setClock (clock.function());
        feed->begin();
        feed->setSampleRate (registry.getNonAutomatableParamValue (ParamData::audioProcessorSampleRate));
        layOut (scale);
        engine.timerCallback();
    }

    ~FeedRig() { feed.reset(); }

    void layOut (float scale)
    {
        feed->layOut (scale);
        odd.setBounds (juce::Rectangle<float> (30.0f, 130.0f, 300.0f, 125.0f).transformedBy (juce::AffineTransform::scale (scale)).toNearestInt());
        even.setBounds (juce::Rectangle<float> (416.0f, 130.0f, 300.0f, 125.0f).transformedBy (juce::AffineTransform::scale (scale)).toNearestInt());
        feed->setPageVisible (true);
    }

    // The processor becomes ready and the one-second wait runs out.
    void start()
    {
        set (ParamData::processorReadyToPlay, true);
        stepTimer (feed->startup);
    }

    // The picture's x of a frequency on its log axis from 40 Hz to the top of the range.
    float xOf (double frequency) const
    {
        return (float) (std::log (frequency / 40.0) / std::log (feed->highestFrequency / 40.0) * odd.getWidth());
    }

    size_t tallestColumn() const
    {
        size_t best = 0;
        for (size_t i = 0; i < odd.columns.size(); ++i)
            if (odd.columns[i].getEndY() < odd.columns[best].getEndY())
                best = i;
        return best;
    }

    Picture odd { Picture::oddHarmonics, registry };
    Picture even { Picture::evenHarmonics, registry };
    std::unique_ptr<ColourSpectrumFeed> feed;
    ManualFrameSource* frames = nullptr;
};
} // namespace

TEST (ColourSpectrumFeed, SineRisesToTheMiddleAtItsFrequency)
{
    FeedRig rig;
    rig.start();
    ASSERT_EQ (rig.engine.getTransformSize(), 2048);

    // A bin whose pixel is one of the chart's columns.
    const auto frequency = rig.binFrequency (39);
    rig.playSine (600.0, frequency, 1.0f, *rig.frames);

    const auto best = rig.tallestColumn();
    const auto& column = rig.odd.columns[best];
    EXPECT_NEAR (column.getEndX(), rig.xOf (frequency), 2.0f);
    EXPECT_NEAR (column.getEndY(), 62.5f, 1.0f);
    EXPECT_EQ (column.getStartY(), 125.0f);
    EXPECT_EQ (column.getStartX(), column.getEndX());

    // Both pictures get the same columns.
    for (size_t i = 0; i < rig.odd.columns.size(); ++i)
        ASSERT_EQ (rig.odd.columns[i].getEnd(), rig.even.columns[i].getEnd()) << i;

    // When the audio stops, the chart falls to its floor: every column empty.
    rig.play (3000.0, [] (juce::int64) { return 0.0f; }, *rig.frames);

    for (const auto& c : rig.odd.columns)
        ASSERT_NEAR (c.getEndY(), 125.0f, 0.5f);
}

TEST (ColourSpectrumFeed, ColumnsFollowTheScale)
{
    for (const auto& [scale, requested, height] : { std::tuple { 1.0f, 150, 125.0f }, std::tuple { 2.0f, 300, 250.0f } })
    {
        SCOPED_TRACE (scale);
        FeedRig rig (48000.0, scale);
        EXPECT_EQ (rig.feed->builder.requestedColumns, requested);
        EXPECT_EQ (rig.feed->builder.chartBounds, juce::Rectangle<float> (0.0f, 0.0f, 300.0f * scale, height));
        EXPECT_EQ (rig.odd.columns.size(), (size_t) requested + 3);
        EXPECT_EQ (rig.even.harmonicCurve.size(), (size_t) requested + 3);
        EXPECT_EQ (rig.odd.numColumns, requested + 3);
    }

    // Down again: the lists follow.
    FeedRig rig (48000.0, 2.0f);
    rig.layOut (1.0f);
    EXPECT_EQ (rig.odd.columns.size(), 153u);
    EXPECT_EQ (rig.even.sampleOmegas.size(), 153u);
}

TEST (ColourSpectrumFeed, SampleRateSetsTheTopOfTheRange)
{
    for (const auto& [rate, top] : { std::pair { 44100.0, 20000.0f }, std::pair { 48000.0, 21768.7f }, std::pair { 96000.0, 43537.4f } })
    {
        SCOPED_TRACE (rate);
        FeedRig rig (44100.0);
        rig.set (ParamData::audioProcessorSampleRate, rate);
        rig.feed->setSampleRate (rate);
        EXPECT_NEAR (rig.feed->highestFrequency, top, 0.05f);
        EXPECT_EQ (rig.feed->lowestFrequency, 40.0f);
        EXPECT_NEAR (rig.feed->builder.maxFrequency, top, 0.05f);
        EXPECT_NEAR (rig.odd.highestFrequency, top, 0.05f);
        EXPECT_NEAR (rig.even.sampleOmegas.back(), juce::MathConstants<float>::twoPi * top, 0.01f * top);
    }

    // Rates that are no rate leave the range as it was.
    FeedRig rig;
    for (const juce::var& bad : { juce::var (0.0), juce::var (-1.0), juce::var (std::numeric_limits<double>::quiet_NaN()), juce::var ("x") })
        rig.feed->setSampleRate (bad);
    EXPECT_NEAR (rig.feed->highestFrequency, 21768.7f, 0.05f);
}

TEST (ColourSpectrumFeed, WaitsOneSecondForTheProcessor)
{
    const auto tone = [] (FeedRig& rig, double ms)
    { rig.playSine (ms, rig.binFrequency (43), 1.0f, *rig.frames); };

    // Ready: a second of polling, then moving columns.
    {
        FeedRig rig;
        rig.set (ParamData::processorReadyToPlay, true);
        EXPECT_TRUE (rig.feed->startup.isTimerRunning());
        tone (rig, 300.0);
        EXPECT_FALSE (rig.feed->isSpectrumReady());
        EXPECT_EQ (rig.odd.columns[rig.tallestColumn()].getEndY(), 0.0f); // never written

        stepTimer (rig.feed->startup);
        EXPECT_TRUE (rig.feed->isSpectrumReady());
        tone (rig, 300.0);
        EXPECT_LT (rig.odd.columns[rig.tallestColumn()].getEndY(), 70.0f);

        // The processor goes away: no more frames, the chart is reset, the columns stay as they were.
        const auto before = rig.odd.columns;
        rig.set (ParamData::processorReadyToPlay, false);
        EXPECT_FALSE (rig.feed->isSpectrumReady());
        EXPECT_FALSE (rig.feed->startup.isAttached());
        tone (rig, 100.0);
        EXPECT_EQ (rig.odd.columns, before);
    }

    // Rise and fall within the second: the timer keeps polling, the first tick that finds it ready starts.
    {
        FeedRig rig;
        rig.set (ParamData::processorReadyToPlay, true);
        rig.set (ParamData::processorReadyToPlay, false);
        EXPECT_TRUE (stepTimer (rig.feed->startup));
        EXPECT_FALSE (rig.feed->isSpectrumReady());
        EXPECT_TRUE (rig.feed->startup.isTimerRunning());
        rig.set (ParamData::processorReadyToPlay, true);
        stepTimer (rig.feed->startup);
        EXPECT_TRUE (rig.feed->isSpectrumReady());
        EXPECT_FALSE (rig.feed->startup.isTimerRunning());
    }

    // Built while ready: the wait starts at once.
    {
        FeedRig rig (48000.0, 1.0f, true);
        EXPECT_TRUE (rig.feed->startup.isTimerRunning());
        stepTimer (rig.feed->startup);
        EXPECT_TRUE (rig.feed->isSpectrumReady());
        EXPECT_TRUE (rig.feed->startup.isAttached());
    }

    // Hidden and shown again while ready: the frames stop and resume at once, the flag untouched.
    {
        FeedRig rig;
        rig.start();
        rig.feed->setPageVisible (false);
        EXPECT_FALSE (rig.feed->startup.isAttached());
        EXPECT_FALSE (rig.odd.isVisible());
        EXPECT_TRUE (rig.feed->isSpectrumReady());
        rig.feed->setPageVisible (true);
        EXPECT_TRUE (rig.feed->startup.isAttached());
        EXPECT_TRUE (rig.even.isVisible());
        tone (rig, 300.0);
        EXPECT_LT (rig.odd.columns[rig.tallestColumn()].getEndY(), 70.0f);
    }
}

TEST (ColourSpectrumFeed, ColumnsBeforeTheEngineHasPointSets)
{
    // An engine that was never prepared: the builder has no point set while the pictures already have columns.
    Varnel2PluginInstance instance;
    auto& registry = instance.varnelParamsManager;
    QfFftProcessor engine { QfFftProcessor::Worker::caller };
    Picture odd { Picture::oddHarmonics, registry }, even { Picture::evenHarmonics, registry };
    registry.setNonAutomatableParamValue (nullptr, ParamData::processorReadyToPlay, false);
    ColourSpectrumFeed feed (registry, engine, odd, even);
    feed.begin();
    feed.layOut (1.0f);
    ASSERT_TRUE (feed.builder.chartPoints.empty());
    ASSERT_EQ (odd.columns.size(), 153u);

    registry.setNonAutomatableParamValue (nullptr, ParamData::processorReadyToPlay, true);
    stepTimer (feed.startup);
    feed.frameStep();
    EXPECT_EQ (odd.columns.front().getEndY(), 0.0f);
}
