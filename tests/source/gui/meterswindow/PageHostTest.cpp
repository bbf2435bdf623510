/*
 * Checks the meters window's content host: which page each meter type builds, the type button and
 * type menu, the eye that hides the overlay, keyboard handling, and how size, place and settings
 * are stored and restored. Each test drives the host through the fixture's non-automatable
 * settings, with setNa writing and na reading them, and the host and its pages react to those
 * writes. Where a reaction is posted rather than immediate, pumpMessages runs the message loop
 * before the result is checked.
 */
#include "MetersWindowFixture.h"

#include <gui/meterswindow/VN2_KMeter.h>
#include <gui/meterswindow/VN2_LimiterMeter.h>
#include <gui/meterswindow/VN2_LufsMeter.h>
#include <gui/meterswindow/VN2_RtaMeter.h>
#include <gui/meterswindow/VN2_VScope.h>

#include <source/gui/meters/PanelFixture.h>

using namespace ParamData;

using PageHostTest = MetersWindowFixture;

// The first opening must give the 800x480 design size, a VU1 page filling the host, the type
// button at (17,17,90,60) and the overlay shown, and it must write scale 1.0 and the window's
// screen position.
TEST_F (PageHostTest, FirstOpeningShowsTheVu1PageAtTheDesignSize)
{
    auto& window = openWindow();
    auto& host = content();

    EXPECT_EQ (host.getWidth(), 800);
    EXPECT_EQ (host.getHeight(), 480);
    EXPECT_NE (pageAs<VN2d_VU1_meter>(), nullptr);
    EXPECT_EQ (host.getPage()->getBounds(), host.getLocalBounds());
    EXPECT_EQ (host.getTypeButton().getName(), "VU1");
    EXPECT_TRUE (host.getTypeButton().isVisible());
    EXPECT_EQ (host.getTypeButton().getBoundsInParent(), juce::Rectangle<int> (17, 17, 90, 60));
    EXPECT_TRUE ((bool) na (windowMeterShowRemote));

    const auto picture = qf_test::render (host);
    // (797,477) lies 3 px inside the bottom-right corner of the 800x480 host, and (780,460) lies
    // outside the red corner, so only the corner is painted red.
    EXPECT_EQ (picture.at (797, 477).getARGB(), 0xffff0000u) << "the red resize corner";
    EXPECT_EQ (picture.at (780, 460).getARGB(), 0xff111111u) << "only the corner";

    EXPECT_EQ ((double) na (windowMeterSizeScale), 1.0);
    EXPECT_EQ ((int) na (windowMeterScreenPositionX), window.getScreenX());
    EXPECT_EQ ((int) na (windowMeterScreenPositionY), window.getScreenY());
}

// Type codes 0 to 8 each map to one page class and one button text; -1 and 9 fall just outside
// that range.
TEST_F (PageHostTest, EachTypeBuildsItsPageAndShortText)
{
    struct Case
    {
        int type;
        const char* text;
        std::function<bool (juce::Component*)> isPage;
    };

    const Case cases[] = {
        { 0, "LIMITER", [] (juce::Component* p) { return dynamic_cast<VN2_LimiterMeter*> (p) != nullptr; } },
        { 1, "LUFS", [] (juce::Component* p) { return dynamic_cast<VN2_LufsMeter*> (p) != nullptr; } },
        { 2, "VU1", [] (juce::Component* p) { return dynamic_cast<VN2d_VU1_meter*> (p) != nullptr; } },
        { 3, "VU2", [] (juce::Component* p) { return dynamic_cast<VN2d_VU2_meter*> (p) != nullptr; } },
        { 4, "dBFS", [] (juce::Component* p) { return dynamic_cast<VN2d_dBFS_meter*> (p) != nullptr; } },
        { 5, "PPM", [] (juce::Component* p) { return dynamic_cast<VN2d_PPM_meter*> (p) != nullptr; } },
        { 6, "K-METER", [] (juce::Component* p) { return dynamic_cast<VN2_KMeter*> (p) != nullptr; } },
        { 7, "RTA", [] (juce::Component* p) { return dynamic_cast<VN2_RtaMeter*> (p) != nullptr; } },
        { 8, "V-SCOPE", [] (juce::Component* p) { return dynamic_cast<VN2_VScope*> (p) != nullptr; } },
    };

    auto& host = content();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        setNa (windowMeterType, c.type);
        EXPECT_TRUE (c.isPage (host.getPage()));
        EXPECT_EQ (host.getTypeButton().getName(), c.text);
        EXPECT_EQ (host.getCurrentType(), c.type);
        // The button must be the last child, and so frontmost, after every rebuild; otherwise the
        // new page would cover it.
        EXPECT_EQ (host.getIndexOfChildComponent (&host.getTypeButton()), host.getNumChildComponents() - 1)
            << "the type button stays in front of the page";

        // An out-of-range type must leave the page object itself (checked through the
        // SafePointer), the button text and the current type untouched.
        for (const auto ignored : { -1, 9 })
        {
            juce::Component::SafePointer<juce::Component> before (host.getPage());
            setNa (windowMeterType, ignored);
            EXPECT_EQ (host.getPage(), before.getComponent());
            EXPECT_EQ (host.getTypeButton().getName(), c.text);
            EXPECT_EQ (host.getCurrentType(), c.type);
        }
    }
}

TEST_F (PageHostTest, ChoosingTheTickedTypeRebuildsThePageAndClosesItsPanel)
{
    setNa (windowMeterType, 4);
    auto* page = pageAs<VN2d_dBFS_meter>();
    ASSERT_NE (page, nullptr);
    page->settingsButton.triggerClick();
    pumpMessages (2);
    ASSERT_TRUE (page->settingsPanel.isVisible());

    juce::Component::SafePointer<juce::Component> old (page);
    // Menu result 5 means type 4, the type already ticked, yet the page is still replaced and the
    // new one opens with its settings panel closed.
    VN2_MetersWindowComponent::applyTypesMenuResult (&content(), 5);
    EXPECT_EQ (old.getComponent(), nullptr) << "a new page";
    ASSERT_NE (pageAs<VN2d_dBFS_meter>(), nullptr);
    EXPECT_FALSE (pageAs<VN2d_dBFS_meter>()->settingsPanel.isVisible());
}

TEST_F (PageHostTest, TheTypeMenuListsTheNineTypesAndWritesTheChoice)
{
    auto& host = content();
    setNa (windowMeterType, 5);

    // Item ids are type plus one, so 0 stays free for a dismissed menu; the tick sits on id 6
    // because type 5 is set.
    const std::vector<MenuRow> expected = {
        { 1, "LIMITER - Peak, Rms, GR and Clipper", false, true },
        { 2, "LUFS - Loudness measurements", false, true },
        { 3, "VU1 - Volume Unit Meter (light)", false, true },
        { 4, "VU2 - Volume Unit Meter (dark)", false, true },
        { 5, "dBFS - digital full-scale meter", false, true },
        { 6, "PPM - Peak Programme Meter", true, true },
        { 7, "K-Meter - Bob Katz metering system", false, true },
        { 8, "RTA - Spectrum analyser", false, true },
        { 9, "V-Scope - Vectorscope & phase", false, true },
    };
    EXPECT_EQ (menuRows (host.buildTypesMenu()), expected);

    host.openTypesMenu();
    ASSERT_NE (host.getTypeMenu(), nullptr);
    EXPECT_EQ (menuRows (*host.getTypeMenu()), expected);
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages (2);
    EXPECT_EQ ((int) na (windowMeterType), 5) << "a dismissed menu changes nothing";

    SettingRecorder writes (registry, { windowMeterType });
    // Result 3 writes type 2, stored as an int rather than a double.
    VN2_MetersWindowComponent::applyTypesMenuResult (&host, 3);
    EXPECT_EQ ((int) na (windowMeterType), 2);
    EXPECT_TRUE (na (windowMeterType).isInt());
    // A result of 0 writes nothing, so the recorder still holds only the one write.
    VN2_MetersWindowComponent::applyTypesMenuResult (&host, 0);
    EXPECT_EQ (writes.settings.size(), 1u);

    // Deleting the window nulls the SafePointer, so applyTypesMenuResult gets null and must leave
    // the setting at 2.
    juce::Component::SafePointer<VN2_MetersWindowComponent> gone (&host);
    delete metersWindow();
    VN2_MetersWindowComponent::applyTypesMenuResult (gone, 7);
    EXPECT_EQ ((int) na (windowMeterType), 2) << "the content is gone";
}

TEST_F (PageHostTest, TheEyeHidesTheOverlayAndAClickIntoThePageBringsItBack)
{
    auto& host = content();
    auto& page = needlePage();

    page.eyeButton.triggerClick();
    pumpMessages (2);
    EXPECT_FALSE ((bool) na (windowMeterShowRemote));
    EXPECT_FALSE (host.getTypeButton().isVisible());
    EXPECT_FALSE (page.internalButton.isVisible());
    // Hiding the overlay also removes the red resize corner at (797,477).
    EXPECT_NE (qf_test::render (host).at (797, 477).getARGB(), 0xffff0000u) << "the corner goes with the overlay";

    // A click at (400,40) that goes through the window's peer sets the overlay back to shown; a
    // second click changes nothing because the host stops listening once it is shown.
    clickThroughPeer ({ 400, 40 });
    EXPECT_TRUE ((bool) na (windowMeterShowRemote));
    EXPECT_TRUE (host.getTypeButton().isVisible());
    EXPECT_TRUE (page.internalButton.isVisible());

    clickThroughPeer ({ 400, 40 });
    EXPECT_TRUE ((bool) na (windowMeterShowRemote)) << "with the overlay shown the host no longer listens";
}

// The state is saved with type 3, then type 2 and a hidden overlay are set, so the restore must
// rebuild a VU2 page while the overlay stays hidden.
TEST_F (PageHostTest, APageBuiltWhileTheOverlayIsHiddenStillBringsItBack)
{
    auto& host = content();
    setNa (windowMeterType, 3);
    juce::MemoryBlock state;
    instance->getStateInformation (state);

    setNa (windowMeterType, 2);
    setNa (windowMeterShowRemote, false);
    instance->setStateInformation (state.getData(), (int) state.getSize());
    pumpMessages();

    ASSERT_NE (pageAs<VN2d_VU2_meter>(), nullptr) << "the restore changed the page";
    EXPECT_FALSE ((bool) na (windowMeterShowRemote));
    // The rebuilt page's internal button follows the hidden overlay, but the host's type button is
    // shown anyway.
    EXPECT_TRUE (host.getTypeButton().isVisible()) << "the factory shows the type button whatever the overlay says";
    EXPECT_FALSE (needlePage().internalButton.isVisible());

    clickThroughPeer ({ 400, 40 });
    EXPECT_TRUE ((bool) na (windowMeterShowRemote));
    EXPECT_TRUE (needlePage().internalButton.isVisible());
}

TEST_F (PageHostTest, SpaceHandsTheKeyboardToTheEditorAndEscapeCloses)
{
    auto& window = openWindow();
    auto& editor = openEditor();
    editor.addToDesktop (0);
    editor.setVisible (true);
    pumpMessages (2);

    // Shift+Space is ignored. Plain Space moves focus to the editor yet returns false, leaving the
    // key to the host as well. Escape is consumed, closes the window and clears the opened flag.
    EXPECT_FALSE (window.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (editor.hasKeyboardFocus (true)) << "Shift+Space does nothing";

    EXPECT_FALSE (window.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey))) << "left to the host";
    EXPECT_TRUE (editor.hasKeyboardFocus (true));

    EXPECT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    pumpMessages();
    EXPECT_EQ (metersWindow(), nullptr);
    EXPECT_FALSE ((bool) na (windowMeterOpened));
}

TEST_F (PageHostTest, SizeAndPlaceAreStoredAndReopenedAndTheRatioIsKept)
{
    auto& window = openWindow();
    window.setBounds (100, 120, 1200, 720);
    pumpMessages();
    // 1200x720 against the 800x480 design size gives scale 1.5, and the type button is transformed
    // by the same factor.
    EXPECT_EQ ((double) na (windowMeterSizeScale), 1.5);
    EXPECT_EQ ((int) na (windowMeterScreenPositionX), 100);
    EXPECT_EQ ((int) na (windowMeterScreenPositionY), 120);
    EXPECT_EQ (content().getTypeButton().getTransform(), juce::AffineTransform::scale (1.5f));

    setNa (windowMeterOpened, false);
    pumpMessages();
    ASSERT_EQ (metersWindow(), nullptr);
    SettingRecorder writes (registry, { windowMeterSizeScale, windowMeterScreenPositionX, windowMeterScreenPositionY });
    auto& again = openWindow();
    pumpMessages();
    EXPECT_EQ (again.getBounds(), juce::Rectangle<int> (100, 120, 1200, 720));
    // Reopening at the stored bounds must not write scale or position again.
    EXPECT_TRUE (writes.settings.empty()) << "reopened where and as large as it was, the window writes nothing";

    struct Case
    {
        int width, height, expectedHeight;
    };
    // The width is kept and the height follows 5:3. For 1000 the height is 600, and 601 is kept as
    // within a pixel. For 1500 the height is 900. For 1700, 5:3 would give 1020, but the expected
    // 960 shows the height limit.
    for (const auto& c : { Case { 1000, 500, 600 }, Case { 1000, 601, 601 }, Case { 1500, 1200, 900 }, Case { 1700, 400, 960 } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        again.setSize (c.width, c.height);
        pumpMessages();
        EXPECT_EQ (again.getWidth(), c.width);
        EXPECT_EQ (again.getHeight(), c.expectedHeight) << "within a pixel of 5:3, inside the limits";
    }
}

// A fresh instance restored from this state must reopen the window at the same bounds and carry
// over every listed setting except the overlay flag, which comes back true.
TEST_F (PageHostTest, TheWindowComesBackInAFreshInstanceWhereAndAsItWas)
{
    setNa (isConnected, true);
    auto& window = openWindow();
    window.setBounds (100, 120, 1200, 720);
    const std::pair<int, juce::var> settings[] = {
        { windowMeterType, 4 },
        { windowMeterSourceVu, 0 },
        { windowMeterSourceHd, 1 },
        { vu1WindowMeterReferenceLevel, 7 },
        { vu2WindowMeterReferenceLevel, -3 },
        { ppmWindowMeterReferenceLevel, 11 },
        { dbfsWindowMeterShowHoldPeakNeedle, false },
        { dbfsWindowMeterShowTextValues, false },
        { windowVscopeAlwaysShowWidget, false },
        { windowMeterShowRemote, false },
    };
    for (const auto& [id, v] : settings)
        setNa (id, v);

    auto fresh = restoreIntoFreshInstance();
    auto& freshRegistry = fresh->varnelParamsManager;

    auto* reopened = dynamic_cast<VN2_MetersWindow*> (fresh->metersWindow.getComponent());
    ASSERT_NE (reopened, nullptr);
    EXPECT_EQ (reopened->getBounds(), juce::Rectangle<int> (100, 120, 1200, 720));
    for (const auto& [id, v] : settings)
        if (id != windowMeterShowRemote)
            EXPECT_EQ (freshRegistry.getNonAutomatableParamValue (id), v) << id;
    EXPECT_TRUE ((bool) freshRegistry.getNonAutomatableParamValue (windowMeterShowRemote)) << "not part of the state";

    // The restored dBFS page reads its source button and panel switches from the carried-over
    // settings.
    auto* page = dynamic_cast<VN2d_dBFS_meter*> (reopened->getContent()->getPage());
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (page->showInputButton.getToggleState());
    EXPECT_EQ (page->settingsPanel.switchFor (0).getValue(), 0);
    EXPECT_EQ (page->settingsPanel.switchFor (1).getValue(), 1);
    EXPECT_EQ (page->settingsPanel.switchFor (2).getValue(), 0);
    EXPECT_TRUE (page->internalButton.isVisible());

    // The fresh instance is released and messages are pumped before the test ends.
    fresh.reset();
    pumpMessages (2);
}
