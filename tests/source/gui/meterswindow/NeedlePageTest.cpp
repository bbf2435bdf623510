#include "MetersWindowFixture.h"

#include <gui/meters/VN2_DbfsMeterComponent.h>

using namespace ParamData;

namespace
{
constexpr double twoPi = 2.0 * juce::MathConstants<double>::pi;

using Signal = std::function<float (int channel, double seconds)>;

Signal leftSine (double hz, double peakDb = 0.0)
{
    const auto amplitude = std::pow (10.0, peakDb / 20.0);
    return [=] (int channel, double t) { return channel == 0 ? (float) (amplitude * std::sin (twoPi * hz * t + 0.3)) : 0.0f; };
}

Signal within (Signal inner, double from, double to)
{
    return [=] (int c, double t) { return t >= from && t < to ? inner (c, t) : 0.0f; };
}

const int pageTypes[] = { 2, 3, 4, 5 };
} // namespace

class NeedlePageTest : public MetersWindowFixture
{
protected:
    // The page of a type in an open window, its display frames and clock in the test's hands.
    QF_VuMeter& showPage (int type)
    {
        setNa (windowMeterType, type);
        auto& page = needlePage();
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        page.setFrameSource (std::move (source));
        page.setClock (clock.function());
        return page;
    }

    // The instance prepared as a host prepares it; audio then goes through its processBlock.
    void prepare (double rate)
    {
        sampleRate = rate;
        played = 0;
        startMs = clock.nowMs;
        instance->prepareToPlay (rate, blockSize);
    }

    // Plays the signal up to `seconds`, in host blocks, then gives the page one display frame.
    void frameAt (double seconds, const Signal& signal)
    {
        const auto target = (long) std::llround (seconds * sampleRate);
        juce::MidiBuffer midi;
        while (played < target)
        {
            const auto n = (int) juce::jmin ((long) blockSize, target - played);
            juce::AudioBuffer<float> block (2, n);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    block.setSample (c, i, signal (c, (double) (played + i) / sampleRate));
            instance->processBlock (block, midi);
            played += n;
        }
        clock.nowMs = startMs + seconds * 1000.0;
        frames->step();
    }

    // Face 0's level after each 60 Hz frame over `seconds`.
    std::vector<float> run (QF_VuMeter& page, double seconds, const Signal& signal)
    {
        std::vector<float> levels;
        const auto from = (double) played / sampleRate;
        for (int i = 1; i <= (int) std::lround (seconds * 60.0); ++i)
        {
            frameAt (from + i / 60.0, signal);
            levels.push_back (page.faces[0]->levelDb);
        }
        return levels;
    }

    static constexpr int blockSize = 256;
    ManualClock clock;
    ManualFrameSource* frames = nullptr;
    double sampleRate = 48000.0, startMs = 0.0;
    long played = 0;
};

TEST_F (NeedlePageTest, WithoutAUnitThePageFallsBackToSoftware)
{
    setNa (windowMeterSourceVu, 1);
    for (const auto type : pageTypes)
    {
        SCOPED_TRACE (type);
        auto& page = showPage (type);
        EXPECT_EQ ((int) na (windowMeterSourceVu), 2);
        EXPECT_TRUE (page.internalButton.getToggleState());
        EXPECT_FALSE (page.externalButton.getToggleState());
        EXPECT_FALSE (page.externalButton.isEnabled());
        EXPECT_EQ (page.externalButton.getTooltip(), "There aren't any HARDWARE connected.");
        EXPECT_FALSE (page.showInputButton.isEnabled());
        EXPECT_FALSE (page.showOutputButton.isEnabled());
        EXPECT_TRUE (page.showOutputButton.getToggleState());
        EXPECT_EQ (page.showInputButton.getTooltip(),
                   "In the plugin we have no access to input data. SOFTWARE meters only shows the output of the plugin.");
        EXPECT_EQ (page.internalButton.getTitle(), "Internal button");
        EXPECT_EQ (levelPairs (page), 0);
        EXPECT_EQ (instance->meterFeedMode.load(), Varnel2PluginInstance::feedRms);
    }
}

TEST_F (NeedlePageTest, TheSourceButtonsChooseOnePairOfTheUnitsLevels)
{
    for (const auto type : pageTypes)
    {
        SCOPED_TRACE (type);
        setNa (windowMeterSourceVu, 2);
        auto& page = showPage (type);
        setNa (isConnected, true);
        EXPECT_TRUE (page.externalButton.isEnabled());
        EXPECT_TRUE (page.externalButton.getTooltip().isEmpty());
        EXPECT_EQ ((int) na (windowMeterSourceVu), 2) << "connecting never switches to the unit by itself";

        SettingRecorder writes (registry, { windowMeterSourceVu });
        click (&page.externalButton);
        EXPECT_EQ ((int) na (windowMeterSourceVu), 1) << "from software EXTERNAL takes the unit's output";
        EXPECT_EQ (levelPairs (page), 2);
        EXPECT_TRUE (page.showOutputButton.getToggleState());
        EXPECT_TRUE (page.showInputButton.isEnabled());
        EXPECT_EQ (instance->meterFeedMode.load(), Varnel2PluginInstance::feedFromUnit);

        click (&page.showInputButton);
        EXPECT_EQ ((int) na (windowMeterSourceVu), 0);
        EXPECT_EQ (levelPairs (page), 1);
        EXPECT_TRUE (page.showInputButton.getToggleState());
        EXPECT_TRUE (page.showInputButton.getTooltip().isEmpty());

        const auto before = writes.settings.size();
        page.showInputButton.onClick();
        EXPECT_EQ (writes.settings.size(), before) << "SHOW INPUT at the input writes nothing";

        setNa (inputPeakLevelCh1, -10.0);
        setNa (inputPeakLevelCh2, -20.0);
        setNa (outputPeakLevelCh1, -3.0);
        EXPECT_EQ (page.faces[0]->levelDb, -10.0f);
        EXPECT_EQ (page.faces[1]->levelDb, -20.0f);

        click (&page.internalButton);
        EXPECT_EQ ((int) na (windowMeterSourceVu), 2);
        EXPECT_EQ (levelPairs (page), 0);
        EXPECT_EQ (page.faces[0]->levelDb, -300.0f) << "at rest until the first window";
        EXPECT_EQ (instance->meterFeedMode.load(), Varnel2PluginInstance::feedRms);

        click (&page.externalButton);
        setNa (isConnected, false);
        EXPECT_EQ ((int) na (windowMeterSourceVu), 2) << "a disconnect returns to software";
        EXPECT_EQ (levelPairs (page), 0);
        EXPECT_FALSE (page.externalButton.isEnabled());
        setNa (isConnected, true);
    }
}

TEST_F (NeedlePageTest, ASourceOutsideTheThreeFollowsNoPair)
{
    setNa (isConnected, true);
    for (const auto type : pageTypes)
    {
        SCOPED_TRACE (type);
        setNa (windowMeterSourceVu, 0);
        auto& page = showPage (type);
        setNa (inputPeakLevelCh1, -6.0);
        ASSERT_EQ (levelPairs (page), 1);

        for (const auto broken : { 3, -1 })
        {
            setNa (windowMeterSourceVu, broken);
            EXPECT_EQ (levelPairs (page), 0);
            EXPECT_EQ (page.faces[0]->levelDb, -300.0f);
            EXPECT_FALSE (page.internalButton.getToggleState());
            EXPECT_TRUE (page.externalButton.getToggleState()) << "hardware";
            EXPECT_FALSE (page.showInputButton.getToggleState()) << "neither lit";
            EXPECT_FALSE (page.showOutputButton.getToggleState());
            setNa (inputPeakLevelCh1, -3.0);
            EXPECT_EQ (page.faces[0]->levelDb, -300.0f);
        }

        if (auto* dbfs = dynamic_cast<VN2d_dBFS_meter*> (&page))
            for (const auto id : { inputPeakHoldCh1, inputRmsLevelCh2, outputPeakHoldCh2, outputRmsLevelCh1 })
                EXPECT_FALSE (registry.isNonAutomatableParamListener (dbfs, id)) << id;
    }
}

TEST_F (NeedlePageTest, TheDbfsPageFollowsTheHoldAndRmsOfTheChosenSource)
{
    setNa (isConnected, true);
    setNa (windowMeterSourceVu, 0);
    auto& page = showPage (4);
    auto& left = dynamic_cast<VN2_DbfsMeterComponent&> (*page.faces[0]);
    auto& right = dynamic_cast<VN2_DbfsMeterComponent&> (*page.faces[1]);

    setNa (inputPeakHoldCh1, -6.0);
    setNa (inputPeakHoldCh2, -7.0);
    setNa (inputRmsLevelCh1, -16.0);
    setNa (inputRmsLevelCh2, -17.0);
    EXPECT_EQ (left.getHoldDb(), -6.0f);
    EXPECT_EQ (right.getHoldDb(), -7.0f);
    EXPECT_EQ (left.getRmsDb(), -16.0f);
    EXPECT_EQ (right.getRmsDb(), -17.0f);

    setNa (outputPeakHoldCh1, -2.0);
    setNa (outputRmsLevelCh2, -12.0);
    EXPECT_EQ (left.getHoldDb(), -6.0f) << "the output pair is not followed";

    setNa (windowMeterSourceVu, 1);
    EXPECT_EQ (left.getHoldDb(), -2.0f) << "the unit's current values at once";
    EXPECT_EQ (right.getRmsDb(), -12.0f);
    setNa (inputPeakHoldCh1, -30.0);
    EXPECT_EQ (left.getHoldDb(), -2.0f);

    setNa (windowMeterSourceVu, 2);
    for (auto* face : { &left, &right })
    {
        EXPECT_EQ (face->levelDb, -300.0f);
        EXPECT_EQ (face->getHoldDb(), -300.0f);
        EXPECT_EQ (face->getRmsDb(), -300.0f);
    }
}

TEST_F (NeedlePageTest, AReleaseInsideAFacePulsesTheResetOfEveryMeter)
{
    setNa (isConnected, true);
    setNa (windowMeterSourceVu, 0);
    for (const auto type : pageTypes)
    {
        SCOPED_TRACE (type);
        auto& page = showPage (type);
        setNa (inputPeakLevelCh1, -4.0);
        SettingRecorder writes (registry, { limiterMeterHoldPeakReset });

        MouseDriver mouse (page);
        mouse.click (page.faces[1]->getBounds().getCentre().toFloat());
        ASSERT_EQ (writes.settings.size(), 2u);
        EXPECT_TRUE ((bool) writes.settings[0].second);
        EXPECT_FALSE ((bool) writes.settings[1].second);
        EXPECT_EQ (page.faces[0]->levelDb, VN2_AnalogMeterInterface::noValueDb) << "both faces reset";

        mouse.click ({ 400.0f, 40.0f });
        mouse.click (page.internalButton.getBounds().getCentre().toFloat());
        EXPECT_EQ (writes.settings.size(), 2u) << "outside the faces nothing";
    }
}

TEST_F (NeedlePageTest, ReferenceLevelsOffsetBothFacesAndStayWithTheirPage)
{
    setNa (isConnected, true);
    const std::pair<int, int> refs[] = { { 2, vu1WindowMeterReferenceLevel }, { 3, vu2WindowMeterReferenceLevel },
                                         { 5, ppmWindowMeterReferenceLevel } };

    for (const auto& [type, id] : refs)
    {
        SCOPED_TRACE (type);
        auto* page = dynamic_cast<VN2d_RefLevelMeter*> (&showPage (type));
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (page->refLevelLabel.getText(), "REF LEVEL");
        EXPECT_EQ (page->faces[0]->refOffsetDb, 0.0f);

        page->refLevelSlider.setValue (12.0 + type, juce::sendNotificationSync);
        EXPECT_EQ ((int) na (id), 12 + type);
        EXPECT_TRUE (na (id).isInt());
        for (auto& face : page->faces)
            EXPECT_EQ (face->refOffsetDb, -(float) (12 + type));

        for (const auto source : { 0, 1, 2 })
        {
            setNa (windowMeterSourceVu, source);
            EXPECT_EQ (page->faces[1]->refOffsetDb, -(float) (12 + type)) << "in every source";
        }

        setNa (id, -5);
        EXPECT_EQ (page->refLevelSlider.getValue(), -5.0);
        EXPECT_EQ (page->faces[0]->refOffsetDb, 5.0f);
        setNa (id, 12 + type);

        page->eyeButton.triggerClick();
        pumpMessages (2);
        EXPECT_FALSE (page->refLevelSlider.isVisible());
        EXPECT_FALSE (page->refLevelLabel.isVisible());
        setNa (windowMeterShowRemote, true);
        EXPECT_TRUE (page->refLevelSlider.isVisible());
    }

    for (const auto& [type, id] : refs)
    {
        auto* page = dynamic_cast<VN2d_RefLevelMeter*> (&showPage (type));
        EXPECT_EQ (page->refLevelSlider.getValue(), 12.0 + type) << "each page keeps its own";
        EXPECT_EQ (page->faces[0]->refOffsetDb, -(float) (12 + type));
    }
}

TEST_F (NeedlePageTest, TheLayoutFollowsTheWindowsScale)
{
    auto& window = openWindow();
    window.setBounds (50, 60, 1600, 960);
    auto* page = dynamic_cast<VN2d_RefLevelMeter*> (&showPage (2));
    ASSERT_NE (page, nullptr);

    EXPECT_EQ (page->eyeButton.getBounds(), juce::Rectangle<int> (34, 804, 120, 120));
    EXPECT_EQ (page->internalButton.getBounds(), juce::Rectangle<int> (210, 804, 200, 120));
    EXPECT_EQ (page->externalButton.getBounds(), juce::Rectangle<int> (420, 804, 200, 120));
    EXPECT_EQ (page->showInputButton.getBounds(), juce::Rectangle<int> (980, 804, 200, 120));
    EXPECT_EQ (page->showOutputButton.getBounds(), juce::Rectangle<int> (1190, 804, 200, 120));
    EXPECT_EQ (page->refLevelSlider.getBounds(), juce::Rectangle<int> (1386, 34, 180, 120));
    EXPECT_EQ (page->refLevelLabel.getBounds(), juce::Rectangle<int> (1186, 34, 180, 120));
    EXPECT_EQ (page->faces[0]->getBounds(), juce::Rectangle<int> (40, 252, 760, 456));
    EXPECT_EQ (page->faces[1]->getBounds(), juce::Rectangle<int> (800, 252, 760, 456)) << "touching, centred";

    auto* dbfs = dynamic_cast<VN2d_dBFS_meter*> (&showPage (4));
    ASSERT_NE (dbfs, nullptr);
    EXPECT_EQ (dbfs->settingsButton.getBounds(), juce::Rectangle<int> (1446, 34, 120, 120));
    EXPECT_EQ (dbfs->settingsPanel.getBounds(), dbfs->getLocalBounds());
}

TEST_F (NeedlePageTest, FacesRenderTheirScalesOnceTheSizeSettles)
{
    auto& page = showPage (3);
    ASSERT_TRUE (stepTimer (page));
    const auto settled = page.faces[0]->getFaceImage().getPixelData();
    ASSERT_NE (settled, nullptr);

    page.setSize (700, 420);
    EXPECT_TRUE (page.isTimerRunning());
    page.setSize (660, 400);
    EXPECT_EQ (page.faces[0]->getFaceImage().getPixelData(), settled) << "nothing rendered while resizing";

    ASSERT_TRUE (stepTimer (page));
    EXPECT_FALSE (page.isTimerRunning()) << "once";
    const auto& image = page.faces[0]->getFaceImage();
    EXPECT_NE (image.getPixelData(), settled);
    EXPECT_EQ (image.getWidth(), 2 * page.faces[0]->getWidth());
    EXPECT_EQ (page.faces[1]->getFaceImage().getWidth(), 2 * page.faces[1]->getWidth());
    EXPECT_FALSE (stepTimer (page));
}

TEST_F (NeedlePageTest, TheInstancesOutputMovesTheFaceOfItsChannel)
{
    for (const auto type : pageTypes)
    {
        SCOPED_TRACE (type);
        auto& page = showPage (type);
        prepare (48000.0);
        run (page, 0.5, leftSine (1000.0, -6.0));
        EXPECT_GT (page.faces[0]->levelDb, -12.0f);
        EXPECT_LT (page.faces[1]->levelDb, -150.0f) << "the right face stays at rest";
    }
}

TEST_F (NeedlePageTest, FacesTakeTheHostsSampleRate)
{
    for (const auto rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        {
            auto& page = showPage (2);
            prepare (rate);
            const auto levels = run (page, 1.5, within (leftSine (1000.0), 0.0, 10.0));
            std::vector<double> deflection;
            for (auto db : levels)
                deflection.push_back (std::pow (10.0, db / 20.0));
            const auto steady = deflection.back();
            const auto reach = std::find_if (deflection.begin(), deflection.end(), [&] (double d) { return d >= 0.99 * steady; });
            ASSERT_NE (reach, deflection.end());
            const auto seconds = (double) (reach - deflection.begin() + 1) / 60.0;
            EXPECT_NEAR (seconds, 0.3, 0.03) << "VU rise";
        }
        {
            auto& page = showPage (5);
            prepare (rate);
            float steady = -200.0f, burst = -200.0f;
            for (auto db : run (page, 0.5, within (leftSine (5000.0), 0.1, 0.11)))
                burst = juce::jmax (burst, db);
            for (auto db : run (page, 0.6, leftSine (5000.0)))
                steady = juce::jmax (steady, db);
            EXPECT_NEAR (burst - steady, -2.0f, 0.5f) << "PPM 10 ms burst";
        }
    }
}
