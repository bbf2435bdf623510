#include "FftTestRig.h"

namespace
{
    // An overlay that lifts its first binsCovered bins by liftDb, counting the engine's calls.
    struct LiftingOverlay : QfFilterSpectralPlot
    {
        LiftingOverlay (float lift, int covered, int* destroyedFlag = nullptr)
            : liftDb (lift), binsCovered (covered), destroyed (destroyedFlag) {}

        ~LiftingOverlay() override
        {
            if (destroyed != nullptr)
                *destroyed += 1;
        }

        int ploterInit (double, int, std::vector<juce::MemoryBlock>& blocks, std::vector<juce::MemoryBlock>&) override
        {
            ++prepared;

            for (auto& block : blocks)
                block.setSize ((size_t) binsCovered * sizeof (float), true);

            return binsCovered;
        }

        void recalculatePlotGraph (std::vector<juce::MemoryBlock>& blocks, std::vector<juce::MemoryBlock>&) override
        {
            ++recalculated;

            for (auto& block : blocks)
                juce::FloatVectorOperations::fill (static_cast<float*> (block.getData()), liftDb, binsCovered);
        }

        float liftDb;
        int binsCovered;
        int* destroyed;
        int prepared = 0, recalculated = 0;
    };
}

TEST (Overlay, LiftsOnlyTheBinsItCovers)
{
    FftTestRig rig (48000.0, 2048);
    auto overlay = std::make_unique<LiftingOverlay> (6.0f, 256);
    auto* plot = overlay.get();
    rig.engine.setSpectralPlot (0, std::move (overlay));

    const int coveredBin = 100, uncoveredBin = 400;
    rig.feed (6144, { { rig.binFrequency (coveredBin), 0.5f }, { rig.binFrequency (uncoveredBin), 0.5f } });

    EXPECT_EQ (plot->engine, &rig.engine);
    EXPECT_EQ (plot->setIndex, 0);
    EXPECT_NEAR (rig.levelDb (coveredBin), -6.02f + 6.0f, 0.05f);
    EXPECT_NEAR (rig.levelDb (uncoveredBin), -6.02f, 0.05f);
}

TEST (Overlay, TheDummyContributesNothing)
{
    QfDummyFilterSpectralPlot dummy;
    dummy.curves.resize (1);
    dummy.curves[0].setSize (64);
    dummy.prepareToPlot (48000.0, 2048, 2);

    EXPECT_EQ (dummy.binCount, 0);
    ASSERT_EQ (dummy.curves.size(), 2u);
    EXPECT_EQ (dummy.curves[0].getSize(), 0u);
    EXPECT_EQ (dummy.getCurve (0), nullptr);

    // The engine starts every set with a dummy: a full-scale tone reads 0 dB.
    FftTestRig rig (48000.0, 1024);
    rig.feed (4096, { { rig.binFrequency (50) } });
    EXPECT_NEAR (rig.levelDb (50), 0.0f, 0.05f);
}

TEST (Overlay, ACurveShorterThanItsBinCountIsIgnored)
{
    LiftingOverlay overlay (6.0f, 16);
    overlay.prepareToPlot (48000.0, 2048, 1);
    overlay.binCount = 32;
    EXPECT_EQ (overlay.getCurve (0), nullptr);
}

TEST (Overlay, OnlyAnOverlayWithAnEngineAndASetAsksForRecalculation)
{
    FftTestRig rig (48000.0, 2048);
    rig.feed (2048);

    LiftingOverlay loose (6.0f, 8);
    loose.prepareToPlot (48000.0, 2048, 1);
    EXPECT_EQ (loose.prepared, 1);
    EXPECT_EQ (loose.recalculated, 0);

    // Queued, it is installed, prepared and recalculated by the FFT side; preparing it again asks once more.
    auto queued = std::make_unique<LiftingOverlay> (6.0f, 8);
    auto* plot = queued.get();
    rig.engine.setSpectralPlot (0, std::move (queued));
    rig.feed (1024);
    EXPECT_EQ (plot->prepared, 1);
    EXPECT_EQ (plot->recalculated, 1);

    plot->prepareToPlot (48000.0, 2048, 1);
    rig.feed (1024);
    EXPECT_EQ (plot->recalculated, 2);
}

TEST (Overlay, ChangesAreTakenOnlyInAPassWithAHopOfData)
{
    FftTestRig rig (48000.0, 2048);
    auto queued = std::make_unique<LiftingOverlay> (6.0f, 8);
    auto* plot = queued.get();
    rig.engine.setSpectralPlot (0, std::move (queued));

    EXPECT_EQ (rig.engine.runPass(), QfFftProcessor::PassResult::waitingForData);
    rig.feed (512);
    EXPECT_EQ (plot->prepared, 0);

    rig.feed (512);
    EXPECT_EQ (plot->prepared, 1);
}

TEST (Overlay, PreparingAgainWithTheSameSetsKeepsAPendingOverlayPendingUntilQueuedAgain)
{
    FftTestRig rig (48000.0, 2048);
    int destroyed = 0;
    rig.engine.setSpectralPlot (0, std::make_unique<LiftingOverlay> (6.0f, 8, &destroyed));

    QfFftBufferSetLayout layout (48000, 512);
    layout.appendLayout (true, 1);
    rig.engine.prepareToPlay (48000.0, layout);
    rig.engine.timerCallback();
    rig.feed (4096, { { rig.binFrequency (4) } });
    EXPECT_NEAR (rig.levelDb (4), 0.0f, 0.05f) << "still the dummy";
    EXPECT_EQ (destroyed, 0);

    rig.engine.setSpectralPlot (0, std::make_unique<LiftingOverlay> (6.0f, 8));
    EXPECT_EQ (destroyed, 1) << "the one still pending is replaced";
    rig.feed (4096, { { rig.binFrequency (4) } });
    EXPECT_NEAR (rig.levelDb (4), 6.0f, 0.05f);
}

TEST (Overlay, ABuilderLeavingItsEngineQueuesDummiesForEverySet)
{
    FftTestRig rig (48000.0, 2048);
    int destroyed = 0;
    rig.engine.setSpectralPlot (0, std::make_unique<LiftingOverlay> (6.0f, 8, &destroyed));
    rig.feed (2048);

    {
        QfFftChartBuilder other (rig.engine);
    }

    rig.feed (1024);
    EXPECT_EQ (destroyed, 1);
    EXPECT_EQ (rig.engine.getAttachedBuilder(), &rig.builder) << "a builder that was never attached detaches nothing";
}

TEST (Overlay, TheBuildersColumnOverlaysAreRecalculatedOnceAfterEachBoundsChange)
{
    struct CountingColumns : QfFilterSpectralPlotGUI
    {
        int ploterInit (float, float, float*, int count, juce::MemoryBlock& block, juce::MemoryBlock&) override
        {
            block.setSize ((size_t) count * sizeof (float), true);
            return count;
        }

        void recalculateGraph (juce::MemoryBlock& block, juce::MemoryBlock&) override
        {
            ++recalculated;
            static_cast<float*> (block.getData())[3] = 1.5f;
        }

        int recalculated = 0;
    };

    FftTestRig rig (48000.0, 2048);
    auto columns = std::make_unique<CountingColumns>();
    auto* overlay = columns.get();
    rig.builder.overlayPlots[0] = std::move (columns);
    rig.builder.updateBounds();
    EXPECT_EQ (overlay->pointCount, rig.builder.columnCount.load());

    rig.feed (4096);
    EXPECT_EQ (overlay->recalculated, 1);
    EXPECT_EQ (overlay->getPlotValue (3), 1.5f);
    EXPECT_EQ (overlay->getPlotValue (100000), 0.0f);

    QfDummyFilterSpectralPlotGUI dummy;
    dummy.prepareToPlot (10.0f, 30000.0f, nullptr, 0);
    EXPECT_EQ (dummy.pointCount, 0);
    EXPECT_EQ (dummy.getPlotValue (3), 0.0f);
}
