/*
 * Tests how a plugin instance reacts to setting and control changes: the meter feed mode, the
 * values it hands to the audio callback, which spectrum engines and the oscilloscope view are on,
 * and the meters window's size, place and lifetime. The InstanceReactions fixture holds one
 * instance with a recording oscilloscope view, writes settings and controls through its params
 * manager and opens or closes an editor. InstanceEngineSwitching runs table rows: each sets a
 * Situation, forces both engines to a known state, fires one trigger and compares the result with
 * the row's Expect values. The meters window is checked through the desktop's components and
 * through the static bounds function.
 */
#include <gtest/gtest.h>
#include "MessagePump.h"
#include "TolerantXErrors.h"

#include "InstanceRig.h"

#include <gui/meterswindow/VN2_MetersWindow.h>

using namespace ParamData;

// The meters window opens on a bare X server in these tests (and the editor, in the lifecycle tests).
[[maybe_unused]] static auto* const xErrors = ::testing::AddGlobalTestEnvironment (new TolerantXErrors);

namespace
{
// The clipper page's oscilloscope view, as far as the instance sees it.
struct RecordingOscView : QF_OSC_Processor::View
{
    // Each setVisualOn call is kept in order, so a test can check both that the view was switched
    // and how often.
    std::vector<bool> calls;
    void setVisualOn (bool shouldBeOn) override { calls.push_back (shouldBeOn); }
};

// Scans every top-level desktop component, not the instance's pointer, so a window the instance
// dropped but never removed from the desktop would still be counted.
std::vector<VN2_MetersWindow*> metersWindowsOnDesktop()
{
    std::vector<VN2_MetersWindow*> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<VN2_MetersWindow*> (desktop.getComponent (i)))
            windows.push_back (window);
    return windows;
}

// Each test gets a fresh instance; settings written here persist only for that test.
class InstanceReactions : public ::testing::Test
{
protected:
    // Hooked before any setting is written so that every reaction reaching the view is recorded.
    InstanceReactions() { instance.oscProcessor.view = &oscView; }

    ~InstanceReactions() override
    {
        // The editor and the meters window close before the view is unhooked, because closing the
        // editor switches the view off and that call must still reach the recorder.
        closeEditor();
        setSetting (windowMeterOpened, false);
        instance.oscProcessor.view = nullptr;
    }

    // Settings are non-automatable values; controls are automatable parameters written as 1.0 for
    // on and 0.0 for off.
    void setSetting (int id, const juce::var& value) { registry.setNonAutomatableParamValue (nullptr, id, value); }
    void setControl (int id, bool on) { registry.setParamValue (nullptr, id, on ? 1.0f : 0.0f); }

    void openEditor()
    {
        // Any existing editor is closed first, so each call builds a new editor and runs its
        // creation path.
        closeEditor();
        editor.reset (instance.createEditorIfNeeded());
    }

    // Qualified with :: because this member hides the rig's free function of the same name.
    void closeEditor() { ::closeEditor (instance, editor); }

    // Null when no window is open.
    VN2_MetersWindow* metersWindow() const { return dynamic_cast<VN2_MetersWindow*> (instance.metersWindow.getComponent()); }

    // Declared before the instance so it is destroyed after it, since members are destroyed in
    // reverse order.
    RecordingOscView oscView;
    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace

//==============================================================================
TEST_F (InstanceReactions, MeterFeedModeFollowsThePageAndItsSource)
{
    struct Case
    {
        // Page type, VU source, HD source and the feed mode expected after all three are written.
        int type, vu, hd, mode;
    };

    // Rows run in order on shared state. Unknown pages keep the mode from the row before: after
    // V-SCOPE's 4, pages 9, -1 and 1000 stay at 4; after a K-METER row giving 3, page 9 stays at
    // 3.
    const Case table[] = {
        { 0, 2, 2, 1 },                                                       // LIMITER: the unit's meters
        { 1, 0, 0, 5 },                                                       // LUFS
        { 2, 2, 0, 2 }, { 3, 2, 0, 2 }, { 4, 2, 0, 2 }, { 5, 2, 0, 2 },       // needle pages, software
        { 2, 0, 2, 1 }, { 3, 1, 2, 1 }, { 4, 0, 2, 1 }, { 5, 1, 2, 1 },       // needle pages, unit
        { 6, 0, 2, 3 }, { 6, 2, 1, 1 }, { 6, 2, 0, 1 },                       // K-METER
        { 7, 0, 2, 6 }, { 7, 2, 1, 1 },                                       // RTA
        { 8, 0, 0, 4 },                                                       // V-SCOPE
        { 9, 2, 2, 4 }, { -1, 2, 2, 4 }, { 1000, 2, 2, 4 }, { 6, 0, 2, 3 },   // unknown pages leave it
        { 9, 2, 2, 3 },
    };

    // A linked unit: without one a needle page falls back to the software source.
    setSetting (isConnected, true);
    // The window must be open for any row to matter; closed, every page gives 0, as the end of the
    // test shows.
    setSetting (windowMeterOpened, true);

    for (const auto& c : table)
    {
        SCOPED_TRACE ("page " + std::to_string (c.type) + ", sources " + std::to_string (c.vu) + "/" + std::to_string (c.hd));
        // The page is written last, so each expected mode is the value after the page write, with
        // both sources already in place.
        setSetting (windowMeterSourceVu, c.vu);
        setSetting (windowMeterSourceHd, c.hd);
        setSetting (windowMeterType, c.type);
        EXPECT_EQ (instance.meterFeedMode.load(), c.mode);
    }

    // Closed, nothing is fed whatever the page.
    setSetting (windowMeterOpened, false);
    // Closing drops the mode to 0 at once; the writes below, made while closed, do not bring it
    // back.
    EXPECT_EQ (instance.meterFeedMode.load(), 0);
    setSetting (windowMeterType, 1);
    setSetting (windowMeterSourceVu, 2);
    EXPECT_EQ (instance.meterFeedMode.load(), 0);
}

TEST_F (InstanceReactions, TheKMeterPageFeedsFromSoftwareOnlyWhileOpenAndSoChosen)
{
    // With the window still closed these writes leave the mode at 0.
    setSetting (windowMeterType, 6);
    setSetting (windowMeterSourceHd, 2);
    EXPECT_EQ (instance.meterFeedMode.load(), 0) << "window closed";

    setSetting (windowMeterOpened, true);
    EXPECT_EQ (instance.meterFeedMode.load(), 3);
    setSetting (windowMeterSourceHd, 1);
    // HD source 1 moves the K-METER page to mode 1, the same value the table gives for {6, 2, 1}.
    EXPECT_EQ (instance.meterFeedMode.load(), 1);
    setSetting (windowMeterSourceHd, 2);
    EXPECT_EQ (instance.meterFeedMode.load(), 3);

    setSetting (windowMeterOpened, false);
    EXPECT_EQ (instance.meterFeedMode.load(), 0);
    // Reopening restores 3 from the stored page and source, which closing left untouched, as the
    // two checks below confirm.
    setSetting (windowMeterOpened, true);
    EXPECT_EQ (instance.meterFeedMode.load(), 3);
    EXPECT_EQ ((int) registry.getNonAutomatableParamValue (windowMeterType), 6);
    EXPECT_EQ ((int) registry.getNonAutomatableParamValue (windowMeterSourceHd), 2);
}

TEST_F (InstanceReactions, ReleaseSourceAndLoudnessSettingsReachTheAudioCallback)
{
    // Only source 2 sets the flag. Returning to 2 after 0 and 1 shows that it switches back on.
    for (const auto& [source, follows] : { std::pair (2, true), std::pair (0, false), std::pair (1, false), std::pair (2, true), std::pair (3, false) })
    {
        setSetting (releaseSource, source);
        EXPECT_EQ (instance.releaseFollowsHostTempo.load(), follows) << "source " << source;
    }

    for (int state : { 1, 2, 0, 1 })
    {
        // The play state is mirrored as written, including the step back to 0.
        setSetting (windowMeterLufsPlay, state);
        EXPECT_EQ (instance.lufsPlayState.load(), state);
    }

    setSetting (windowMeterLufsAutoPlay, false);
    EXPECT_FALSE (instance.lufsAutoPlay.load());
    setSetting (windowMeterLufsAutoPlay, true);
    EXPECT_TRUE (instance.lufsAutoPlay.load());
}

TEST (InstanceReactionsAtStart, TheInitialValuesSwitchOnlyTheSideChainEngineOn)
{
    // A fresh instance with no editor and no settings written by the test.
    Varnel2PluginInstance instance;

    // Limiter view with ENGAGE on: the rows of P 1 ask for the side-chain engine, with no editor yet.
    EXPECT_FALSE (instance.colourFftProcessor.isActive());
    EXPECT_TRUE (instance.sideChainFftProcessor.isActive());
    EXPECT_EQ (instance.meterFeedMode.load(), 0);
    EXPECT_FALSE (instance.releaseFollowsHostTempo.load());
    EXPECT_TRUE (instance.lufsAutoPlay.load());
    EXPECT_EQ (instance.lufsPlayState.load(), 0);
    EXPECT_EQ (instance.metersWindow.getComponent(), nullptr);
}

//==============================================================================
namespace
{
// unchanged means the engine keeps whatever state was forced before the trigger.
enum class Expect
{
    off,
    on,
    unchanged
};

struct Situation
{
    // Fields follow the column order named above the first table: view, engage, color, clipper,
    // panel, editor.
    int view;
    bool engage, color, clipper, sidePanel, editorOpen;
};

// Declared ahead because the fixture needs the parameter type, while SwitchCase's trigger needs
// the fixture type.
struct SwitchCase;
} // namespace

// The using-declarations make the protected helpers public, so the free trigger functions can call
// them through a reference.
class InstanceEngineSwitching : public InstanceReactions,
                                public ::testing::WithParamInterface<SwitchCase>
{
public:
    using InstanceReactions::openEditor;
    using InstanceReactions::setControl;
    using InstanceReactions::setSetting;
    using InstanceReactions::closeEditor;
};

namespace
{
struct SwitchCase
{
    const char* name;
    Situation before;
    std::function<void (InstanceEngineSwitching&)> trigger;
    Expect colour, sideChain, oscView;
};

// Lets gtest print a row by its name in failure messages instead of its raw bytes.
std::ostream& operator<< (std::ostream& out, const SwitchCase& c) { return out << c.name; }
} // namespace

TEST_P (InstanceEngineSwitching, SwitchesOnlyTheVisibleAnalyser)
{
    const auto& c = GetParam();

    // "Unchanged" shows only against a state the reaction would have changed: each row runs from both.
    for (bool previous : { false, true })
    {
        SCOPED_TRACE (previous ? "engines on before" : "engines off before");
        // The situation's own writes may switch engines, which is why both engines are forced
        // again below.
        setSetting (contentView, c.before.view);
        setControl (engage, c.before.engage);
        setControl (colorEngage, c.before.color);
        setControl (clipperEngage, c.before.clipper);
        setSetting (scPanelActive, c.before.sidePanel);
        if (c.before.editorOpen)
            openEditor();
        else
            closeEditor();

        // Forcing both engines after the setup makes "previous" the known state; clearing the
        // calls leaves only what the trigger causes.
        instance.colourFftProcessor.setActive (previous);
        instance.sideChainFftProcessor.setActive (previous);
        oscView.calls.clear();

        c.trigger (*this);

        // Example: for the row "opened in the colour view", the side-chain engine expects same, so
        // it must stay off on the first pass and on on the second.
        const auto check = [previous] (Expect expected, bool actual, const char* what)
        {
            const auto wanted = expected == Expect::unchanged ? previous : expected == Expect::on;
            EXPECT_EQ (actual, wanted) << what;
        };
        check (c.colour, instance.colourFftProcessor.isActive(), "colour engine");
        check (c.sideChain, instance.sideChainFftProcessor.isActive(), "side-chain engine");

        // A new editor stores its page while it is built, before it counts as open: the view may be switched
        // off on the way, and where it ends is what counts.
        const auto opensEditor = juce::String (c.name).startsWith ("created");
        // unchanged means no call at all. Rows that create an editor only need the last call to
        // match. Every other row needs exactly one call with the expected value.
        if (c.oscView == Expect::unchanged)
            EXPECT_TRUE (oscView.calls.empty()) << "oscilloscope view";
        else if (opensEditor)
            EXPECT_TRUE (! oscView.calls.empty() && oscView.calls.back() == (c.oscView == Expect::on)) << "oscilloscope view";
        else
            EXPECT_EQ (oscView.calls, std::vector<bool> { c.oscView == Expect::on }) << "oscilloscope view";
    }
}

namespace
{
// Short names keep the tables below to one line per row.
constexpr auto on = Expect::on, off = Expect::off, same = Expect::unchanged;

// Each factory captures its value and returns a trigger that writes one setting or control.
std::function<void (InstanceEngineSwitching&)> viewBecomes (int view)
{
    return [view] (InstanceEngineSwitching& t) { t.setSetting (contentView, view); };
}

std::function<void (InstanceEngineSwitching&)> panelBecomes (bool active)
{
    return [active] (InstanceEngineSwitching& t) { t.setSetting (scPanelActive, active); };
}

std::function<void (InstanceEngineSwitching&)> controlBecomes (int id, bool value)
{
    return [id, value] (InstanceEngineSwitching& t) { t.setControl (id, value); };
}

// Stored as lambdas; they convert to the std::function trigger when placed in a row.
const auto editorOpens = [] (InstanceEngineSwitching& t) { t.openEditor(); };
const auto editorCloses = [] (InstanceEngineSwitching& t) { t.closeEditor(); };
} // namespace

//                                                            view engage color clipper panel editor
INSTANTIATE_TEST_SUITE_P (ContentView, InstanceEngineSwitching, ::testing::Values (
    SwitchCase { "colour view, all on", { 1, true, true, true, true, true }, viewBecomes (0), on, off, off },
    SwitchCase { "colour view, no editor", { 1, true, true, true, true, false }, viewBecomes (0), off, off, off },
    SwitchCase { "colour view, colour off", { 1, true, false, true, true, true }, viewBecomes (0), off, off, off },
    SwitchCase { "colour view, not engaged", { 1, false, true, true, true, true }, viewBecomes (0), off, off, off },
    SwitchCase { "limiter view, all on", { 0, true, true, true, true, true }, viewBecomes (1), off, on, off },
    SwitchCase { "limiter view, panel closed", { 0, true, true, true, false, true }, viewBecomes (1), off, off, off },
    SwitchCase { "limiter view, no editor", { 0, true, true, true, true, false }, viewBecomes (1), off, off, off },
    SwitchCase { "clipper view, all on", { 0, true, true, true, true, true }, viewBecomes (2), off, off, on },
    SwitchCase { "clipper view, clipper off", { 0, true, true, false, true, true }, viewBecomes (2), off, off, off },
    SwitchCase { "clipper view, no editor", { 0, true, true, true, true, false }, viewBecomes (2), off, off, off },
    SwitchCase { "unknown view", { 0, true, true, true, true, true }, viewBecomes (3), off, off, off },
    SwitchCase { "negative view", { 0, true, true, true, true, true }, viewBecomes (-1), off, off, off }));

// The panel only moves the side-chain engine, and only in the limiter view: opening it there turns
// the engine on even when not engaged, while in the colour view nothing changes.
INSTANTIATE_TEST_SUITE_P (SideChainPanel, InstanceEngineSwitching, ::testing::Values (
    SwitchCase { "opened, not engaged", { 1, false, true, true, false, true }, panelBecomes (true), same, on, same },
    SwitchCase { "closed", { 1, true, true, true, true, true }, panelBecomes (false), same, off, same },
    SwitchCase { "opened, no editor", { 1, true, true, true, false, false }, panelBecomes (true), same, off, same },
    SwitchCase { "opened in the colour view", { 0, true, true, true, false, true }, panelBecomes (true), same, same, same }));

// Engaging switches on the current view's engine even with no editor; disengaging switches
// everything off.
INSTANTIATE_TEST_SUITE_P (Engage, InstanceEngineSwitching, ::testing::Values (
    SwitchCase { "on, colour view", { 0, false, true, true, false, false }, controlBecomes (engage, true), on, off, off },
    SwitchCase { "on, colour view, colour off", { 0, false, false, true, false, false }, controlBecomes (engage, true), off, off, off },
    SwitchCase { "on, limiter view, panel closed", { 1, false, true, true, false, false }, controlBecomes (engage, true), off, on, off },
    SwitchCase { "on, clipper view", { 2, false, true, true, true, true }, controlBecomes (engage, true), off, off, on },
    SwitchCase { "on, clipper view, clipper off", { 2, false, true, false, true, true }, controlBecomes (engage, true), off, off, off },
    // The editor opens a stored view it does not know on the limiter's page, which it stores.
    SwitchCase { "on, unknown view stored before the editor opened", { 5, false, true, true, true, true }, controlBecomes (engage, true), off, on, off },
    SwitchCase { "off, limiter view", { 1, true, true, true, true, true }, controlBecomes (engage, false), off, off, off },
    SwitchCase { "off, clipper view", { 2, true, true, true, true, true }, controlBecomes (engage, false), off, off, off }));

// Each switch moves only its own engine or view, and only while its view is shown and the plugin
// is engaged; with engage off, switching on gives off.
INSTANTIATE_TEST_SUITE_P (ColourAndClipper, InstanceEngineSwitching, ::testing::Values (
    SwitchCase { "colour on, colour view", { 0, true, false, false, true, false }, controlBecomes (colorEngage, true), on, same, same },
    SwitchCase { "colour on, not engaged", { 0, false, false, false, true, true }, controlBecomes (colorEngage, true), off, same, same },
    SwitchCase { "colour off, colour view", { 0, true, true, false, true, true }, controlBecomes (colorEngage, false), off, same, same },
    SwitchCase { "colour on, limiter view", { 1, true, false, true, true, true }, controlBecomes (colorEngage, true), same, same, same },
    SwitchCase { "clipper on, clipper view", { 2, true, true, false, true, false }, controlBecomes (clipperEngage, true), same, same, on },
    SwitchCase { "clipper on, not engaged", { 2, false, true, false, true, true }, controlBecomes (clipperEngage, true), same, same, off },
    SwitchCase { "clipper off, clipper view", { 2, true, true, true, true, true }, controlBecomes (clipperEngage, false), same, same, off },
    SwitchCase { "clipper on, colour view", { 0, true, true, false, true, true }, controlBecomes (clipperEngage, true), same, same, same }));

// A new editor applies its stored view, with unknown view 4 treated as the limiter's; closing the
// editor switches everything off.
INSTANTIATE_TEST_SUITE_P (Editor, InstanceEngineSwitching, ::testing::Values (
    SwitchCase { "created, colour view", { 0, true, true, true, false, false }, editorOpens, on, off, off },
    SwitchCase { "created, colour view, colour off", { 0, true, false, true, true, false }, editorOpens, off, off, off },
    SwitchCase { "created, limiter view, panel closed", { 1, true, true, true, false, false }, editorOpens, off, on, off },
    SwitchCase { "created, limiter view, not engaged", { 1, false, true, true, true, false }, editorOpens, off, off, off },
    SwitchCase { "created, clipper view", { 2, true, true, true, true, false }, editorOpens, off, off, on },
    SwitchCase { "created, clipper view, clipper off", { 2, true, true, false, true, false }, editorOpens, off, off, off },
    SwitchCase { "created, unknown view: the limiter's", { 4, true, true, true, true, false }, editorOpens, off, on, off },
    SwitchCase { "destroyed, limiter view", { 1, true, true, true, true, true }, editorCloses, off, off, off },
    SwitchCase { "destroyed, colour view", { 0, true, true, true, true, true }, editorCloses, off, off, off }));

TEST_F (InstanceReactions, EngagingAfterChoosingTheColourViewWithTheEditorClosedSwitchesTheColourEngineOn)
{
    // Disengaged first, so the engage write below is a real change.
    setControl (engage, false);
    setControl (colorEngage, true);
    setSetting (contentView, 0);
    setControl (engage, true);
    // With no editor, choosing the view again does not switch the engine on.
    setSetting (contentView, 0);
    EXPECT_FALSE (instance.colourFftProcessor.isActive()) << "no editor";
    // A second write of the same engage value still runs the engage reaction and switches the
    // colour engine on.
    setControl (engage, true);
    EXPECT_TRUE (instance.colourFftProcessor.isActive());
}

TEST_F (InstanceReactions, TheSideChainEngineFollowsPanelAndEngageInTheLimiterView)
{
    // With the editor open in the limiter view, the latest panel or engage change decides the
    // engine's state.
    openEditor();
    setSetting (contentView, 1);
    setSetting (scPanelActive, false);
    setControl (engage, false);
    EXPECT_FALSE (instance.sideChainFftProcessor.isActive());

    // Opening the panel switches the engine on even while not engaged, and disengaging then
    // switches it off with the panel still open.
    setSetting (scPanelActive, true);
    EXPECT_TRUE (instance.sideChainFftProcessor.isActive()) << "panel opened while not engaged";
    setControl (engage, true);
    EXPECT_TRUE (instance.sideChainFftProcessor.isActive());
    setControl (engage, false);
    EXPECT_FALSE (instance.sideChainFftProcessor.isActive());

    setSetting (scPanelActive, false);
    setControl (engage, true);
    EXPECT_TRUE (instance.sideChainFftProcessor.isActive()) << "engaged with the panel closed";
}

//==============================================================================
namespace
{
juce::Rectangle<int> primaryArea()
{
    // userArea is the display's area without the space the system reserves, as centring is judged
    // against it.
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
}
} // namespace

TEST_F (InstanceReactions, TheMetersWindowTakesItsSizeAndPlaceFromTheSettings)
{
    // Centring is checked against a real display, so the run needs a display server.
    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr) << "needs a display (xvfb-run)";
    // The largest int marks a coordinate as not stored; a row with either coordinate missing is
    // centred.
    constexpr int none = 0x7fffffff;
    const auto screen = primaryArea();

    struct Case
    {
        const char* name;
        double scale;
        int x, y;
        int width, height;
        bool centred;
    };

    // The size is 800 by 480 times the scale, rounded and kept within 400..1600 by 240..960:
    // 0.6663 gives 533.04 and 319.8, so 533 by 320. A stored place is kept if part of the window
    // is on a display, such as one only 100 pixels in from the right edge.
    const Case table[] = {
        { "scale 1.25", 1.25, none, none, 1000, 600, true },
        { "only x stored", 1.0, 100, none, 800, 480, true },
        { "only y stored", 1.0, none, 100, 800, 480, true },
        { "stored place", 1.0, screen.getX() + 100, screen.getY() + 150, 800, 480, false },
        { "partly on the screen", 1.0, screen.getRight() - 100, screen.getY() + 10, 800, 480, false },
        { "far off every display", 1.0, 50000, 50000, 800, 480, true },
        { "far off, negative", 1.0, -50000, -3000, 800, 480, true },
        { "scale 5", 5.0, none, none, 1600, 960, true },
        { "scale 0.1", 0.1, none, none, 400, 240, true },
        { "scale 0.5", 0.5, none, none, 400, 240, true },
        { "scale 2", 2.0, none, none, 1600, 960, true },
        { "scale 0.6663", 0.6663, none, none, 533, 320, true },
    };

    for (const auto& c : table)
    {
        SCOPED_TRACE (c.name);
        setSetting (windowMeterSizeScale, c.scale);
        setSetting (windowMeterScreenPositionX, c.x);
        setSetting (windowMeterScreenPositionY, c.y);
        // Opening last builds the window from this row's values; the close at the end of the row
        // makes the next row build a new one.
        setSetting (windowMeterOpened, true);

        auto* window = metersWindow();
        ASSERT_NE (window, nullptr);
        const auto bounds = window->getBounds();
        EXPECT_EQ (bounds.getWidth(), c.width);
        EXPECT_EQ (bounds.getHeight(), c.height);

        // A tolerance of one pixel allows for rounding when the centre falls on a half pixel.
        if (c.centred)
            EXPECT_LE (bounds.getCentre().getDistanceFrom (screen.getCentre()), 1) << bounds.toString();
        else
            EXPECT_EQ (bounds.getPosition(), juce::Point<int> (c.x, c.y));

        // The limits stay the same for every scale.
        EXPECT_EQ (window->borderConstrainer.getMinimumWidth(), 400);
        EXPECT_EQ (window->borderConstrainer.getMinimumHeight(), 240);
        EXPECT_EQ (window->borderConstrainer.getMaximumWidth(), 1600);
        EXPECT_EQ (window->borderConstrainer.getMaximumHeight(), 960);
        EXPECT_TRUE (window->isVisible());
        EXPECT_TRUE (window->isAlwaysOnTop());

        // Closing destroys the window at once, so the instance's pointer is already null.
        setSetting (windowMeterOpened, false);
        EXPECT_EQ (instance.metersWindow.getComponent(), nullptr);
    }
}

TEST (InstanceMetersWindow, BoundsFromStoredValuesAndTheDisplays)
{
    using Rect = juce::Rectangle<int>;
    constexpr int none = 0x7fffffff;
    // Two displays side by side: the second starts at x = 1920 and is 1280 wide.
    const juce::Array<Rect> twoDisplays { Rect (0, 0, 1920, 1080), Rect (1920, 0, 1280, 1024) };
    const Rect editor (100, 100, 985, 545);
    // An empty display list falls back to the two displays, so the no-display case below calls the
    // function directly.
    const auto bounds = [&] (juce::var scale, juce::var x, juce::var y, const juce::Array<Rect>& displays = {})
    {
        return Varnel2PluginInstance::metersWindowBounds (scale, x, y, displays.isEmpty() ? twoDisplays : displays, editor);
    };
    const auto centredOnEditor = [&] (int w, int h) { return Rect (w, h).withCentre (editor.getCentre()); };

    EXPECT_EQ (bounds (1.25, none, none), centredOnEditor (1000, 600));
    // 2000 lies on the second display and is kept; 5000 is right of both and is centred on the
    // editor instead.
    EXPECT_EQ (bounds (1.0, 2000, 50), Rect (2000, 50, 800, 480)) << "on the second display";
    EXPECT_EQ (bounds (1.0, 5000, 50), centredOnEditor (800, 480)) << "right of both displays";
    EXPECT_EQ (bounds (1.0, 100, none), centredOnEditor (800, 480));
    EXPECT_EQ (bounds (1.0, none, 100), centredOnEditor (800, 480));
    // The scale is clamped to the largest size while the stored place is kept.
    EXPECT_EQ (bounds (3.0, 10, 10), Rect (10, 10, 1600, 960));
    EXPECT_EQ (bounds (0.25, 10, 10), Rect (10, 10, 400, 240));

    // Values no writer stores still give a window within the limits.
    for (const auto& odd : { juce::var (std::numeric_limits<double>::quiet_NaN()), juce::var (std::numeric_limits<double>::infinity()),
                             juce::var ("big"), juce::var() })
    {
        // NaN, infinity, a string and a void var each still give a size within the limits.
        const auto r = bounds (odd, 10, 10);
        EXPECT_TRUE (r.getWidth() >= 400 && r.getWidth() <= 1600 && r.getHeight() >= 240 && r.getHeight() <= 960) << r.toString();
    }

    // Without an area to centre on, the first display's; without any display, no window at all.
    EXPECT_EQ (Varnel2PluginInstance::metersWindowBounds (1.0, none, none, twoDisplays, {}), Rect (800, 480).withCentre ({ 960, 540 }));
    // Without any display the result is an empty rectangle.
    EXPECT_TRUE (Varnel2PluginInstance::metersWindowBounds (1.0, 10, 10, {}, editor).isEmpty());
}

TEST_F (InstanceReactions, TheMetersWindowIsCentredOnAShowingEditor)
{
    openEditor();
    // Moved 40 by 30 into the primary area and put on the desktop, so the editor counts as
    // showing.
    editor->setTopLeftPosition (primaryArea().getPosition() + juce::Point<int> (40, 30));
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (editor->isShowing());

    setSetting (windowMeterOpened, true);
    ASSERT_NE (metersWindow(), nullptr);
    // The window is centred on the editor's screen bounds, not on the display.
    EXPECT_LE (metersWindow()->getBounds().getCentre().getDistanceFrom (editor->getScreenBounds().getCentre()), 1);
}

TEST_F (InstanceReactions, OneMetersWindowAtMostAndClosingTheSettingClosesIt)
{
    const auto before = metersWindowsOnDesktop().size();

    setSetting (windowMeterOpened, true);
    auto* first = metersWindow();
    ASSERT_NE (first, nullptr);
    // A second open while the window is open reuses it.
    setSetting (windowMeterOpened, true);
    EXPECT_EQ (metersWindow(), first);
    EXPECT_EQ (metersWindowsOnDesktop().size(), before + 1);

    setSetting (windowMeterOpened, false);
    EXPECT_EQ (instance.metersWindow.getComponent(), nullptr);
    EXPECT_EQ (metersWindowsOnDesktop().size(), before);
    // The count is checked again after delivering messages, so no pending message brings a window
    // back.
    pumpMessages();
    EXPECT_EQ (metersWindowsOnDesktop().size(), before);
    EXPECT_EQ (instance.meterFeedMode.load(), 0);
}

TEST (InstanceMetersWindow, AnOpenWindowGoesWithTheInstance)
{
    const auto before = metersWindowsOnDesktop().size();
    {
        Varnel2PluginInstance instance;
        instance.varnelParamsManager.setNonAutomatableParamValue (nullptr, windowMeterOpened, true);
        ASSERT_EQ (metersWindowsOnDesktop().size(), before + 1);
    }
    // The instance's destruction takes its window off the desktop.
    pumpMessages();
    EXPECT_EQ (metersWindowsOnDesktop().size(), before);
}
