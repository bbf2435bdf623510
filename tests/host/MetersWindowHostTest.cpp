#include "HostScreen.h"
#include "HostWindowFixture.h"
#include "XWindowFinder.h"
#include "support/XWindowLog.h"

#include <gui/editor/EditorFrameLayout.h>
#include <qf_gui/include_qf_gui.h>

namespace
{
using namespace host_screen;

constexpr const char* windowTitle = "Varnel 2 - Meters Window";

// A host's audio thread playing a 1 kHz sine at -6 dBFS, or silence, in real time.
class SineHostThread
{
public:
    SineHostThread (juce::AudioPluginInstance& p, int size) : plugin (p), blockSize (size), thread ([this] { run(); }) {}
    ~SineHostThread() { stop(); }

    void stop()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<bool> silent { false };
    std::atomic<int> blocks { 0 };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::int64 position = 0;
        while (! stopping.load())
        {
            const auto gain = silent.load() ? 0.0f : 0.5f;
            for (int i = 0; i < blockSize; ++i, ++position)
            {
                const auto v = gain * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) position / 48000.0);
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v);
            }
            plugin.processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::microseconds (blockSize * 1000000 / 48000));
        }
    }

    juce::AudioPluginInstance& plugin;
    const int blockSize;
    std::atomic<bool> stopping { false };
    std::thread thread;
};
} // namespace

// The built bundle with its editor and meters window on the X server, a sine on a host thread, a user at the
// pointer and keys.
class MetersWindowHostTest : public HostWindowFixture
{
protected:
    void SetUp() override
    {
        createPlugin();
        if (plugin != nullptr)
            audio = std::make_unique<SineHostThread> (*plugin, 512);
    }

    void TearDown() override
    {
        closeEditor();
        if (audio != nullptr)
            audio->stop();
        if (plugin != nullptr)
            plugin->releaseResources();
        plugin.reset();
        pumpMessages (4);
    }

    // A project reload: the instance goes with its audio, and a fresh one takes its place.
    void replacePlugin()
    {
        audio.reset();
        plugin->releaseResources();
        plugin.reset();
        createPlugin();
        if (plugin != nullptr)
            audio = std::make_unique<SineHostThread> (*plugin, 512);
    }

    void openEditorAtDesignSize()
    {
        openEditor();
        ASSERT_TRUE (pumpUntil ([&] { return editor->getWidth() == 985; }, hangGuardMs))
            << "editor width " << editor->getWidth();
    }

    // The menu bar's meters-window toggle, left of the analyser toggle.
    juce::Point<int> metersToggleOnScreen() const
    {
        const auto bar = EditorFrameLayout::place (editor->getWidth(), editor->getHeight(), {}).menuBar;
        const auto width = toggleWidth (bar);
        const auto metersX = settingsButtonX (bar) - width - juce::roundToInt (0.6f * (float) bar.getHeight()) - width;
        return editor->getScreenPosition() + bar.getPosition() + juce::Point<int> (metersX + width / 2, bar.getHeight() / 2);
    }

    // Waits for the window to be on the screen, or to be gone.
    std::optional<juce::Rectangle<int>> metersWindow (bool shouldExist = true, int ms = hangGuardMs)
    {
        std::optional<juce::Rectangle<int>> area;
        pumpUntil ([&]
        {
            x.sync();
            area = x_windows::findByTitle (windowTitle);
            return area.has_value() == shouldExist;
        }, ms);
        return area;
    }

    // The needles after they have come to rest: two readings a quarter of a second apart agree.
    juce::Image settled (juce::Rectangle<int> area)
    {
        auto shot = x.grab (area);
        pumpUntil ([&]
        {
            juce::Thread::sleep (250);
            x.sync();
            const auto next = x.grab (area);
            const auto steady = changedPixels (next, shot, needlesArea) == 0;
            shot = next;
            return steady;
        }, 5000);
        return shot;
    }

    const juce::Rectangle<int> needlesArea { 0, 100, 800, 300 };
    std::unique_ptr<SineHostThread> audio;
};

TEST_F (MetersWindowHostTest, TheMenuBarOpensTheWindowAndEveryPageDraws)
{
    restoreSettings (*plugin, { { "WINDOW METER OPENED", false }, { "WINDOW METER TYPE", 2 }, { "WINDOW METER SIZE SCALE", 1.0 } });
    openEditorAtDesignSize();
    clickOnScreen (metersToggleOnScreen());
    auto area = metersWindow();
    ASSERT_TRUE (area.has_value());
    EXPECT_TRUE (pumpUntil ([&] { return (bool) savedSetting (*plugin, "WINDOW METER OPENED"); }, hangGuardMs))
        << "not saved as opened";
    EXPECT_EQ (area->getWidth(), 800);
    EXPECT_EQ (area->getHeight(), 480);

    // LUFS through the type menu: the type button, then two steps down and Return.
    clickOnScreen (area->getPosition() + juce::Point<int> (17 + 45, 17 + 30));
    // The keys go to the menu only once its window is on the screen.
    ASSERT_TRUE (pumpUntil ([] { return x_windows::findByTitle ("menu").has_value(); }, hangGuardMs));
    x.pressKey ("Down");
    x.pressKey ("Down");
    x.pressKey ("Return");
    EXPECT_TRUE (pumpUntil ([&] { return (int) savedSetting (*plugin, "WINDOW METER TYPE") == 1; }, hangGuardMs))
        << "the menu did not select LUFS";

    const char* names[] = { "limiter", "lufs", "vu1", "vu2", "dbfs", "ppm", "kmeter", "rta", "vscope" };
    std::vector<juce::Image> shots;
    for (const auto type : { 1, 0, 2, 3, 4, 5, 6, 7, 8 })
    {
        SCOPED_TRACE (names[type]);
        if (type != 1)
            restoreSettings (*plugin, { { "WINDOW METER TYPE", type } });
        ASSERT_TRUE (pumpUntil ([&] { return (int) savedSetting (*plugin, "WINDOW METER TYPE") == type; }, hangGuardMs))
            << "saved type " << (int) savedSetting (*plugin, "WINDOW METER TYPE");

        // The page's own drawing: unlike every page before it, over the window's dark background.
        const auto isNew = [&] (const juce::Image& shot)
        {
            for (const auto& other : shots)
                if (changedPixels (shot, other, shot.getBounds()) < shot.getWidth() * shot.getHeight() / 50)
                    return false;
            return shot.getPixelAt (790, 240).getBrightness() < 0.2f || type == 2;
        };
        // Its faces and views take their first frames before the reading.
        pumpUntil ([] { return false; }, 800);
        const auto shot = grabShowing (*area, isNew);
        ASSERT_TRUE (shot.isValid());
        EXPECT_TRUE (isNew (shot));
        saveSnapshot (shot, juce::String ("meters-") + names[type] + "-800");
        shots.push_back (shot);
    }

    // Twice the size: closed with Escape, then opened again by a state at scale 2.
    clickOnScreen (area->getPosition() + juce::Point<int> (400, 240));
    x.pressKey ("Escape");
    ASSERT_FALSE (metersWindow (false).has_value());
    restoreSettings (*plugin, { { "WINDOW METER SIZE SCALE", 2.0 }, { "WINDOW METER TYPE", 1 }, { "WINDOW METER OPENED", true } });
    area = metersWindow();
    ASSERT_TRUE (area.has_value());
    EXPECT_EQ (area->getWidth(), 1600);
    EXPECT_EQ (area->getHeight(), 960);
    // The loudness face's own background between the transport and the bars, and its momentary scale's ticks.
    const auto faceDrawn = [] (const juce::Image& s)
    {
        auto ticks = 0;
        for (int xx = 120; xx < 1480; ++xx)
            ticks += s.getPixelAt (xx, 225).getBrightness() > 0.25f ? 1 : 0;
        return s.getPixelAt (800, 180) == juce::Colour (0xff111111) && ticks > 20;
    };
    const auto big = grabShowing (*area, faceDrawn);
    EXPECT_TRUE (faceDrawn (big));
    saveSnapshot (big, "meters-lufs-1600");
}

TEST_F (MetersWindowHostTest, TheWindowOutlivesTheEditorAndFollowsTheToggle)
{
    restoreSettings (*plugin, { { "WINDOW METER OPENED", false }, { "WINDOW METER TYPE", 2 }, { "WINDOW METER SIZE SCALE", 1.0 } });
    openEditorAtDesignSize();
    clickOnScreen (metersToggleOnScreen());
    auto area = metersWindow();
    ASSERT_TRUE (area.has_value());

    closeEditor();
    area = metersWindow();
    ASSERT_TRUE (area.has_value()) << "still on the X server";
    EXPECT_TRUE ((bool) savedSetting (*plugin, "WINDOW METER OPENED"));

    // Its meters keep moving after both hand-overs of the message thread: the needles' area differs between
    // the sine and silence.
    const auto withSine = settled (*area);
    audio->silent = true;
    const auto withSilence = settled (*area);
    EXPECT_GT (changedPixels (withSilence, withSine, needlesArea), 1000);
    saveSnapshot (withSine, "meters-vu1-sine-editor-closed");
    saveSnapshot (withSilence, "meters-vu1-silence-editor-closed");
    audio->silent = false;

    openEditorAtDesignSize();
    EXPECT_TRUE (metersWindow().has_value());
    // The toggle shows the open window in the bar's "on" red.
    const auto toggle = metersToggleOnScreen();
    const auto lit = [] (const juce::Image& s)
    {
        for (int y = 0; y < s.getHeight(); ++y)
            for (int xx = 0; xx < s.getWidth(); ++xx)
                if (const auto c = s.getPixelAt (xx, y); c.getRed() > 150 && c.getGreen() < 90)
                    return true;
        return false;
    };
    EXPECT_TRUE (lit (grabShowing (juce::Rectangle<int> (toggle.x - 12, toggle.y - 8, 24, 16), lit)));
    clickOnScreen (toggle);
    EXPECT_TRUE (metersWindow (false).has_value() == false);
    EXPECT_TRUE (pumpUntil ([&] { return ! (bool) savedSetting (*plugin, "WINDOW METER OPENED"); }, hangGuardMs))
        << "still saved as opened";

    // Escape on the window closes it too.
    clickOnScreen (metersToggleOnScreen());
    area = metersWindow();
    ASSERT_TRUE (area.has_value());
    clickOnScreen (area->getCentre());
    x.pressKey ("Escape");
    EXPECT_FALSE (metersWindow (false).has_value());
}

TEST_F (MetersWindowHostTest, ARestoredStateOpensTheWindowBeforeAnyEditor)
{
    restoreSettings (*plugin, { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 2 } });
    auto area = metersWindow();
    ASSERT_TRUE (area.has_value());
    openEditorAtDesignSize();
    closeEditor();
    area = metersWindow();
    ASSERT_TRUE (area.has_value());
    const auto before = settled (*area);
    audio->silent = true;
    const auto after = settled (*area);
    EXPECT_GT (changedPixels (after, before, needlesArea), 1000);
}

TEST_F (MetersWindowHostTest, DestroyingThePluginRemovesTheWindowAndCyclesStayClean)
{
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        SCOPED_TRACE (cycle);
        restoreSettings (*plugin, { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", cycle % 9 } });
        ASSERT_TRUE (metersWindow().has_value());
        // The restore lands on the plug-in's message thread later: one still on its way when Escape closes the
        // window would open it again. Reading the state delivers it.
        const auto type = (cycle + 4) % 9;
        restoreSettings (*plugin, { { "WINDOW METER TYPE", type } });
        ASSERT_TRUE (pumpUntil ([&] { return (int) savedSetting (*plugin, "WINDOW METER TYPE") == type; }, hangGuardMs));
        // Closed as a user would: a click into the window where it is now, then Escape. On a slow run the key can
        // reach the server before the click's focus has, so the user tries again: a try whose key went astray
        // never closes it, so only the last one waits out the hang guard.
        auto gone = false;
        juce::StringArray tries;
        constexpr int attempts = 3;
        for (int attempt = 0; attempt < attempts && ! gone; ++attempt)
        {
            // A late key from the try before may have closed it meanwhile.
            x.sync();
            const auto area = x_windows::findByTitle (windowTitle);
            if (! area.has_value())
            {
                gone = true;
                break;
            }
            clickOnScreen (area->getCentre());
            tries.add (area->toString() + " (focus: " + x.describeFocus() + ")");
            x.pressKey ("Escape");
            gone = ! metersWindow (false, attempt + 1 < attempts ? 5000 : hangGuardMs).has_value();
        }
        ASSERT_TRUE (gone) << "Escape did not close the window, clicked at " << tries.joinIntoString (" then ")
                           << ", saved as opened: " << savedSetting (*plugin, "WINDOW METER OPENED").toString();
        restoreSettings (*plugin, { { "WINDOW METER OPENED", false } });
    }

    restoreSettings (*plugin, { { "WINDOW METER OPENED", true } });
    ASSERT_TRUE (metersWindow().has_value());
    audio->stop();
    plugin->releaseResources();
    plugin.reset();
    EXPECT_FALSE (metersWindow (false).has_value()) << "gone with the plug-in";
}

// Projects reloaded one after another, each into a fresh instance with the host's audio running: the restored
// window comes up every time, goes on the screen once, already on top, and stays there.
TEST_F (MetersWindowHostTest, EveryRestoreOfAnOpenWindowShowsItOnceAndForGood)
{
    constexpr int rounds = 100;
    juce::StringArray missing, shownAgain;

    for (int round = 0; round < rounds; ++round)
    {
        if (round > 0)
            replacePlugin();
        ASSERT_NE (plugin, nullptr) << "round " << round;

        XWindowLog log;
        ASSERT_TRUE (log.isReady());
        restoreSettings (*plugin, { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", round % 9 } });

        // Found, and still there once what the opening left for the plug-in's message thread has run. Once a
        // round has missed it the later ones only fill in the list, so they wait seconds, not the hang guard; and
        // the second look is no wait for the window, which is already there.
        auto stays = metersWindow (true, missing.isEmpty() ? hangGuardMs : 5000).has_value();
        if (stays)
        {
            pumpUntil ([] { return false; }, 300);
            stays = metersWindow (true, 5000).has_value();
        }
        log.update();

        if (! stays)
            missing.add (juce::String (round));
        else if (log.mapped() != 1 || log.takenDown() != 0)
            shownAgain.add (juce::String (round) + " (" + juce::String (log.mapped()) + " maps, " + juce::String (log.takenDown()) + " taken down)");
    }

    EXPECT_TRUE (missing.isEmpty()) << "no window, or it went, in rounds " << missing.joinIntoString (", ");
    EXPECT_TRUE (shownAgain.isEmpty()) << "not shown once for good in rounds " << shownAgain.joinIntoString (", ");
}
