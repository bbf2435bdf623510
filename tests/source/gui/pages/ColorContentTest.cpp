/*
 * Exercises the colour page VN2_ColorContent, built on a test engine rig. The tests cover which
 * channel's controls are shown for the M/S, link and selection settings, and what clicks and drags
 * write to the registry. They also cover value texts, typed entries, child order, layout, hover
 * hints and the spectrum feed. PageRig builds the page the way the editor does, then swaps in a
 * manual frame source and a test clock, so the test steps spectrum frames and the startup wait
 * itself. Most tests change parameters through the registry and read the page's public members
 * back straight away, with no message loop.
 */
#include <ColourFeedRig.h>
#include <GuiTestKit.h>

#include <gui/pages/VN2_ColorContent.h>

namespace
{
using namespace ParamData;

// The colour page as the editor builds it, on an engine the test steps, at scale 1 and shown.
struct PageRig : ColourEngineRig
{
    // Readiness is set before the page exists, so a test can check that a page built on a ready
    // processor starts its wait at once.
    explicit PageRig (bool readyBeforePage = false)
    {
        set (processorReadyToPlay, readyBeforePage);
        page = std::make_unique<VN2_ColorContent> (registry, engine);
        auto source = std::make_unique<ManualFrameSource>();
        // This raw pointer stays valid only while the page's feed owns the source.
        frames = source.get();
        page->feed.startup.setFrameSource (std::move (source));
        page->feed.startup.setClock (clock.function());
        page->setName ("COLOUR CONTENT");
        page->setVisible (true);
        page->setBounds (0, 0, 746, 345);
        engine.timerCallback();
    }

    // The page goes first, while the registry and engine it was built on still exist.
    ~PageRig() { page.reset(); }

    void setParam (int id, float value) { registry.setParamValue (nullptr, id, value); }

    // P 2, P 39 and NA 12 at once.
    void select (bool ms, bool link, int selected)
    {
        setParam (msMatrixEngage, ms ? 1.0f : 0.0f);
        setParam (colorLinkMS, link ? 1.0f : 0.0f);
        set (selectedColor, selected);
    }

    VN2_ColorContent& p() { return *page; }

    std::unique_ptr<VN2_ColorContent> page;
    ManualFrameSource* frames = nullptr;
};

// The three parameters of the first generator on channel 1, which the odd picture must listen to
// once linking shows channel 1.
const int channelOneColourIds[] = { firstColorDriveCh1, firstColorFreqCh1, firstColorMixCh1 };
} // namespace

TEST (ColorContent, ChannelSelection)
{
    struct Row
    {
        bool ms, link;
        int selected;
        int shown;
        bool linkEnabled, midSideEnabled, midLit;
    };

    // Channel 2 (index 1) is shown only with M/S on, link off and NA 12 at 1; any other selection,
    // including 0, 2 and -1, shows channel 1. Link needs M/S, the mid, side and focus buttons need
    // M/S without link, and mid is lit for every selection but 1.
    const Row rows[] = {
        { false, false, 1, 0, false, false, false }, { false, true, 1, 0, false, false, false },
        { true, true, 1, 0, true, false, false },    { true, false, 1, 1, true, true, false },
        { true, false, 0, 0, true, true, true },     { true, false, 2, 0, true, true, true },
        { true, false, -1, 0, true, true, true },    { false, false, 0, 0, false, false, true },
    };

    PageRig rig;
    auto& page = rig.p();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String ("ms ") + (row.ms ? "on" : "off") + ", link " + (row.link ? "on" : "off") + ", NA 12 " + juce::String (row.selected));
        rig.select (row.ms, row.link, row.selected);

        EXPECT_EQ (page.getShownChannel(), row.shown);
        EXPECT_EQ (page.linkButton.isEnabled(), row.linkEnabled);

        for (auto* b : { &page.midButton, &page.sideButton, &page.focusButton })
            EXPECT_EQ (b->isEnabled(), row.midSideEnabled);

        EXPECT_EQ (page.midButton.getToggleState(), row.midLit);
        EXPECT_EQ (page.sideButton.getToggleState(), ! row.midLit);

        for (int channel = 0; channel < 2; ++channel)
            for (auto* control : page.channels[(size_t) channel].all())
                EXPECT_EQ (control->isVisible(), channel == row.shown);

        // Each picture listens to the three parameters of its generator on the channel shown, and only to those.
        const auto& shown = VN2_ColorContent::channelIds[(size_t) row.shown];
        // With two channels, 1 - shown is always the other one.
        const auto& other = VN2_ColorContent::channelIds[(size_t) (1 - row.shown)];

        for (int id : { shown.firstDrive, shown.firstFreq, shown.firstMix })
            EXPECT_TRUE (rig.registry.isParamListener (&page.oddPicture, id)) << id;
        for (int id : { shown.secondDrive, shown.secondFreq, shown.secondMix })
            EXPECT_TRUE (rig.registry.isParamListener (&page.evenPicture, id)) << id;
        // The last id in each list belongs to the other generator on the same channel, so neither
        // picture also listens to the other's parameters.
        for (int id : { other.firstDrive, other.firstFreq, other.firstMix, shown.secondDrive })
            EXPECT_FALSE (rig.registry.isParamListener (&page.oddPicture, id)) << id;
        for (int id : { other.secondDrive, other.secondFreq, other.secondMix, shown.firstDrive })
            EXPECT_FALSE (rig.registry.isParamListener (&page.evenPicture, id)) << id;
    }
}

TEST (ColorContent, LinkingBringsBackChannelOneAtOnce)
{
    PageRig rig;
    auto& page = rig.p();
    // Channel 2 is shown, and each channel gets different values so the switch is visible.
    rig.select (true, false, 1);
    rig.setParam (firstColorDriveCh2, 20.0f);
    rig.setParam (firstColorFreqCh2, 17.0f);
    rig.setParam (firstColorDriveCh1, 80.0f);
    rig.setParam (firstColorFreqCh1, 8.0f);
    ASSERT_EQ (page.getShownChannel(), 1);
    // Drive is the registry percentage over 100, so 20 gives 0.2; frequency index 17 is 1000 Hz in
    // the page's list.
    EXPECT_FLOAT_EQ (page.oddPicture.drive, 0.2f);
    EXPECT_EQ (page.oddPicture.baseFrequency, 1000.0f);

    GestureRecorder recorder (rig.registry);
    // A click is one begin/set/end gesture on P39, and the page must already show channel 1 when
    // the click returns.
    MouseDriver (page.linkButton).click ({ 50.0f, 12.0f });

    EXPECT_EQ (recorder.linesOf (colorLinkMS), (std::vector<std::string> { "begin P39", "set P39 = 1", "end P39" }));
    EXPECT_EQ (page.getShownChannel(), 0);
    EXPECT_FALSE (page.midButton.isEnabled());
    EXPECT_TRUE (page.channels[0].firstDrive.isVisible());

    // Whatever the linker made of channel 1 by now, the pictures show it.
    EXPECT_FLOAT_EQ (page.oddPicture.drive, rig.registry.getParamValue (firstColorDriveCh1) / 100.0f);
    EXPECT_EQ (page.oddPicture.baseFrequency, VN2_ColourVisualisation::baseFrequencyForValue (firstColorFreqCh1, rig.registry.getParamValue (firstColorFreqCh1)));

    for (int id : channelOneColourIds)
        EXPECT_TRUE (rig.registry.isParamListener (&page.oddPicture, id));
}

TEST (ColorContent, ClicksWriteOnceAndNothingComesBack)
{
    PageRig rig;
    auto& page = rig.p();
    rig.select (true, false, 0);
    ASSERT_TRUE (page.midButton.getToggleState());

    // Only the NA 12 write is expected from the side button, as a plain value line with no gesture
    // around it.
    GestureRecorder recorder (rig.registry, { -1 }, { selectedColor });
    MouseDriver (page.sideButton).click ({ 35.0f, 12.0f });

    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "NA12 = 1" }));
    EXPECT_EQ (page.getShownChannel(), 1);
    EXPECT_TRUE (page.sideButton.getToggleState());
    EXPECT_FALSE (page.midButton.getToggleState());

    // EVEN while ODD is lit: one gesture on the mode of the channel shown, and the caption follows at once.
    rig.select (true, false, 0);
    rig.setParam (secondColorModeCh1, 1.0f);
    auto& ch1 = page.channels[0];
    // Mode 1 is the odd setting, so ODD is lit and the second enable reads ODD B.
    ASSERT_TRUE (ch1.oddMode.getToggleState());
    ASSERT_EQ (ch1.secondEnable.getName(), "ODD B");

    GestureRecorder modes (rig.registry, { -1 }, {});
    MouseDriver (ch1.evenMode).click ({ 35.0f, 12.0f });
    // EVEN writes 0 to P25 in a single gesture.
    EXPECT_EQ (modes.lines(), (std::vector<std::string> { "begin P25", "set P25 = 0", "end P25" }));
    EXPECT_EQ (ch1.secondEnable.getName(), "EVEN");
    // A running timer here would mean the caption waits before it repaints.
    EXPECT_FALSE (ch1.secondEnable.isTimerRunning()) << "the new caption is drawn at once";

    // Clicking the lit one again repeats its write.
    modes.clear();
    MouseDriver (ch1.evenMode).click ({ 35.0f, 12.0f });
    // The write repeats even though the value is already 0.
    EXPECT_EQ (modes.lines(), (std::vector<std::string> { "begin P25", "set P25 = 0", "end P25" }));

    // COLOR and the enables follow the common binding.
    modes.clear();
    MouseDriver (page.colorButton).click ({ 50.0f, 12.0f });
    MouseDriver (ch1.firstEnable).click ({ 40.0f, 12.0f });
    // COLOR toggles, so the expected value is read back after the click rather than assumed.
    const auto colour = rig.registry.getParamValue (colorEngage) > 0.5f ? "1" : "0";
    EXPECT_EQ (modes.linesOf (colorEngage), (std::vector<std::string> { "begin P3", std::string ("set P3 = ") + colour, "end P3" }));
    // Three lines make one begin/set/end gesture.
    EXPECT_EQ (modes.linesOf (firstColorEnableCh1).size(), 3u);
}

TEST (ColorContent, ModeShowsOnTheSecondEnable)
{
    PageRig rig;
    auto& page = rig.p();

    // Mode 0 is EVEN and mode 1 is ODD B on both channels, with exactly one mode button lit.
    for (const auto& [channel, id] : { std::pair { 0, (int) secondColorModeCh1 }, std::pair { 1, (int) secondColorModeCh2 } })
    {
        auto& c = page.channels[(size_t) channel];
        rig.setParam (id, 0.0f);
        EXPECT_EQ (c.secondEnable.getName(), "EVEN");
        EXPECT_TRUE (c.evenMode.getToggleState());
        EXPECT_FALSE (c.oddMode.getToggleState());

        rig.setParam (id, 1.0f);
        EXPECT_EQ (c.secondEnable.getName(), "ODD B");
        EXPECT_TRUE (c.oddMode.getToggleState());
        EXPECT_FALSE (c.evenMode.getToggleState());
    }

    // The even picture stays even whatever the mode says.
    EXPECT_EQ (page.evenPicture.type, VN2_ColourVisualisation::evenHarmonics);
}

TEST (ColorContent, EachSliderDragWritesItsOwnParameter)
{
    PageRig rig;
    auto& page = rig.p();

    for (int channel = 0; channel < 2; ++channel)
    {
        // With M/S on and link off, selecting the channel makes its sliders visible, so the drags
        // reach them.
        rig.select (true, false, channel);
        auto& c = page.channels[(size_t) channel];
        const auto& ids = VN2_ColorContent::channelIds[(size_t) channel];
        const std::pair<VN2_Slider_big*, int> sliders[] = { { &c.firstDrive, ids.firstDrive },   { &c.firstFreq, ids.firstFreq },
                                                            { &c.firstMix, ids.firstMix },       { &c.secondDrive, ids.secondDrive },
                                                            { &c.secondFreq, ids.secondFreq },   { &c.secondMix, ids.secondMix } };

        for (const auto& [slider, id] : sliders)
        {
            SCOPED_TRACE (id);
            // Starting at 10 leaves room for the upward drag to raise the value.
            rig.setParam (id, 10.0f);
            GestureRecorder recorder (rig.registry, { -1 }, {});
            MouseDriver mouse (*slider);
            const juce::Point<float> centre { 40.0f, 40.0f };
            mouse.press (centre);
            // Dragging up 40 pixels in two steps must leave the value above 10.
            mouse.drag (centre.translated (0.0f, -20.0f));
            mouse.drag (centre.translated (0.0f, -40.0f));
            mouse.release (centre.translated (0.0f, -40.0f));

            const auto lines = recorder.lines();
            ASSERT_GE (lines.size(), 3u);
            EXPECT_EQ (lines.front(), "begin P" + std::to_string (id));
            EXPECT_EQ (lines.back(), "end P" + std::to_string (id));
            // Every recorded line names this slider's id, so no other parameter was touched.
            EXPECT_EQ (recorder.linesOf (id).size(), lines.size()) << "only its own parameter";
            EXPECT_GT (rig.registry.getParamValue (id), 10.0f);
        }
    }
}

TEST (ColorContent, TextsAndTypedEntries)
{
    PageRig rig;
    auto& page = rig.p();
    auto& c = page.channels[0];

    // A registry DRIVE of 6 (the default between two steps) shows as the step below it.
    rig.setParam (firstColorDriveCh1, 6.0f);
    EXPECT_EQ (c.firstDrive.valueLabel.getText(), "5 %");
    // With the defaults, frequency index 8 reads 125 Hz and index 27 reads 10 kHz.
    EXPECT_EQ (c.firstFreq.valueLabel.getText(), "125 Hz");
    EXPECT_EQ (c.secondFreq.valueLabel.getText(), "10 kHz");

    rig.setParam (firstColorMixCh1, 100.0f);
    EXPECT_EQ (c.firstMix.valueLabel.getText(), "MAX");
    rig.setParam (firstColorMixCh1, 0.0f);
    EXPECT_EQ (c.firstMix.valueLabel.getText(), "MIN");
    rig.setParam (secondColorFreqCh1, 17.0f);
    // Index 17 shows one decimal: 1.0 kHz.
    EXPECT_EQ (c.secondFreq.valueLabel.getText(), "1.0 kHz");

    // Typed entries go through the page's forms, against the slider's current value.
    EXPECT_EQ (c.firstFreq.valueFromTextFunction ("1 kHz"), 17.0);
    EXPECT_EQ (c.firstFreq.valueFromTextFunction ("1k"), 8.0);
    // Typed drive snaps to steps of 5, so 37 gives 35; text that is not a number keeps the current
    // value, 5.
    EXPECT_EQ (c.firstDrive.valueFromTextFunction ("37"), 35.0);
    EXPECT_EQ (c.firstDrive.valueFromTextFunction ("max"), 100.0);
    EXPECT_EQ (c.firstDrive.valueFromTextFunction ("abc"), 5.0);

    // Reset values are the registry's defaults.
    EXPECT_EQ (c.firstDrive.getResetValue(), 6.0);
    EXPECT_EQ (c.secondMix.getResetValue(), 10.0);
    EXPECT_EQ (c.firstFreq.getResetValue(), 8.0);
    EXPECT_EQ (c.secondFreq.getResetValue(), 27.0);
    EXPECT_EQ (c.firstFreq.getMaximum(), 30.0);
}

TEST (ColorContent, ChildrenLayoutAndHints)
{
    PageRig rig;
    auto& page = rig.p();
    auto& c1 = page.channels[0];
    auto& c2 = page.channels[1];

    // The order the page adds its children in.
    const std::vector<juce::Component*> order {
        &c1.firstDrive, &c1.secondDrive, &c1.firstMix, &c1.secondMix, &c1.firstFreq, &c1.secondFreq,
        &c2.firstDrive, &c2.secondDrive, &c2.firstMix, &c2.secondMix, &c2.firstFreq, &c2.secondFreq,
        &page.linkButton, &page.midButton, &page.sideButton, &page.focusButton, &page.colorButton,
        &c1.firstEnable, &c1.oddMode, &c1.evenMode, &c1.secondEnable, &c2.firstEnable, &c2.oddMode, &c2.evenMode,
        &c2.secondEnable, &page.oddPicture, &page.evenPicture,
    };

    int previous = -1;
    // Strictly rising indices pin the whole order, which decides which sibling is drawn on top.
    for (auto* child : order)
    {
        const auto index = page.getIndexOfChildComponent (child);
        EXPECT_GT (index, previous) << child->getName();
        previous = index;
    }

    // Places are at scale 1 in the 746 x 345 page and mix controls of both channels; the odd
    // picture and its controls sit on the left and the even ones from about x 416.
    const std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> places {
        { &page.linkButton, { 20, 20, 100, 25 } },   { &page.midButton, { 130, 20, 70, 25 } },
        { &page.sideButton, { 206, 20, 70, 25 } },   { &page.colorButton, { 320, 20, 100, 25 } },
        { &page.focusButton, { 163, 50, 80, 25 } },  { &c2.oddMode, { 498, 70, 70, 25 } },
        { &c1.evenMode, { 574, 70, 70, 25 } },       { &c2.firstEnable, { 140, 100, 80, 25 } },
        { &c1.secondEnable, { 526, 100, 80, 25 } },  { &c2.firstDrive, { 40, 262, 80, 65 } },
        { &c1.firstFreq, { 140, 262, 80, 65 } },     { &c1.firstMix, { 240, 262, 80, 65 } },
        { &c2.secondDrive, { 426, 262, 80, 65 } },   { &c1.secondFreq, { 526, 262, 80, 65 } },
        { &c1.secondMix, { 626, 262, 80, 65 } },     { &page.oddPicture, { 30, 130, 300, 125 } },
        { &page.evenPicture, { 416, 130, 300, 125 } },
    };

    for (const auto& [component, bounds] : places)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();

    // Hover hints: automatable ids into NA 51, the channel selection and focus into NA 52.
    struct Hint
    {
        std::function<void (bool)> hover;
        int na, value;
    };

    const Hint hints[] = {
        { page.colorButton.onHoverFunc, automatableParamId, colorEngage },
        { page.linkButton.onHoverFunc, automatableParamId, colorLinkMS },
        { page.midButton.onHoverFunc, nonAutomatableParamId, selectedColor },
        { page.sideButton.onHoverFunc, nonAutomatableParamId, selectedColor },
        { page.focusButton.onHoverFunc, nonAutomatableParamId, colorFocus },
        { c1.firstEnable.onHoverFunc, automatableParamId, firstColorEnableCh1 },
        { c2.oddMode.onHoverFunc, automatableParamId, secondColorModeCh2 },
        { c1.evenMode.onHoverFunc, automatableParamId, secondColorModeCh1 },
        { c2.secondEnable.onHoverFunc, automatableParamId, secondColorEnableCh2 },
        { c2.firstMix.onHoverFunc, automatableParamId, firstColorMixCh2 },
        { c1.secondFreq.onHoverFunc, automatableParamId, secondColorFreqCh1 },
    };

    for (const auto& h : hints)
    {
        SCOPED_TRACE (h.value);
        ASSERT_TRUE (h.hover != nullptr);
        // Hovering in writes the control's id into the given slot; hovering out writes -1.
        h.hover (true);
        EXPECT_EQ ((int) rig.registry.getNonAutomatableParamValue (h.na), h.value);
        h.hover (false);
        EXPECT_EQ ((int) rig.registry.getNonAutomatableParamValue (h.na), -1);
    }
}

TEST (ColorContent, SpectrumThroughThePage)
{
    // Built while the processor is ready: the one-second wait starts at once.
    PageRig rig (true);
    auto& page = rig.p();
    // The one-second wait started at construction because the processor was ready, and stepTimer
    // then fires it.
    EXPECT_TRUE (page.feed.startup.isTimerRunning());
    stepTimer (page.feed.startup);
    ASSERT_TRUE (page.feed.isSpectrumReady());
    ASSERT_TRUE (page.feed.startup.isAttached());

    const auto frequency = rig.binFrequency (39);
    // A full-scale sine at bin 39's frequency is fed through the manual frame source.
    rig.playSine (600.0, frequency, 1.0f, *rig.frames);

    // The tallest column is the one with the smallest end y.
    size_t best = 0;
    for (size_t i = 0; i < page.oddPicture.columns.size(); ++i)
        if (page.oddPicture.columns[i].getEndY() < page.oddPicture.columns[best].getEndY())
            best = i;

    // Columns are spaced on a log scale from 40 Hz up to 48000 / 2.205 Hz across the 300-pixel
    // width.
    const auto expectedX = std::log (frequency / 40.0) / std::log (48000.0 / 2.205 / 40.0) * 300.0;
    EXPECT_NEAR (page.oddPicture.columns[best].getEndX(), expectedX, 2.0);
    // The even picture's column at that place ends at half of its 125-pixel height.
    EXPECT_NEAR (page.evenPicture.columns[best].getEndY(), 62.5f, 1.0f);

    // Another content view and back: the frames stop and resume at once.
    page.setVisible (false);
    // Hiding the page detaches the frame source and hides the pictures; showing it again
    // reattaches at once, without another wait.
    EXPECT_FALSE (page.feed.startup.isAttached());
    EXPECT_FALSE (page.oddPicture.isVisible());
    page.setVisible (true);
    EXPECT_TRUE (page.feed.startup.isAttached());
    EXPECT_TRUE (page.evenPicture.isVisible());
}

TEST (ColorContent, BuiltAsTheEditorBuildsIt)
{
    Varnel2PluginInstance instance;
    VN2_ColorContent page (instance.varnelParamsManager, instance);
    page.setName ("COLOUR CONTENT");
    page.setVisible (true);
    page.setBounds (220, 0, 746, 345);

    // With a real plugin instance the feed uses that instance's colour FFT processor, of size
    // 2048, and the odd picture has 153 columns.
    EXPECT_EQ (&page.feed.builder.getEngine(), &instance.colourFftProcessor);
    EXPECT_EQ (page.oddPicture.getBounds(), juce::Rectangle<int> (30, 130, 300, 125));
    EXPECT_EQ (page.oddPicture.columns.size(), 153u);
    EXPECT_EQ (instance.colourFftProcessor.getFftSize(), 2048);
    // Rendering must produce an image, so painting works without any test frames.
    EXPECT_FALSE (qf_test::render (page).image.isNull());
}
