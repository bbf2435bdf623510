/*
 * Checks the menu bar inside a real editor whose HID link the test advances by hand. The fixture
 * hands every file chooser and alert to a DialogRecorder, stops the instance's timer so connection
 * checks run only when called, empties the preset folder, puts the undo history's clock under the
 * test's control and records the folders the bar asks to show instead of opening them. A second
 * instance writes the preset files, so the instance under test changes only through what the bar
 * does. The helpers read popup menus as rows, find sub-menus and items and run an item's action,
 * all without showing a menu.
 */
#include "GuiFixture.h"
#include "GestureRecorder.h"
#include "StateFixture.h"

#include <core/LegacyPresetImport.h>
#include <core/PresetManager.h>
#include <core/HidParamTools.h>
#include <hardware/HidBridge.h>
#include <hardware/HidBridgeWrapper.h>

using namespace ParamData;

namespace
{
// One menu row as compared here; the defaulted equality lets whole menus be compared as vectors.
struct MenuRow
{
    int id;
    std::string text;
    bool enabled;

    bool operator== (const MenuRow&) const = default;
};

// GoogleTest finds this by argument-dependent lookup to print rows in failure messages.
[[maybe_unused]] void PrintTo (const MenuRow& r, std::ostream* os)
{
    *os << "{" << r.id << ", \"" << r.text << "\", " << (r.enabled ? "enabled" : "disabled") << "}";
}

// The menu as the user reads it, separators as "---"; sub-menus as one row named after them (id 0), items that
// carry their own action have the framework's id -1.
std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuRow> rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Separators get id 0 and the text "---" whatever the framework holds for them.
        rows.push_back ({ item.isSeparator ? 0 : item.itemID, item.isSeparator ? "---" : item.text.toStdString(), item.isEnabled });
    }
    return rows;
}

// Runs the action of the item with this text (the preset menu's items carry their own actions).
bool choose (const juce::PopupMenu& menu, const juce::String& text)
{
    // The second argument makes the iterator search sub-menus too; the first item with the text
    // and an action runs, so a sub-menu header of the same name is passed over. Gives false when
    // none matches, which callers assert on.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text && it.getItem().action != nullptr)
        {
            it.getItem().action();
            return true;
        }
    return false;
}

juce::PopupMenu subMenuOf (const juce::PopupMenu& menu, const juce::String& name)
{
    // A copy of the first sub-menu with this name, or an empty menu when there is none, so rowsOf
    // then gives no rows.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == name && it.getItem().subMenu != nullptr)
            return *it.getItem().subMenu;
    return {};
}

juce::String textOfItem (const juce::PopupMenu& menu, int id)
{
    // Text of the first item with this id, empty when no item has it.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID == id)
            return it.getItem().text;
    return {};
}
} // namespace

// A real instance and editor, the user's dialogs answered by a recorder, and a preset folder the test fills.
class MenuBarTest : public GuiFixture
{
protected:
    // The hand-driven link lets a test plug and unplug units and move the link's time.
    MenuBarTest() : GuiFixture (LinkForTests::handDriven) {}

    void SetUp() override
    {
        // Dialogs go to the recorder before any command can open one.
        dialogs.attachTo (*instance);
        instance->stopTimer();
        registry.setNonAutomatableParamValue (nullptr, shouldBeConnected, false);
        source = std::make_unique<Varnel2PluginInstance>(); // installs the factory presets, which go next
        // Emptied and made again, so each test scans only the files it writes.
        folder.deleteRecursively();
        folder.createDirectory();
        // Undo steps are stamped by undoClock, so a test decides by moving it whether edits fall
        // into separate steps.
        registry.undoManager.setClock ([this] { return undoClock; });
        bar = &openEditor().menuBar;
        // Showing a folder is recorded rather than done.
        bar->showFolder = [this] (const juce::File& shown) { shownFolders.push_back (shown); };
    }

    // The clock's current value is copied into the new lambda so that it no longer reads a member
    // of this object.
    void TearDown() override
    {
        // The instance outlives this class's part of the fixture, and its parameters' last gestures read the clock.
        registry.undoManager.setClock ([last = undoClock] { return last; });
        folder.deleteRecursively();
    }

    Varnel2AudioProcessorEditor& shell() { return *dynamic_cast<Varnel2AudioProcessorEditor*> (editor.get()); }

    // A preset of this product holding `attackValue` in every snapshot.
    juce::File writePreset (const juce::String& relativePath, float attackValue)
    {
        // Attack is set in every snapshot and in the live parameter of the source instance, so the
        // file holds the value wherever it is loaded.
        for (int s = 0; s < numSnapshots; ++s)
            source->varnelParamsManager.snapshots[(size_t) s][(size_t) attack] = attackValue;
        source->varnelParamsManager.setParamValue (nullptr, attack, attackValue);
        const auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        // Written by the source instance, which leaves the instance under test untouched.
        source->savePresetChosen (file);
        return file;
    }

    // Folder A with x, folder b with y, an empty folder C, then z and a text file.
    void writeTheFolderOfFourThings()
    {
        writePreset ("A/x.qfrp", 11.0f);
        writePreset ("b/y.qfrp", 22.0f);
        folder.getChildFile ("C").createDirectory();
        writePreset ("z.qfrp", 33.0f);
        folder.getChildFile ("a.txt").replaceWithText ("not a preset");
        // Rescanned so the bar lists the new files: x, y and z, without the text file or the empty
        // folder C.
        bar->rescanPresetFiles();
    }

    float attackNow() const { return registry.getParamValue (attack); }

    const juce::File folder = PresetManager::getPresetFolder();
    std::unique_ptr<Varnel2PluginInstance> source;
    // Starts at 1000 and moves ahead 1000 with each edit made by the command test.
    juce::uint32 undoClock = 1000;
    DialogRecorder dialogs;
    MenuBar* bar = nullptr;
    std::vector<juce::File> shownFolders;
};

TEST_F (MenuBarTest, TheMainMenuMatchesItsTableWithAndWithoutShift)
{
    // Ids from the menu table: 15 and 16 for the hardware and legacy items, 102 to 105 for the
    // analyser, meters and hints items, and 100 for the disabled version line.
    const std::vector<MenuRow> plain {
        { 15, "Recall hardware settings", true }, { 16, "Load Varnel 1.0 settings", true }, { 0, "---", true },
        { 103, "Analyser On", true },             { 102, "Analyser settings", true },        { 0, "---", true },
        { 104, "Open Meters Window", true },      { 0, "---", true },                          { 105, "Show hints", true },
        { 0, "---", true },                         { 100, "Plugin version: 1.0.6", false },
    };
    EXPECT_EQ (rowsOf (bar->buildMainMenu (false)), plain);

    auto withShift = plain;
    // Shift adds a separator and the three items 300 to 302 after the recall and legacy load
    // items.
    withShift.insert (withShift.begin() + 2, { { 0, "---", true },
                                               { 300, "Save preset to file...", true },
                                               { 301, "Load preset from file...", true },
                                               { 302, "Set version string to 1.0.0", true } });
    EXPECT_EQ (rowsOf (bar->buildMainMenu (true)), withShift);

    struct Case
    {
        int na, item;
        const char* off;
        const char* on;
    };
    // Each toggle item's text follows its non-automatable flag, tried on and then off.
    for (const auto& c : { Case { analyserOnOff, 103, "Analyser On", "Analyser Off" },
                           Case { windowMeterOpened, 104, "Open Meters Window", "Close Meters Window" },
                           Case { hintsVisible, 105, "Show hints", "Hide hints" } })
    {
        SCOPED_TRACE (c.item);
        for (const bool value : { true, false })
        {
            registry.setNonAutomatableParamValue (nullptr, c.na, value);
            EXPECT_EQ (textOfItem (bar->buildMainMenu (false), c.item), value ? c.on : c.off);
        }
    }
}

TEST_F (MenuBarTest, TheMenuAndTheSignatureShowTheBuildsOneVersion)
{
    // The version the code holds must equal the build's, and it appears in both the menu's version
    // item and the editor's signature.
    EXPECT_STREQ (pluginVersion, JucePlugin_VersionString) << "the version given to the build";
    EXPECT_STREQ (pluginVersion, "1.0.6");
    EXPECT_EQ (textOfItem (bar->buildMainMenu (false), MenuBar::pluginVersionItem), "Plugin version: " + juce::String (pluginVersion));
    EXPECT_EQ (shell().getSignatureText(), "VARNEL v" + juce::String (pluginVersion));
}

TEST_F (MenuBarTest, EachCommandChangesTheRegistryAndTheState)
{
    auto& ed = shell();
    GestureRecorder gestures (registry, { snapshot }, { windowMeterOpened });
    const auto press = [this] (int button) { click (bar->buttons[button]); };
    // A full begin, set and end gesture, so each call is one undoable edit.
    const auto set = [this] (float value)
    {
        undoClock += 1000; // each edit its own step of the history
        registry.beginParamGesture (nullptr, attack);
        registry.setParamValue (nullptr, attack, value);
        registry.endParamGesture (nullptr, attack);
    };

    struct Case
    {
        const char* what;
        std::function<void()> arrange, act, check;
    };
    const std::vector<Case> cases {
        { "undo and redo", [&] { set (10.0f); set (20.0f); },
          [&] { press (QfMainMenu::undoButton); },
          [&]
          {
              // Two edits stamped 1000 apart are two steps: undo goes back to 10 and enables redo,
              // which returns to 20.
              EXPECT_FLOAT_EQ (attackNow(), 10.0f);
              EXPECT_TRUE ((bool) na (canRedo));
              EXPECT_TRUE (bar->buttons[QfMainMenu::redoButton]->isEnabled());
              press (QfMainMenu::redoButton);
              EXPECT_FLOAT_EQ (attackNow(), 20.0f);
          } },
        { "copy then paste", [&] { set (12.0f); },
          [&] { press (QfMainMenu::copyButton); set (30.0f); press (QfMainMenu::pasteButton); },
          [&]
          {
              // Copied at 12, changed to 30 and pasted back to 12.
              EXPECT_FLOAT_EQ (attackNow(), 12.0f);
              EXPECT_TRUE (bar->buttons[QfMainMenu::pasteButton]->isEnabled());
          } },
        { "paste to all snapshots", [&] { set (14.0f); press (QfMainMenu::copyButton); },
          [&] { ASSERT_TRUE (choose (bar->buildPasteMenu(), "Paste to all snapshots")); pumpMessages (2); },
          [&]
          {
              // Paste to all writes the copied 14 into every snapshot row, not only the current
              // one.
              for (int s = 0; s < numSnapshots; ++s)
                  EXPECT_FLOAT_EQ (registry.snapshots[(size_t) s][(size_t) attack], 14.0f) << "snapshot " << s;
          } },
        { "reset", [&] { set (40.0f); registry.setNonAutomatableParamValue (nullptr, selectedPreset, "/x/y.qfrp"); },
          [&] { press (QfMainMenu::resetButton); },
          [&]
          {
              // Reset puts attack back to its default and sets the selection to the name Default
              // in place of the stored path.
              EXPECT_FLOAT_EQ (attackNow(), registry.getDefaultValueForId (attack));
              EXPECT_EQ (na (selectedPreset).toString(), "Default");
              EXPECT_EQ (bar->getPresetNameShown(), "Default");
          } },
        { "snapshot label", [&] { registry.setNonAutomatableParamValue (nullptr, snapshotVisible, false); },
          [&] { bar->snapshotLabel.triggerClick(); pumpMessages (2); },
          [&]
          {
              EXPECT_TRUE ((bool) na (snapshotVisible));
              EXPECT_GT (ed.getHeight(), 545) << "the snapshots bar's band is added";
          } },
        { "snapshot arrows", [&] { registry.setParamValue (nullptr, snapshot, 0.0f); gestures.clear(); },
          [&] { bar->previousArrow.triggerClick(); pumpMessages (2); },
          [&]
          {
              // The snapshot parameter counts from 0: previous at 0 writes 0 again instead of
              // wrapping, next at 31 writes 31, and the label shows 31 as 32.
              EXPECT_EQ (gestures.linesOf (snapshot), (std::vector<std::string> { "begin P0", "set P0 = 0", "end P0" })) << "no wrap at 1";
              registry.setParamValue (nullptr, snapshot, 31.0f);
              gestures.clear();
              bar->nextArrow.triggerClick();
              pumpMessages (2);
              EXPECT_EQ (gestures.linesOf (snapshot), (std::vector<std::string> { "begin P0", "set P0 = 31", "end P0" })) << "no wrap at 32";
              EXPECT_EQ (bar->snapshotNumber.text, "32");
          } },
        { "Save preset to file...", [&] { set (55.0f); dialogs.choosers.clear(); },
          [&] { bar->menuClosed (MenuBar::savePresetItem); pumpMessages (2); },
          [&]
          {
              ASSERT_EQ (dialogs.choosers.size(), 1u);
              EXPECT_EQ (dialogs.choosers[0].title, "Save preset...");
              const auto file = folder.getChildFile ("saved.qfrp");
              dialogs.choosers[0].complete (file);
              // Attack is moved away before loading, so 55 can only come from the saved file.
              set (1.0f);
              EXPECT_TRUE (instance->loadPresetFromFile (file));
              EXPECT_FLOAT_EQ (attackNow(), 55.0f);
          } },
        { "Load preset from file...", [&] { writePreset ("loaded.qfrp", 66.0f); set (2.0f); dialogs.choosers.clear(); },
          [&] { bar->menuClosed (MenuBar::loadPresetItem); pumpMessages (2); },
          [&]
          {
              ASSERT_EQ (dialogs.choosers.size(), 1u);
              EXPECT_EQ (dialogs.choosers[0].title, "Load preset...");
              // Completing the chooser loads the file at once; a good file gives no alert.
              dialogs.choosers[0].complete (folder.getChildFile ("loaded.qfrp"));
              EXPECT_FLOAT_EQ (attackNow(), 66.0f);
              EXPECT_TRUE (dialogs.alerts.empty());
          } },
        { "Load Varnel 1.0 settings", [&] { dialogs.choosers.clear(); },
          [&] { bar->menuClosed (MenuBar::loadVarnel1SettingsItem); pumpMessages (2); },
          [&]
          {
              ASSERT_EQ (dialogs.choosers.size(), 1u);
              EXPECT_EQ (dialogs.choosers[0].title, "Load Varnel 1.0 preset...");

              // A first-generation preset whose release sits in the middle of its range.
              juce::ValueTree legacy (LegacyPresetImport::legacyType), row ("SNAPSHOT"), param ("PARAM");
              row.setProperty ("SNAP_NO", 0, nullptr);
              param.setProperty ("NAME", "RELEASE", nullptr);
              param.setProperty ("VALUE", 0.5, nullptr);
              row.appendChild (param, nullptr);
              legacy.appendChild (row, nullptr);
              juce::MemoryOutputStream bytes;
              // Written with ValueTree::writeToStream; setting release to 100 beforehand shows
              // that the import set it from 0.5 to 650.
              legacy.writeToStream (bytes);
              const auto file = folder.getChildFile ("Old.qfrp");
              ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getDataSize()));
              registry.setParamValue (nullptr, release, 100.0f);
              dialogs.choosers[0].complete (file);
              pumpMessages (2);
              EXPECT_EQ (registry.getParamValue (release), 650.0f);
          } },
        { "Set version string to 1.0.0", [] {},
          [&] { bar->menuClosed (MenuBar::setVersionItem); pumpMessages (2); },
          [&] { EXPECT_EQ (ed.getSignatureText(), "VARNEL v1.0.0"); } },
        { "Analyser On and Off", [&] { registry.setNonAutomatableParamValue (nullptr, analyserOnOff, false); },
          [&] { bar->menuClosed (MenuBar::analyserOnOffItem); },
          [&]
          {
              // One item toggles the flag, the bar's analyser button and the editor's analyser
              // view together.
              EXPECT_TRUE ((bool) na (analyserOnOff));
              EXPECT_TRUE (bar->analyserButton.getToggleState());
              EXPECT_TRUE (ed.analyserView.isVisible());
              bar->menuClosed (MenuBar::analyserOnOffItem);
              EXPECT_FALSE ((bool) na (analyserOnOff));
              EXPECT_FALSE (bar->analyserButton.getToggleState());
          } },
        { "Analyser settings", [] {},
          [&] { bar->menuClosed (MenuBar::analyserSettingsItem); },
          [&]
          {
              EXPECT_TRUE ((bool) na (fftSettingsWindowOpen));
              EXPECT_NE (bar->getFftSettingsWindow(), nullptr);
              EXPECT_TRUE (bar->fftSettingsButton.getToggleState());
              // Closed again so the next case starts without the window.
              bar->openFftSettingsWindow (false);
          } },
        { "Open and Close Meters Window", [&] { gestures.clear(); },
          [&] { bar->menuClosed (MenuBar::metersWindowItem); },
          [&]
          {
              EXPECT_NE (metersWindow(), nullptr);
              EXPECT_TRUE (bar->metersWindowButton.getToggleState());
              bar->menuClosed (MenuBar::metersWindowItem);
              EXPECT_EQ (metersWindow(), nullptr);
              EXPECT_FALSE (bar->metersWindowButton.getToggleState());
              // The meters flag is written 1 on opening, then twice with 0 after the close.
              EXPECT_EQ (gestures.writesOf (windowMeterOpened), (std::vector<std::string> { "NA57 = 1", "NA57 = 0", "NA57 = 0" }));
          } },
        { "Show and Hide hints", [&] { registry.setNonAutomatableParamValue (nullptr, hintsVisible, false); },
          [&] { bar->menuClosed (MenuBar::hintsItem); },
          [&]
          {
              EXPECT_TRUE ((bool) na (hintsVisible));
              EXPECT_GT (ed.getHeight(), 545) << "the hint bar's band is added";
              auto* settings = QfSettingsFile::getInstance();
              // The hints flag is also kept in the per-user settings file under its settings key.
              EXPECT_TRUE ((bool) settings->getValue (Varnel2ParamsManager::getSettingsKey (hintsVisible), false));
              bar->menuClosed (MenuBar::hintsItem);
              EXPECT_FALSE ((bool) na (hintsVisible));
              EXPECT_EQ (ed.getHeight(), 545);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both bands are switched off before each case, so height checks start from the bare 545.
        registry.setNonAutomatableParamValue (nullptr, snapshotVisible, false);
        registry.setNonAutomatableParamValue (nullptr, hintsVisible, false);
        c.arrange();
        c.act();
        c.check();
    }
}

TEST_F (MenuBarTest, ThePresetMenuMirrorsTheFolderAndTheArrowsStepTheScan)
{
    writeTheFolderOfFourThings();

    const auto names = [this]
    {
        std::vector<juce::String> out;
        for (const auto& f : bar->getPresetFiles())
            out.push_back (f.getFileNameWithoutExtension());
        return out;
    };
    // Only .qfrp files are listed, in the scan order x, y, z.
    EXPECT_EQ (names(), (std::vector<juce::String> { "x", "y", "z" }));

    registry.setNonAutomatableParamValue (nullptr, recallLevelsFromPreset, false);
    const auto menu = bar->buildPresetMenu();
    // Folders become sub-menus with id 0, in the order A then b, and the empty folder C gets none;
    // preset items and the fixed items carry their own actions, hence id -1.
    EXPECT_EQ (rowsOf (menu), (std::vector<MenuRow> { { 0, "A", true }, { 0, "b", true }, { -1, "z", true }, { 0, "---", true },
                                                      { -1, "Load levels from preset", true }, { 0, "---", true }, { -1, "Save as...", true },
                                                      { -1, "Open preset from file...", true }, { -1, "Show preset folder...", true } }));
    EXPECT_EQ (rowsOf (subMenuOf (menu, "A")), (std::vector<MenuRow> { { -1, "x", true } }));
    EXPECT_EQ (rowsOf (subMenuOf (menu, "b")), (std::vector<MenuRow> { { -1, "y", true } }));

    // The tick follows NA 48 and choosing it inverts it.
    for (const bool recall : { false, true })
    {
        registry.setNonAutomatableParamValue (nullptr, recallLevelsFromPreset, recall);
        const auto m = bar->buildPresetMenu();
        for (juce::PopupMenu::MenuItemIterator it (m); it.next();)
            if (it.getItem().text == "Load levels from preset")
                EXPECT_EQ (it.getItem().isTicked, recall);
        // Choosing the item inverts the flag from either state.
        ASSERT_TRUE (choose (m, "Load levels from preset"));
        EXPECT_EQ ((bool) na (recallLevelsFromPreset), ! recall);
    }

    // From "Default" either arrow loads the first; the ends do not wrap.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        int index;
        const char* shown;
        float attack;
    };
    registry.setNonAutomatableParamValue (nullptr, selectedPreset, "Default");
    // Default matches no file, so the index is -1.
    EXPECT_EQ (bar->getCurrentPresetIndex(), -1);
    // Traced: from Default, previous loads the first (index 0, x, 11) and stays there; next steps
    // to 1 and 2 and stays at 2; selecting Default keeps attack at 33 but gives index -1, and next
    // then loads index 0; a menu choice of y gives index 1, so next continues to z.
    const std::vector<Step> steps {
        { "previous from Default", [&] { bar->previousPreset(); }, 0, "x", 11.0f },
        { "previous at the first", [&] { bar->previousPreset(); }, 0, "x", 11.0f },
        { "next", [&] { bar->nextPreset(); }, 1, "y", 22.0f },
        { "next to the last", [&] { bar->nextPreset(); }, 2, "z", 33.0f },
        { "next at the last", [&] { bar->nextPreset(); }, 2, "z", 33.0f },
        { "Default again", [&] { registry.setNonAutomatableParamValue (nullptr, selectedPreset, "Default"); }, -1, "Default", 33.0f },
        { "next from Default", [&] { bar->nextPreset(); }, 0, "x", 11.0f },
        { "menu choice", [&] { ASSERT_TRUE (choose (subMenuOf (bar->buildPresetMenu(), "b"), "y")); }, 1, "y", 22.0f },
        { "the arrows continue from it", [&] { bar->nextPreset(); }, 2, "z", 33.0f },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        s.act();
        pumpMessages (2); // the preset's own settings arrive on a later turn and must not undo the selection
        EXPECT_EQ (bar->getCurrentPresetIndex(), s.index);
        EXPECT_EQ (bar->getPresetNameShown(), s.shown);
        EXPECT_FLOAT_EQ (attackNow(), s.attack);
        // A loaded preset is stored by its full path, Default by name.
        if (s.index >= 0)
            EXPECT_EQ (na (selectedPreset).toString(), bar->getPresetFiles()[s.index].getFullPathName());
        else
            EXPECT_EQ (na (selectedPreset).toString(), "Default");
    }
    EXPECT_TRUE (dialogs.alerts.empty());

    // A selection from another machine, a relative path or a path outside the scan shows "Default".
    for (const auto* stored : { "x.qfrp", "../../etc/passwd", "/nowhere/A/x.qfrp", "" })
    {
        // None of these equals a scanned file's full path, so each gives index -1.
        SCOPED_TRACE (stored);
        registry.setNonAutomatableParamValue (nullptr, selectedPreset, juce::String (stored));
        EXPECT_EQ (bar->getCurrentPresetIndex(), -1);
        EXPECT_EQ (bar->getPresetNameShown(), "Default");
    }

    // "Show preset folder..." opens the folder once.
    ASSERT_TRUE (choose (bar->buildPresetMenu(), "Show preset folder..."));
    // Exactly one call, with the preset folder.
    EXPECT_EQ (shownFolders, std::vector<juce::File> { folder });
}

TEST_F (MenuBarTest, WithoutPresetsTheMenuHoldsTheFourFixedItemsAndTheArrowsDoNothing)
{
    for (const bool folderExists : { false, true })
    {
        SCOPED_TRACE (folderExists ? "empty folder" : "missing folder");
        // Both passes start without a folder; the second adds an empty subfolder, which gives no
        // sub-menu.
        folder.deleteRecursively();
        if (folderExists)
            folder.getChildFile ("Empty").createDirectory();

        const auto menu = bar->buildPresetMenu();
        EXPECT_EQ (rowsOf (menu), (std::vector<MenuRow> { { -1, "Load levels from preset", true }, { 0, "---", true }, { -1, "Save as...", true },
                                                          { -1, "Open preset from file...", true }, { -1, "Show preset folder...", true } }));
        // The whole state is compared: with nothing scanned both arrows do nothing and raise no
        // alert.
        const auto before = stateOf (*instance);
        bar->previousPreset();
        bar->nextPreset();
        EXPECT_EQ (stateOf (*instance), before);
        EXPECT_TRUE (dialogs.alerts.empty());

        // The folder is made when missing, then shown.
        shownFolders.clear();
        folder.deleteRecursively();
        ASSERT_TRUE (choose (menu, "Show preset folder..."));
        EXPECT_TRUE (folder.isDirectory());
        EXPECT_EQ (shownFolders, std::vector<juce::File> { folder });
    }
}

TEST_F (MenuBarTest, APresetThatDoesNotLoadChangesNothingButTheIndex)
{
    writePreset ("A/good.qfrp", 11.0f);
    // This instance's full state bytes; a third of them makes the truncated preset.
    const auto full = stateOf (*instance);
    juce::ValueTree otherType ("QF_OTHER_PLUGIN_STATE");
    // A valid value tree of another type, serialised the same way.
    const auto other = [&] { juce::MemoryOutputStream out; otherType.writeToStream (out); return out.getMemoryBlock(); }();

    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> make;
    };
    // Seven ways a file can fail to load: empty, truncated, another tree type, random bytes, 9 MiB
    // of zeros, a folder with a preset's name, and a file that was scanned and then deleted.
    const std::vector<Case> cases {
        { "empty", [] (const juce::File& f) { f.create(); } },
        { "truncated", [&] (const juce::File& f) { f.replaceWithData (full.getData(), full.getSize() / 3); } },
        { "another tree type", [&] (const juce::File& f) { f.replaceWithData (other.getData(), other.getSize()); } },
        { "random bytes", [] (const juce::File& f)
          {
              // Seed 7 gives the same bytes on every run.
              juce::Random random (7);
              juce::MemoryBlock bytes (4096);
              random.fillBitsRandomly (bytes.getData(), bytes.getSize());
              f.replaceWithData (bytes.getData(), bytes.getSize());
          } },
        { "too large", [] (const juce::File& f) { const juce::MemoryBlock z (9 * 1024 * 1024, true); f.replaceWithData (z.getData(), z.getSize()); } },
        { "a folder named like a preset", [] (const juce::File& f) { f.createDirectory(); } },
        { "deleted after the scan", [] (const juce::File&) {} },
    };

    enum Route
    {
        menu,
        arrow,
        openDialog
    };

    // Counts passes so each bad file gets a fresh name.
    int n = 0;
    // Every case runs through each route: loading from the menu, stepping with the next arrow and
    // completing the open dialog.
    for (const auto route : { menu, arrow, openDialog })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (route == menu ? "menu" : route == arrow ? "arrow" : "open dialog") + ": " + c.what);
            const auto deletedAfterScan = juce::String (c.what) == "deleted after the scan";
            const auto isFolder = juce::String (c.what) == "a folder named like a preset";
            if (route == arrow && isFolder)
                continue; // the scan lists files only: no arrow reaches it

            // Z is wiped on each pass, so the scan holds at most one bad file.
            folder.getChildFile ("Z").deleteRecursively();
            const auto file = folder.getChildFile ("Z").getChildFile ("bad" + juce::String (n++) + ".qfrp");
            file.getParentDirectory().createDirectory();
            // A real preset is written so that the scan lists it; it is deleted right after the
            // rescan.
            if (deletedAfterScan)
                writePreset ("Z/" + file.getFileName(), 99.0f);
            else
                c.make (file);

            bar->rescanPresetFiles();
            if (deletedAfterScan)
                file.deleteRecursively();

            // The arrow starts on the good preset, with the bad file next in the scan.
            if (route == arrow)
            {
                // The scan holds A/good and then Z/bad, so next from index 0 reaches the bad file.
                ASSERT_EQ (bar->getPresetFiles().size(), 2);
                bar->loadPresetFromFile (bar->getPresetFiles()[0]);
                ASSERT_EQ (bar->getPresetNameShown(), "good");
            }

            // Attack 77 marks a state that any partial load would disturb; after the failed load
            // the whole state, the selection, the shown name and the undo flags are compared.
            registry.setParamValue (nullptr, attack, 77.0f);
            const auto before = stateOf (*instance);
            const auto presetBefore = na (selectedPreset).toString();
            const auto nameBefore = bar->getPresetNameShown();
            const auto undoBefore = na (canUndo), redoBefore = na (canRedo);
            dialogs.alerts.clear();

            switch (route)
            {
                case menu: bar->loadPresetFromFile (file); break;
                case arrow: bar->nextPreset(); break;
                case openDialog:
                    dialogs.choosers.clear();
                    bar->menuClosed (MenuBar::loadPresetItem);
                    pumpMessages (2);
                    ASSERT_EQ (dialogs.choosers.size(), 1u);
                    dialogs.choosers[0].complete (file);
                    break;
            }
            pumpMessages (2);

            EXPECT_EQ (stateOf (*instance), before);
            EXPECT_EQ (na (selectedPreset).toString(), presetBefore);
            EXPECT_EQ (bar->getPresetNameShown(), nameBefore);
            // equalsWithSameType also catches a flag that keeps its value but changes its var
            // type.
            EXPECT_TRUE (na (canUndo).equalsWithSameType (undoBefore));
            EXPECT_TRUE (na (canRedo).equalsWithSameType (redoBefore));
            if (route == arrow)
                EXPECT_EQ (bar->getCurrentPresetIndex(), 1) << "the index moves, so the arrows can step past";

            // Every route gives exactly one alert, with the same title and text.
            ASSERT_EQ (dialogs.alerts.size(), 1u);
            EXPECT_EQ (dialogs.alerts[0].first, "The preset file could not be opened.");
            EXPECT_EQ (dialogs.alerts[0].second, "It could be corrupt, from another Quillfen plug-in, or it was written by an incompatible version of this plug-in.");
        }
}

TEST_F (MenuBarTest, ThePreviousArrowWithAStaleIndexStaysInsideTheList)
{
    writeTheFolderOfFourThings();
    // From Default three steps go to 0, 1 and 2: x, y and z.
    bar->nextPreset();
    bar->nextPreset();
    bar->nextPreset();
    ASSERT_EQ (bar->getCurrentPresetIndex(), 2);

    // Two files go; the scan at the menu's opening finds one.
    folder.getChildFile ("b").deleteRecursively();
    folder.getChildFile ("z.qfrp").deleteFile();
    // Building the menu rescans, and only A/x is left.
    bar->buildPresetMenu();
    ASSERT_EQ (bar->getPresetFiles().size(), 1);
    dialogs.alerts.clear();

    // The stale index 2 lies past a list of one; previous lands on index 0 and loads x, whose
    // attack is 11.
    bar->previousPreset();
    EXPECT_EQ (bar->getCurrentPresetIndex(), 0);
    EXPECT_EQ (bar->getPresetNameShown(), "x");
    EXPECT_FLOAT_EQ (attackNow(), 11.0f);
    EXPECT_TRUE (dialogs.alerts.empty()) << "no empty file reached the loader";
}

TEST_F (MenuBarTest, TheUsbButtonShowsTheLink)
{
    auto& usb = bar->getUsbButton();
    const auto highlight = juce::Colour (0xff0092ff), normal = juce::Colour (0xffb3b6bd);
    EXPECT_FALSE (usb.isBlinking());
    EXPECT_EQ (usb.normalColour, normal);

    auto unit = link.plug (1111);
    // With a unit present but not linked here the button blinks, starting at the normal colour;
    // one timer tick switches it to the highlight.
    link.advance();
    EXPECT_TRUE (usb.isBlinking()) << "a unit waits on USB";
    EXPECT_EQ (usb.normalColour, normal) << "blinking starts at the normal colour";
    usb.timerCallback();
    EXPECT_EQ (usb.normalColour, highlight);

    // Another instance takes the only unit: it still counts as present here.
    Varnel2PluginInstance other;
    ASSERT_TRUE (linkInstanceTo (other, 1111));
    EXPECT_TRUE (usb.isBlinking());
    // The other instance lets go; the waits end when it reports no link and the manager lists the
    // single unit as free.
    other.disconnectHardware();
    other.stopTimer();
    ASSERT_TRUE (pumpUntil ([&] { return ! (bool) other.varnelParamsManager.getNonAutomatableParamValue (isConnected); }, 5000));
    ASSERT_TRUE (pumpUntil ([&]
    {
        link.advance (HidManager::serviceIntervalMs);
        const auto rows = link.manager->getConnectionList();
        return rows->size() == 1 && rows->front().status == Varnel2HidManager::statusFree;
    }, 5000));

    // Linked here: steady highlight.
    bar->connectUnit (1111);
    link.advance (HidManager::serviceIntervalMs);
    ASSERT_TRUE (pumpUntil ([this] { return (bool) na (isConnected); }, 5000));
    EXPECT_FALSE (usb.isBlinking());
    EXPECT_EQ (usb.normalColour, highlight);

    // Unlinked but still plugged, the button blinks again; once the unit is unplugged it stops on
    // the normal colour.
    bar->disconnectUnit();
    ASSERT_TRUE (pumpUntil ([this] { return ! (bool) na (isConnected); }, 5000));
    EXPECT_TRUE (usb.isBlinking());

    link.unplug (unit);
    link.advance();
    pumpMessages (2);
    EXPECT_FALSE (usb.isBlinking());
    EXPECT_EQ (usb.normalColour, normal);

    // The hint the USB button gives and takes back.
    usb.onMouseEnterFunc();
    EXPECT_EQ (na (hintDescription).toString(), MenuBar::usbHint);
    usb.onMouseExitFunc();
    EXPECT_EQ (na (hintDescription).toString(), "");
}

TEST_F (MenuBarTest, TheSettingsWindowIsBuiltAtTheEditorsScaleAndClosesWithTheBar)
{
    shell().setVisible (true);
    // Content size follows editorSize: 720 by 200 at 1.0 and 1008 by 280 at 1.4.
    for (const auto& [scale, width, height] : { std::tuple { 1.0, 720, 200 }, std::tuple { 1.4, 1008, 280 } })
    {
        SCOPED_TRACE (scale);
        registry.setNonAutomatableParamValue (nullptr, editorSize, scale);
        bar->fftSettingsButton.triggerClick();
        pumpMessages (2);
        auto* window = bar->getFftSettingsWindow();
        ASSERT_NE (window, nullptr);
        EXPECT_TRUE ((bool) na (fftSettingsWindowOpen));
        EXPECT_EQ (window->content.getWidth(), width);
        EXPECT_EQ (window->content.getHeight(), height);
        EXPECT_EQ (window->getName(), "QF Meters");
        EXPECT_TRUE (window->isAlwaysOnTop());
        // The window opens centred on the editor's screen bounds.
        EXPECT_EQ (window->getBounds().getCentre(), shell().getScreenBounds().getCentre());

        // "Analyser settings" while open gives a fresh window.
        const juce::Component::SafePointer<VN2_FFT_SettingsWindow> old (window);
        bar->menuClosed (MenuBar::analyserSettingsItem);
        EXPECT_EQ (old, nullptr) << "the old one is gone";
        window = bar->getFftSettingsWindow();
        ASSERT_NE (window, nullptr);

        // The close button and Escape close it and turn the toggle off.
        if (scale == 1.0)
            window->closeButtonPressed();
        else
            EXPECT_TRUE (window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (bar->getFftSettingsWindow(), nullptr);
        EXPECT_FALSE ((bool) na (fftSettingsWindowOpen));
        EXPECT_FALSE (bar->fftSettingsButton.getToggleState());
    }

    // A stored open window does not open with a new editor; closing the editor deletes an open one.
    bar->menuClosed (MenuBar::analyserSettingsItem);
    ASSERT_NE (bar->getFftSettingsWindow(), nullptr);
    juce::Component::SafePointer<VN2_FFT_SettingsWindow> open (bar->getFftSettingsWindow());
    closeEditor();
    EXPECT_EQ (open, nullptr);
    EXPECT_FALSE ((bool) na (fftSettingsWindowOpen));

    registry.setNonAutomatableParamValue (nullptr, fftSettingsWindowOpen, true);
    registry.setNonAutomatableParamValue (nullptr, analyserOnOff, true);
    registry.setNonAutomatableParamValue (nullptr, windowMeterOpened, true);
    auto& reopened = openEditor().menuBar;
    // The stored open flag is not acted on, while the analyser and meters toggles follow their
    // stored flags.
    EXPECT_EQ (reopened.getFftSettingsWindow(), nullptr);
    EXPECT_FALSE (reopened.fftSettingsButton.getToggleState());
    EXPECT_TRUE (reopened.analyserButton.getToggleState()) << "the toggles show what is on";
    EXPECT_TRUE (reopened.metersWindowButton.getToggleState());
}

TEST_F (MenuBarTest, TheBarsOwnButtonsSitBetweenTheKitsOnes)
{
    for (const auto& [w, h] : { std::pair { 985, 25 }, std::pair { 1400, 36 } })
    {
        SCOPED_TRACE (w);
        bar->setBounds (0, 0, w, h);
        const auto& b = bar->buttons;
        const auto hf = (float) h;
        // The preset name button, 0.17 of the width, is centred in the gap between the main menu
        // button and undo; at 985 it is (int) 167.45 = 167 wide, with an arrow square of side h on
        // each side.
        const auto nameX = (int) ((float) b[QfMainMenu::mainMenuButton]->getRight()
                                  + ((float) (b[QfMainMenu::undoButton]->getX() - b[QfMainMenu::mainMenuButton]->getRight()) - 0.17f * (float) w) / 2.0f);
        EXPECT_EQ (bar->presetNameButton.getBounds(), juce::Rectangle<int> (nameX, 0, (int) (0.17f * (float) w), h));
        EXPECT_EQ (bar->presetPrevButton.getBounds(), juce::Rectangle<int> (nameX - h, 0, h, h));
        EXPECT_EQ (bar->presetNextButton.getBounds(), juce::Rectangle<int> (bar->presetNameButton.getRight(), 0, h, h));

        const auto resetRight = b[QfMainMenu::resetButton]->getRight();
        // Settings sits midway between reset and USB; at h 36 the toggles are round(46.8) = 47
        // wide, settings round(28.8) = 29, and the meters button starts 2 times 47 + round(21.6) =
        // 116 to its left.
        const auto settingsX = resetRight + (b[QfMainMenu::usbButton]->getX() - resetRight) / 2;
        const auto toggle = juce::roundToInt (1.3f * hf);
        EXPECT_EQ (bar->fftSettingsButton.getBounds(), juce::Rectangle<int> (settingsX, 0, juce::roundToInt (0.8f * hf), h));
        EXPECT_EQ (bar->analyserButton.getBounds(), juce::Rectangle<int> (settingsX - toggle, 0, toggle, h));
        EXPECT_EQ (bar->metersWindowButton.getBounds(), juce::Rectangle<int> (settingsX - 2 * toggle - juce::roundToInt (0.6f * hf), 0, toggle, h));
        EXPECT_LT (bar->presetNextButton.getRight(), b[QfMainMenu::undoButton]->getX()) << "the preset group fits before undo";
        EXPECT_GT (bar->metersWindowButton.getX(), resetRight);
    }
}

TEST_F (MenuBarTest, RecallHardwareSettingsSendsTheUnitTheSettingsItHadWhenLinked)
{
    // The link's time is the test's: the bridge's clocks follow it.
    instance->prepareBridge = [this] (Varnel2HidBridge& bridge)
    {
        // Both bridge clocks are set by the test, the steady one following the link's clock.
        bridge.setClock ([this] { return link.clock.nowMs; });
        bridge.setWallClock ([] { return (juce::int64) 1700000000000; });
    };
    const auto run = [this] (double ms)
    {
        // Time moves in 4 ms steps with one message turn each, so bridge and message-thread work
        // interleave.
        for (double t = 0; t < ms; t += 4.0)
        {
            link.advance (4.0);
            pumpMessages (1);
        }
    };
    // The attack held in the unit's current frame.
    const auto unitAttack = [] (const Varnel2SimulatedUnit& unit) { return HidParamTools::readHidUnitValue (unit.getFrame().data(), attack); };

    auto unit = std::make_shared<Varnel2SimulatedUnit> (7777, 1, 3, 4.0);
    link.plug (unit);
    // After 250 ms the unit's own attack is read, before any link exists.
    run (250.0);
    const auto own = unitAttack (*unit);
    // The plug-in's attack is set to 77, and after linking the unit is expected to hold a
    // different value from its own.
    registry.setParamValue (nullptr, attack, 77.0f);

    bar->connectUnit (7777);
    run (200.0);
    ASSERT_TRUE ((bool) na (isConnected));
    ASSERT_NE (unitAttack (*unit), own) << "the unit took the plug-in's attack when linked";

    // Recall is sent, then 1500 ms are run for the unit to get back the value it had before the
    // link.
    bar->menuClosed (MenuBar::recallHardwareSettingsItem);
    pumpMessages (2);
    run (1500.0);
    EXPECT_EQ (unitAttack (*unit), own) << "and has its own back";
}
