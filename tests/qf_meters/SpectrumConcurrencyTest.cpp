#include <gtest/gtest.h>
#include <qf_meters/include_qf_meters.h>

#include <random>
#include <thread>

namespace
{
    double stressSeconds()
    {
        const auto requested = juce::SystemStats::getEnvironmentVariable ("QF_STRESS_SECONDS", "2").getDoubleValue();
        return juce::jlimit (0.1, 20.0, requested);
    }

    struct LiftingOverlay : QfFilterSpectralPlot
    {
        int ploterInit (double, int fftSize, std::vector<juce::MemoryBlock>& blocks, std::vector<juce::MemoryBlock>&) override
        {
            for (auto& block : blocks)
                block.setSize ((size_t) fftSize / 4 * sizeof (float), true);

            return fftSize / 4;
        }

        void recalculatePlotGraph (std::vector<juce::MemoryBlock>& blocks, std::vector<juce::MemoryBlock>&) override
        {
            for (auto& block : blocks)
                juce::FloatVectorOperations::fill (static_cast<float*> (block.getData()), 3.0f, (int) (block.getSize() / sizeof (float)));
        }
    };
}

// The audio thread feeds blocks, the engine's thread transforms and feeds a decimated follower, a display thread
// takes frames of both at 144 Hz and the message thread keeps reconfiguring: size, activity, attach and detach,
// overlays, the follower and a new preparation.
TEST (SpectrumEngineConcurrency, FourThreadsKeepTheirHandsOffEachOthersStorage)
{
    QfFftProcessor engine;
    QfFftChartBuilder builderA (engine), builderB (engine);
    builderA.chartBounds = { 0.0f, 0.0f, 400.0f, 200.0f };
    builderB.chartBounds = { 0.0f, 0.0f, 600.0f, 150.0f };
    builderB.setChartType (QfFftChartType::bars);
    QfFftProcessor follower { QfFftProcessor::Worker::caller };
    QfFftChartBuilder followerBuilder (follower);
    followerBuilder.chartBounds = { 0.0f, 0.0f, 400.0f, 200.0f };
    const std::vector<QfHalfBandDecimator::StageDesign> stages (3, { 0.4f, -100.0f });

    const auto prepare = [&engine] (double rate, int sets)
    {
        QfFftBufferSetLayout layout ((int) rate, 1024);

        for (int s = 0; s < sets; ++s)
            layout.appendLayout (s == 0, 2);

        engine.prepareToPlay (rate, layout);
    };

    prepare (48000.0, 1);
    engine.setDecimatedFollower (&follower, stages);
    followerBuilder.updateBounds();
    follower.setActive (true);
    builderB.updateBounds();
    builderA.updateBounds();
    const float lowestY = std::max (builderA.floorY, builderB.floorY);

    // Frames are checked where the display side reads them: inside the chart call.
    std::atomic<int> badFrames { 0 };

    for (auto* builder : { &builderA, &builderB })
    {
        builder->chartFunction = [draw = builder->chartFunction, &badFrames, lowestY] (const QfFftFrameStore& frame)
        {
            for (const auto& set : frame)
                for (int c = 0; c < set.getNumChannels(); ++c)
                    for (int k = 0; k < set.getNumSamples() / 4; ++k)
                        if (! (set.getSample (c, k) <= lowestY + 0.01f))
                            ++badFrames;

            draw (frame);
        };
    }

    engine.setActive (true);

    std::atomic<bool> stop { false };
    std::atomic<int> framesTaken { 0 };

    std::thread audio ([&]
    {
        std::vector<juce::AudioBuffer<float>> sets (2, juce::AudioBuffer<float> (2, 1024));

        for (auto& set : sets)
            for (int i = 0; i < 1024; ++i)
                for (int c = 0; c < 2; ++c)
                    set.setSample (c, i, 0.5f * (float) std::sin (0.05 * i * (c + 1)));

        std::minstd_rand random (7);

        while (! stop.load())
        {
            engine.addBufferSet (sets.data(), 16 + (int) (random() % 1009));
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });

    std::thread display ([&]
    {
        while (! stop.load())
        {
            const auto* before = &engine.getCurrentFrame();
            follower.pullGuiFrame();
            engine.pullGuiFrame();

            if (&engine.getCurrentFrame() != before)
                ++framesTaken;

            std::this_thread::sleep_for (std::chrono::microseconds (6944));
        }
    });

    std::minstd_rand random (11);
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 1000.0 * stressSeconds();

    while (juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        switch (random() % 9)
        {
            case 0:  engine.setFftSize (512 << (random() % 5)); break;
            case 1:  engine.setActive (random() % 4 != 0); break;
            case 2:  engine.attachFftPathBuilder (random() % 2 == 0 ? &builderA : &builderB); break;
            case 3:  engine.attachFftPathBuilder (nullptr); break;
            case 4:
                if (random() % 2 == 0)
                    engine.setSpectralPlot ((int) (random() % 2), std::make_unique<LiftingOverlay>());
                else
                    engine.setSpectralPlot (0, std::make_unique<QfDummyFilterSpectralPlot>());
                break;
            case 5:  prepare (random() % 2 == 0 ? 44100.0 : 48000.0, 1 + (int) (random() % 2)); break;
            case 6:  engine.requestPlotRecalculation (0); break;
            case 7:  engine.setDecimatedFollower (random() % 3 != 0 ? &follower : nullptr, stages); break;
            default: engine.clearFftStorage(); engine.clearGuiStorage(); break;
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (2 + (int) (random() % 30));
    }

    // Settled again, frames flow.
    engine.attachFftPathBuilder (&builderA);
    engine.setActive (true);
    const int settledFrom = framesTaken.load();
    const auto settleDeadline = juce::Time::getMillisecondCounterHiRes() + 5000.0;

    while (framesTaken.load() < settledFrom + 3 && juce::Time::getMillisecondCounterHiRes() < settleDeadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    stop.store (true);
    audio.join();
    display.join();
    engine.setDecimatedFollower (nullptr, {});

    EXPECT_GE (framesTaken.load(), settledFrom + 3);
    EXPECT_EQ (badFrames.load(), 0);
}
