#include <gui/pages/VN2_LimiterContent.h>

#include "EditorFixture.h"
#include "GuiTestKit.h"
#include <core/PluginInstance.h>
#include <gui/look/Palettes.h>

namespace
{
using P = ParamData::AutomatableParamEnum;
using NA = ParamData::NotAutomatableParamEnum;
using Lines = std::vector<std::string>;

// The limiter page as the editor builds it, on a real instance, at scale 1 without an editor.
struct LimiterPage : ::testing::Test
{
    LimiterPage() { build(); }

    void build()
    {
        page = std::make_unique<VN2_LimiterContent> (registry, instance);
        page->setBounds (0, 0, VN2_LimiterContent::designWidth, VN2_LimiterContent::designHeight);
        page->setVisible (true);
    }

    void set (int id, float value) { registry.setParamValue (nullptr, id, value); }
    void setting (int id, juce::var value) { registry.setNonAutomatableParamValue (nullptr, id, value); }

    void click (juce::Component& c)
    {
        MouseDriver mouse (c);
        mouse.click (mouse.centre());
    }

    void type (VN2_Slider_big::ValueTextLabel& box, const juce::String& text) { box.setText (text, juce::sendNotificationSync); }

    const void* pageSource() const { return static_cast<const QfParamsManager::AutomatableParamListener*> (page.get()); }

    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    std::unique_ptr<VN2_LimiterContent> page;
};

TEST_F (LimiterPage, BuildsAndLaysOutAtScaleOne)
{
    EXPECT_EQ (page->getName(), "");
    EXPECT_EQ (page->outputSlider.getBounds(), juce::Rectangle<int> (600, 60, 100, 75));
    EXPECT_EQ (page->scFilterChart.getBounds(), juce::Rectangle<int> (310, 227, 220, 100));
    EXPECT_EQ (page->releaseHostButton.getBounds(), juce::Rectangle<int> (600, 190, 50, 14));

    auto right = 0.0f;
    for (const auto& path : page->paths)
        right = juce::jmax (right, path.getBounds().getRight());
    EXPECT_NEAR (right, 701.0f, 0.75f) << "the GR RANGE connector's diamond reaches x 701";

    EXPECT_EQ (page->maskScPanel.getBounds(), juce::Rectangle<int> (1, 183, 549, 345 - 183));
}

TEST_F (LimiterPage, AttackAndClipperShareOnePlace)
{
    set (P::clipperEngage, 0.0f);
    EXPECT_TRUE (page->attackSlider.isVisible());
    EXPECT_FALSE (page->clipperSlider.isVisible());

    set (P::clipperEngage, 1.0f);
    EXPECT_FALSE (page->attackSlider.isVisible());
    EXPECT_TRUE (page->clipperSlider.isVisible());
    EXPECT_EQ (page->clipperSlider.getBounds(), page->attackSlider.getBounds());

    GestureRecorder log (registry, { P::clipperEngage }, {});
    click (page->clipperButton);
    EXPECT_EQ (log.lines(), (Lines { "begin P4", "set P4 = 0", "end P4" }));
    EXPECT_TRUE (page->attackSlider.isVisible());
    EXPECT_FALSE (page->clipperSlider.isVisible());
}

TEST_F (LimiterPage, WidthFollowsMsAndRangeFollowsItsButton)
{
    struct Row
    {
        int id;
        float value;
        juce::Component* control;
        bool enabled;
    };
    for (auto row : { Row { P::msMatrixEngage, 0.0f, &page->widthSlider, false }, Row { P::msMatrixEngage, 1.0f, &page->widthSlider, true },
                      Row { P::grRangeEnable, 0.0f, &page->grRangeSlider, false },
                      Row { P::grRangeEnable, 1.0f, &page->grRangeSlider, true } })
    {
        SCOPED_TRACE (testing::Message() << "P" << row.id << " = " << row.value);
        set (row.id, row.value);
        EXPECT_EQ (row.control->isEnabled(), row.enabled);
    }

    click (page->msButton);
    EXPECT_FALSE (page->widthSlider.isEnabled());
    click (page->grRangeButton);
    EXPECT_FALSE (page->grRangeSlider.isEnabled());
}

TEST_F (LimiterPage, FrequencyChosenWhileTheBoostIsOffLightsNothingUntilItIsOn)
{
    set (P::mfEnable, 0.0f);
    set (P::mfFreq, 0.0f);
    GestureRecorder log (registry, { P::mfFreq, P::mfEnable }, {});

    click (page->mf7kButton);
    EXPECT_EQ (log.lines(), (Lines { "begin P16", "set P16 = 1", "end P16" }));
    EXPECT_FALSE (page->mf2kButton.getToggleState());
    EXPECT_FALSE (page->mf7kButton.getToggleState());

    click (page->midBoostButton);
    EXPECT_TRUE (page->mf7kButton.getToggleState());
    EXPECT_FALSE (page->mf2kButton.getToggleState());

    set (P::mfFreq, 0.0f);
    EXPECT_TRUE (page->mf2kButton.getToggleState());
    EXPECT_FALSE (page->mf7kButton.getToggleState());
}

TEST_F (LimiterPage, ReleaseShownAsTempo)
{
    struct Row
    {
        float ms;
        const char *bpmLine, *msLine;
    };
    for (auto row : { Row { 600.0f, "100 BPM", "600 ms" }, Row { 100.0f, ">500 BPM", "<120 ms" }, Row { 1500.0f, "<50 BPM", ">1200 ms" } })
    {
        SCOPED_TRACE (row.ms);
        set (P::release, row.ms);
        EXPECT_EQ (page->releaseBpmSlider.valueLabel.getText(), row.bpmLine);
        EXPECT_EQ (page->releaseBpmSlider.altValueLabel.getText(), row.msLine);
        EXPECT_EQ (page->releaseSlider.valueLabel.getText(), juce::String (juce::roundToInt (row.ms)) + " ms");
    }
}

TEST_F (LimiterPage, ChoosingTheTempoRoundsTheTimeAndMillisecondsBringItBack)
{
    setting (NA::releaseSource, 0);

    set (P::release, 333.0f);
    GestureRecorder log (registry, { P::release }, { NA::releaseMsBpmTempSaver, NA::releaseSource });
    click (page->releaseBpmButton);
    EXPECT_EQ (log.lines(), (Lines { "NA10 = 1" })) << "333 ms is 180 BPM and back: nothing to round";
    EXPECT_EQ (page->releaseBpmSlider.getValue(), 180.0);
    EXPECT_TRUE (page->releaseBpmSlider.isVisible());
    EXPECT_FALSE (page->releaseSlider.isVisible());

    click (page->releaseMsButton);
    set (P::release, 700.0f);
    log.clear();
    click (page->releaseBpmButton);
    EXPECT_EQ (log.lines(), (Lines { "NA10 = 1", "begin P9", "set P9 = 698", "end P9", "NA47 = 700.0" }));
    EXPECT_EQ (page->releaseBpmSlider.getValue(), 86.0);

    log.clear();
    click (page->releaseMsButton);
    EXPECT_EQ (log.lines(), (Lines { "NA10 = 0", "begin P9", "set P9 = 700", "end P9" }));
    EXPECT_EQ (page->releaseSlider.valueLabel.getText(), "700 ms");
    EXPECT_TRUE (page->releaseSlider.isVisible());
    for (const auto& e : log.log)
        if (e.kind != GestureRecorder::Kind::write)
            EXPECT_EQ (e.source, pageSource());
}

TEST_F (LimiterPage, MillisecondsBringBackOnlyATimeTheReleaseCanTake)
{
    for (auto saved : { juce::var(), juce::var ("fast"), juce::var (0.0), juce::var (5000.0) })
    {
        SCOPED_TRACE (saved.toString());
        setting (NA::releaseSource, 1);
        set (P::release, 250.0f);
        setting (NA::releaseMsBpmTempSaver, saved);
        click (page->releaseMsButton);
        EXPECT_EQ (registry.getParamValue (P::release), 250.0f);
        EXPECT_TRUE (page->releaseSlider.isVisible());
    }
}

TEST_F (LimiterPage, TypedTempoAtTheEndsMakesOneWriteInOneGesture)
{
    setting (NA::releaseSource, 1);
    struct Row
    {
        float ms;
        const char* typed;
        bool altLine;
        Lines writes;
    };
    const Row rows[] = {
        { 100.0f, "600", false, { "begin P9", "set P9 = 120", "end P9" } },
        { 100.0f, "40", false, { "begin P9", "set P9 = 1200", "end P9" } },
        { 1500.0f, "40", false, { "begin P9", "set P9 = 1200", "end P9" } },
        { 1500.0f, "600", false, { "begin P9", "set P9 = 120", "end P9" } },
        { 600.0f, "120", false, { "begin P9", "set P9 = 500", "end P9" } },
        { 600.0f, "fast", false, { "begin P9", "end P9" } },
        { 1500.0f, "100 ms", true, { "begin P9", "set P9 = 120", "end P9" } },
        { 100.0f, "5000", true, { "begin P9", "set P9 = 1200", "end P9" } },
        { 600.0f, "300", true, { "begin P9", "set P9 = 300", "end P9" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.typed << " typed at " << row.ms << " ms");
        set (P::release, row.ms);
        GestureRecorder log (registry, { P::release }, {});
        type (row.altLine ? page->releaseBpmSlider.altValueLabel : page->releaseBpmSlider.valueLabel, row.typed);
        EXPECT_EQ (log.lines(), row.writes);
    }
}

TEST_F (LimiterPage, AutomaticReleaseAndHostTempoDisableWhatTheyOverride)
{
    struct Row
    {
        float irel;
        int source;
        bool slidersEnabled, sourcesEnabled;
        float alpha;
    };
    for (auto row : { Row { 1.0f, 0, false, false, 0.25f }, Row { 1.0f, 2, false, false, 0.25f }, Row { 0.0f, 2, false, true, 1.0f },
                      Row { 0.0f, 1, true, true, 1.0f }, Row { 0.0f, 0, true, true, 1.0f } })
    {
        SCOPED_TRACE (testing::Message() << "IREL " << row.irel << ", source " << row.source);
        set (P::iRelease, row.irel);
        setting (NA::releaseSource, row.source);
        EXPECT_EQ (page->releaseSlider.isEnabled(), row.slidersEnabled);
        EXPECT_EQ (page->releaseBpmSlider.isEnabled(), row.slidersEnabled);
        for (auto* b : { &page->releaseMsButton, &page->releaseBpmButton, &page->releaseHostButton })
            EXPECT_EQ (b->isEnabled(), row.sourcesEnabled);
        EXPECT_EQ (page->releaseAlpha, row.alpha);
        EXPECT_EQ (page->releaseSlider.isVisible(), row.source == 0);
    }

    // A source outside the three changes nothing shown.
    setting (NA::releaseSource, 5);
    EXPECT_TRUE (page->releaseSlider.isVisible());
    EXPECT_TRUE (page->releaseMsButton.getToggleState());
    EXPECT_FALSE (page->releaseBpmButton.getToggleState());
}

TEST_F (LimiterPage, ClipperAmountAndTime)
{
    set (P::clipperEngage, 1.0f);
    struct Row
    {
        float amount;
        const char *first, *second;
    };
    for (auto row : { Row { 100.0f, "CLIPPER", "ONLY" }, Row { 99.0f, "99 %", "150.0 ms" }, Row { 1.0f, "1 %", "0.1 ms" } })
    {
        set (P::clipper, row.amount);
        EXPECT_EQ (page->clipperSlider.valueLabel.getText(), row.first);
        EXPECT_EQ (page->clipperSlider.altValueLabel.getText(), row.second);
    }

    for (auto [typed, amount] : { std::pair { "140", 97.0f }, std::pair { "150", 99.0f }, std::pair { "0.1", 1.0f } })
    {
        SCOPED_TRACE (typed);
        set (P::clipper, 50.0f);
        type (page->clipperSlider.altValueLabel, typed);
        EXPECT_EQ (registry.getParamValue (P::clipper), amount);
    }

    type (page->clipperSlider.valueLabel, "150");
    EXPECT_EQ (registry.getParamValue (P::clipper), 100.0f);
}

TEST_F (LimiterPage, OutputReadsWithTheUnitsOffset)
{
    set (P::outputGain, 2.0f);
    setting (NA::outGainOffset, 1.5);
    EXPECT_EQ (page->outputSlider.valueLabel.getText(), "+3.5 dB");

    type (page->outputSlider.valueLabel, "0");
    EXPECT_FLOAT_EQ (registry.getParamValue (P::outputGain), -1.5f);
    EXPECT_EQ (page->outputSlider.valueLabel.getText(), "0.0 dB");

    // The offset arrives when the unit links, after the page was built: the reset still reads 0.0 dB.
    setting (NA::outGainOffset, 2.5);
    EXPECT_DOUBLE_EQ (page->outputSlider.getResetValue(), -2.5);
}

TEST_F (LimiterPage, InactiveSidechainPanelIsDimmedAndShielded)
{
    setting (NA::scPanelActive, false);

    for (auto* c : std::initializer_list<juce::Component*> { &page->grRangeButton, &page->midBoostButton, &page->mf2kButton,
                                                             &page->mf7kButton, &page->hpfButton, &page->hpfFreqSlider,
                                                             &page->scFilterChart })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_EQ (page->scFilterLabel.findColour (juce::Label::textColourId).getAlpha(), 64);
    EXPECT_EQ (page->scPanelAlpha, 0.25f);
    EXPECT_TRUE (page->maskScPanel.isVisible());

    const auto shield = page->maskScPanel.getBounds();
    for (int y = shield.getY(); y < shield.getBottom(); y += 7)
        for (int x = shield.getX(); x < shield.getRight(); x += 7)
            ASSERT_EQ (page->getComponentAt (x, y), &page->maskScPanel) << x << ", " << y;

    setting (NA::scPanelActive, true);
    EXPECT_FALSE (page->maskScPanel.isVisible());
    EXPECT_TRUE (page->scFilterChart.isEnabled());
    EXPECT_EQ (page->scFilterLabel.findColour (juce::Label::textColourId).getAlpha(), 255);
    EXPECT_EQ (page->getComponentAt (400, 260), &page->scFilterChart.chart);
}

TEST_F (LimiterPage, SourceHintsAreTexts)
{
    GestureRecorder log (registry, {}, { NA::hintDescription });
    MouseDriver mouse (page->releaseHostButton);
    mouse.enter (mouse.centre());
    mouse.exit (mouse.centre());
    EXPECT_EQ (log.lines(), (Lines { "NA50 = sets the release time according to host bpm", "NA50 = " }));
}

TEST_F (LimiterPage, BuildingWritesNothing)
{
    GestureRecorder log (registry);
    page.reset();
    build();
    EXPECT_TRUE (log.lines().empty());
    EXPECT_EQ (page->releaseSlider.getValue(), (double) registry.getParamValue (P::release));
}

TEST (LimiterPageLayout, ShieldAndControlsAtScaleTwo)
{
    EditorRig rig (2.0f);
    auto& page = rig.make<VN2_LimiterContent> ({ 220.0f, 100.0f, 746.0f, 345.0f }, rig.registry, *rig.instance);

    EXPECT_EQ (page.scale, 2.0f);
    EXPECT_EQ (page.outputSlider.getBounds(), juce::Rectangle<int> (1200, 120, 200, 150));
    EXPECT_EQ (page.scFilterChart.getBounds(), juce::Rectangle<int> (620, 454, 440, 200));
    const auto shield = page.maskScPanel.getBounds();
    EXPECT_EQ (shield.getX(), 2) << "2.5 rounds to the even 2";
    EXPECT_EQ (shield.getRight(), 1100);
    EXPECT_EQ (shield.getY(), 366);
    EXPECT_EQ (shield.getBottom(), page.getHeight());
    EXPECT_EQ (page.scFilterLabel.getFont().getHeight(), 24.0f);
    EXPECT_EQ (page.scFilterChart.chart.scale, 2.0f);
}

// The connector lines in a picture at twice the pixel density, probed inside their strokes.
struct LimiterPagePicture : LimiterPage
{
    juce::Colour at (juce::Point<float> p)
    {
        return qf_test::render (*page, 2.0f).at (p);
    }

    const juce::Point<float> inputToLink { 30.25f, 115.0f }, linkToOutput { 230.0f, 58.25f }, outline { 130.0f, 200.25f };
    const juce::Point<float> to2k { 58.0f, 278.25f }, to7k { 58.0f, 313.25f }, hpfLine { 279.25f, 260.0f };
    const juce::Point<float> toMs { 588.0f, 162.25f }, toBpm { 588.0f, 179.25f }, toHost { 588.0f, 196.25f };
    const juce::Colour yellow { 0xffdec520 }, olive { 0xff8f833b };
};

TEST_F (LimiterPagePicture, LinkLinesFollowTheUnit)
{
    setting (NA::linkInOutParam, false);
    EXPECT_TRUE (colourNear (at (inputToLink), VN2_Colours::Main_color_dark));
    EXPECT_TRUE (colourNear (at (linkToOutput), VN2_Colours::Main_color_dark));

    const auto renders = page->connectorRenders;
    at (inputToLink);
    EXPECT_EQ (page->connectorRenders, renders) << "an unchanged state draws the cached layer";

    setting (NA::linkInOutParam, true); // from the unit's mirror
    EXPECT_TRUE (colourNear (at (inputToLink), VN2_Colours::Main_color));
    EXPECT_TRUE (colourNear (at (linkToOutput), VN2_Colours::Main_color));
    EXPECT_EQ (page->connectorRenders, renders + 1);
}

TEST_F (LimiterPagePicture, MidBoostLinesShowTheChosenFrequency)
{
    struct Row
    {
        float enable, freq;
        juce::Colour line2k, line7k;
    };
    for (auto row : { Row { 1.0f, 0.0f, yellow, olive }, Row { 1.0f, 1.0f, olive, yellow }, Row { 0.0f, 1.0f, olive, olive } })
    {
        SCOPED_TRACE (testing::Message() << "MID BOOST " << row.enable << ", P16 " << row.freq);
        set (P::mfEnable, row.enable);
        set (P::mfFreq, row.freq);
        const auto picture = qf_test::render (*page, 2.0f);
        EXPECT_TRUE (colourNear (picture.at (to2k), row.line2k));
        EXPECT_TRUE (colourNear (picture.at (to7k), row.line7k));
    }
}

TEST_F (LimiterPagePicture, InactiveSectionsAreDrawnAtAQuarter)
{
    set (P::hpfEnable, 1.0f);
    setting (NA::scPanelActive, true);
    setting (NA::releaseSource, 0);
    set (P::iRelease, 0.0f);
    auto picture = qf_test::render (*page, 2.0f);
    EXPECT_TRUE (colourNear (picture.at (hpfLine), VN2_Colours::Main_color));
    EXPECT_TRUE (colourNear (picture.at (toMs), VN2_Colours::Main_color));
    EXPECT_TRUE (colourNear (picture.at (toBpm), VN2_Colours::Main_color_dark));
    const auto outlineAlpha = picture.at (outline).getAlpha();
    EXPECT_NEAR (outlineAlpha, 0x4c, 3);

    setting (NA::scPanelActive, false);
    set (P::iRelease, 1.0f);
    picture = qf_test::render (*page, 2.0f);
    for (auto p : { hpfLine, to2k, toMs, toHost })
    {
        const auto alpha = picture.at (p).getAlpha();
        EXPECT_GT (alpha, 50) << p.toString();
        EXPECT_LT (alpha, 120) << p.toString();
    }
    EXPECT_EQ (picture.at (outline).getAlpha(), outlineAlpha) << "the outline keeps its own opacity";

    // A source outside the three draws none of their lines.
    setting (NA::releaseSource, 7);
    picture = qf_test::render (*page, 2.0f);
    for (auto p : { toMs, toBpm, toHost })
        EXPECT_LT (picture.at (p).getAlpha(), 50) << p.toString();
}
} // namespace
