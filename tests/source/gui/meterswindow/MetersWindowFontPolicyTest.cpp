#include <source/gui/editor/GuiFixture.h>

using namespace ParamData;

using MetersWindowFontPolicyTest = GuiFixture;

// The meters' texts name "Helvetica Neue": the window holds the policy for as long as it lives, without the editor.
TEST_F (MetersWindowFontPolicyTest, TheWindowHoldsTheFontPolicyWhileOpen)
{
    const auto before = QfFontPolicy::getNumHolders();

    registry.setNonAutomatableParamValue (nullptr, windowMeterOpened, true);
    ASSERT_NE (metersWindow(), nullptr);
    EXPECT_EQ (QfFontPolicy::getNumHolders(), before + 1);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), QfFontPolicy::getInstalled());

    registry.setNonAutomatableParamValue (nullptr, windowMeterOpened, false);
    pumpMessages (2);
    ASSERT_EQ (metersWindow(), nullptr);
    EXPECT_EQ (QfFontPolicy::getNumHolders(), before);

    {
        auto& editor = openEditor();
        EXPECT_EQ (QfFontPolicy::getNumHolders(), before + 1);
        EXPECT_EQ (editor.getLookAndFeel().findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff36383du);
    }
    closeEditor();
    EXPECT_EQ (QfFontPolicy::getNumHolders(), before);
}
