#include "HostScreen.h"
#include "HostWindowFixture.h"

#include <gui/editor/EditorFrameLayout.h>
#include <qf_gui/include_qf_gui.h>

using namespace host_screen;
using Layout = EditorFrameLayout;

// The built bundle in a host window on the X server, audio running on a host thread, and a user at the pointer.
class EditorHostTest : public HostWindowFixture
{
protected:
    void SetUp() override
    {
        createPlugin();
        if (plugin != nullptr)
            audio = std::make_unique<HostAudioThread> (*plugin, 0, 1u, 512);
    }

    void TearDown() override
    {
        closeEditor();
        if (audio != nullptr)
            audio->stop();
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    // Waits for the plug-in to ask the host window for this size.
    bool hostWindowReaches (int width, int height)
    {
        return pumpUntil ([&] { return editor->getWidth() == width && editor->getHeight() == height; }, hangGuardMs);
    }

    juce::Point<int> onScreen (juce::Point<int> inEditor) const { return editor->getScreenPosition() + inEditor; }

    template <typename Shows>
    juce::Image grabEditorShowing (Shows&& shows)
    {
        return grabShowing (editor->getScreenBounds(), std::forward<Shows> (shows));
    }

    void clickAt (juce::Point<int> inEditor) { clickOnScreen (onScreen (inEditor)); }

    // Where the kit's bar puts its snapshot label and where the product's bar puts the analyser toggle.
    static juce::Point<int> snapshotLabelCentre (juce::Rectangle<int> bar)
    {
        QfMainMenu kit;
        kit.setBounds (bar.withZeroOrigin());
        return kit.snapshotLabel.getBounds().getCentre() + bar.getPosition();
    }

    static juce::Point<int> analyserToggleCentre (juce::Rectangle<int> bar)
    {
        return juce::Point<int> (settingsButtonX (bar) - toggleWidth (bar) / 2, bar.getHeight() / 2) + bar.getPosition();
    }

    std::unique_ptr<HostAudioThread> audio;
};

TEST_F (EditorHostTest, TheHostWindowTakesTheStoredScaleAndEveryBandCombination)
{
    openEditor();
    EXPECT_TRUE (hostWindowReaches (985, 545));

    for (const double scale : { 0.5, 1.0, 1.4213198, 2.0 })
        for (int bands = 0; bands < 8; ++bands)
        {
            const Layout::Bands shown { (bands & 1) != 0, (bands & 2) != 0, (bands & 4) != 0 };
            SCOPED_TRACE (juce::String (scale) + " bands " + juce::String (bands));
            restoreSettings (*plugin, { { "EDITOR SIZE", scale }, { "HINTS VISIBLE", shown.hints },
                                        { "SNAPSHOT VISIBLE", shown.snapshots }, { "ANALYSER ON/OFF", shown.analyser } });
            const auto s = (float) scale;
            EXPECT_TRUE (hostWindowReaches (Layout::scaled (985.0f, s), Layout::scaled ((float) Layout::designHeight (shown), s)))
                << editor->getWidth() << " x " << editor->getHeight();
        }

    // A size the host proposes is held to the ratio and the limits; the saved state then holds the scale.
    restoreSettings (*plugin, { { "EDITOR SIZE", 1.0 }, { "HINTS VISIBLE", false }, { "SNAPSHOT VISIBLE", false }, { "ANALYSER ON/OFF", false } });
    ASSERT_TRUE (hostWindowReaches (985, 545));
    editor->setSize (1400, 800); // the framework fits the ratio inside the proposed rectangle
    EXPECT_TRUE (hostWindowReaches (1400, 775)) << editor->getWidth() << " x " << editor->getHeight();
    EXPECT_NEAR ((double) savedSetting (*plugin, "EDITOR SIZE"), 1400.0 / 985.0, 1e-6);
}

TEST_F (EditorHostTest, PointerClicksReachEveryPageAndBandAndTheDrawingIsThePlugins)
{
    restoreSettings (*plugin, { { "EDITOR SIZE", 1.0 }, { "HINTS VISIBLE", false }, { "SNAPSHOT VISIBLE", false },
                                { "ANALYSER ON/OFF", false }, { "CONTENT VIEW", 1 } });
    pumpMessages();
    openEditor();
    ASSERT_TRUE (hostWindowReaches (985, 545));
    const auto layout = Layout::place (985, 545, {});
    const char* names[] = { "colour", "limiter", "clipper" };
    // In the margin left of the meters strip, where nothing draws.
    const auto freePlace = juce::Point<int> (layout.metersStrip.getX() / 4, layout.metersStrip.getCentreY());
    juce::Image previous;

    for (const int page : { 0, 2, 1 })
    {
        SCOPED_TRACE (names[page]);
        clickAt (layout.sectionButtons[(size_t) page].getCentre());
        EXPECT_TRUE (pumpUntil ([&] { return (int) savedSetting (*plugin, "CONTENT VIEW") == page; }, hangGuardMs))
            << "the click did not select the page";

        // The plug-in's own drawing: its background at a free place, and the lit section button apart from the
        // other two.
        // The button just lit looks different from the way it looked before, while it was off.
        const auto litStandsOut = [&] (const juce::Image& shot)
        {
            if (! previous.isValid())
                return true;
            const auto area = layout.sectionButtons[(size_t) page];
            return changedPixels (shot, previous, area) > area.getWidth() * area.getHeight() / 50;
        };
        const auto painted = [&] (const juce::Image& shot) { return shot.getPixelAt (freePlace.x, freePlace.y) == juce::Colour (0xff242424); };
        const auto shot = grabEditorShowing ([&] (const juce::Image& image) { return painted (image) && litStandsOut (image); });
        ASSERT_TRUE (shot.isValid());
        saveSnapshot (shot, juce::String ("editor-") + names[page] + "-1x");
        EXPECT_TRUE (litStandsOut (shot));
        previous = shot;
        EXPECT_TRUE (painted (shot)) << shot.getPixelAt (freePlace.x, freePlace.y).toDisplayString (true);
    }

    // The snapshot label and the analyser toggle show their bands: the host window grows.
    clickAt (snapshotLabelCentre (layout.menuBar));
    EXPECT_TRUE (hostWindowReaches (985, 645));
    EXPECT_TRUE ((bool) savedSetting (*plugin, "SNAPSHOT VISIBLE"));
    clickAt (analyserToggleCentre (layout.menuBar));
    EXPECT_TRUE (hostWindowReaches (985, 845));
    EXPECT_TRUE ((bool) savedSetting (*plugin, "ANALYSER ON/OFF"));

    // Every band at 1400 wide, then at twice the size.
    restoreSettings (*plugin, { { "HINTS VISIBLE", true } });
    ASSERT_TRUE (hostWindowReaches (985, 885));
    for (const auto& [width, name] : { std::pair { 1400, "all-bands-1400" }, std::pair { 1970, "all-bands-2x" } })
    {
        SCOPED_TRACE (name);
        editor->setSize (width, width);
        const auto height = Layout::scaled (885.0f, (float) width / 985.0f);
        ASSERT_TRUE (hostWindowReaches (width, height)) << editor->getWidth() << " x " << editor->getHeight();
        // Painted at the new size once the resize corner's red shows in the bottom right corner.
        const auto paintedToTheCorner = [] (const juce::Image& image)
        {
            const auto c = image.getPixelAt (image.getWidth() - 3, image.getHeight() - 3);
            return c.getRed() > 150 && c.getGreen() < 80;
        };
        const auto shot = grabEditorShowing (paintedToTheCorner);
        EXPECT_TRUE (paintedToTheCorner (shot));
        saveSnapshot (shot, juce::String ("editor-") + name);
        EXPECT_EQ (shot.getWidth(), width);
    }
}

TEST_F (EditorHostTest, TwentyOpenAndCloseCyclesWithAudioRunning)
{
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        SCOPED_TRACE (cycle);
        openEditor();
        ASSERT_GT (editor->getWidth(), 0);
        closeEditor();
    }

    const auto before = audio->blocksSoFar();
    EXPECT_TRUE (pumpUntil ([&] { return audio->blocksSoFar() > before; }, hangGuardMs)) << "the audio thread still runs";
}
