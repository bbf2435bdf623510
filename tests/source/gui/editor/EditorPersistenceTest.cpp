#include "GuiFixture.h"

#include <TemporaryHome.h>

using namespace ParamData;

using EditorPersistenceTest = GuiFixture;

TEST_F (EditorPersistenceTest, ANewInstanceOpensItsEditorAsTheSavedOneWas)
{
    auto& before = openEditor();
    registry.setNonAutomatableParamValue (nullptr, snapshotVisible, true);
    registry.setNonAutomatableParamValue (nullptr, analyserOnOff, true);
    registry.setNonAutomatableParamValue (nullptr, hintsVisible, true);
    before.setSize (1400, 1258);
    before.clipperButton.triggerClick();
    pumpMessages (2);
    ASSERT_EQ ((int) na (contentView), 2);
    const auto savedBounds = before.getLocalBounds();

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    closeEditor();

    Varnel2PluginInstance restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    // The settings reach the registry on the message thread's next turns, before a host opens the editor.
    pumpMessages (4);
    std::unique_ptr<juce::AudioProcessorEditor> holder (restored.createEditorIfNeeded());
    auto& after = dynamic_cast<Varnel2AudioProcessorEditor&> (*holder);

    EXPECT_EQ (after.getLocalBounds(), savedBounds);
    EXPECT_TRUE (after.clipperPage.isVisible());
    EXPECT_FALSE (after.limiterPage.isVisible());
    EXPECT_TRUE (after.clipperButton.getToggleState());
    EXPECT_TRUE (after.snapshotsBar.isVisible());
    EXPECT_TRUE (after.analyserView.isVisible());
    EXPECT_TRUE (after.hintBar.isVisible());

    restored.editorBeingDeleted (holder.get());
    holder.reset();
}

TEST_F (EditorPersistenceTest, APresetChangesNeitherThePageNorTheSize)
{
    TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("Other.qfrp");
    {
        Varnel2PluginInstance other;
        other.varnelParamsManager.setNonAutomatableParamValue (nullptr, contentView, 0);
        other.varnelParamsManager.setNonAutomatableParamValue (nullptr, editorSize, 2.0);
        other.savePresetChosen (file);
    }
    ASSERT_TRUE (file.existsAsFile());

    auto& e = openEditor();
    e.setSize (1400, 775);
    e.clipperButton.triggerClick();
    pumpMessages (2);

    instance->loadPresetFromFile (file);
    pumpMessages (2);

    EXPECT_EQ ((int) na (contentView), 2);
    EXPECT_TRUE (e.clipperPage.isVisible());
    EXPECT_EQ (e.getWidth(), 1400);
    EXPECT_EQ (e.getHeight(), 775);
}
