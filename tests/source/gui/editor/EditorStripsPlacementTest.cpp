/*
 * Sizes the editor from EditorRig at several widths, with the three band flags all on or all off,
 * and checks the bounds and scale of the meters and master strips and a few of their children. It
 * then checks that both strips are named, are children of the editor and show registry values set
 * before it was built.
 */
#include <EditorFixture.h>
#include <GuiTestKit.h>

using namespace ParamData;

// The two strips in their places in the editor, at the design width, at 1400 and at twice the design size, with
// and without the bands that push them down.
TEST (EditorStrips, TheStripsTakeTheirRowsOfTheLayoutTable)
{
    struct Case
    {
        int width;
        bool bands;
        juce::Rectangle<int> meters, master;
    };
    // At the design width 985 the bands push both strips down by 100 (45 to 145); at 1970 every
    // figure doubles, so meters x goes from 20 to 40 and height from 410 to 820.
    const std::vector<Case> cases {
        { 985, false, { 20, 45, 180, 410 }, { 220, 45, 191, 115 } },
        { 985, true, { 20, 145, 180, 410 }, { 220, 145, 191, 115 } },
        { 1400, true, { 28, 206, 256, 583 }, { 313, 206, 271, 163 } },
        { 1970, false, { 40, 90, 360, 820 }, { 440, 90, 382, 230 } },
        { 492, false, { 10, 22, 90, 205 }, { 110, 22, 95, 57 } },
    };

    EditorRig rig;
    auto& editor = *rig.editor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << (c.bands ? " with bands" : ""));
        for (auto id : { hintsVisible, snapshotVisible, analyserOnOff })
            rig.registry.setNonAutomatableParamValue (nullptr, id, c.bands);
        const auto s = (float) c.width / 985.0f;
        // Height keeps the design ratio, 545 or 885 with bands: 1400 with bands gives 885 times
        // 1400/985, about 1257.9, rounded to 1258.
        editor.setSize (c.width, juce::roundToInt ((c.bands ? 885.0f : 545.0f) * s));
        ASSERT_EQ (editor.getWidth(), c.width);

        EXPECT_EQ (editor.metersStrip.getBounds(), c.meters);
        EXPECT_EQ (editor.masterStrip.getBounds(), c.master);
        // Each strip lays its children out at the editor's scale.
        EXPECT_FLOAT_EQ (editor.metersStrip.scale, s);
        EXPECT_EQ (editor.masterStrip.engageButton.getX(), juce::roundToInt (15.0f * s));
        EXPECT_EQ (editor.metersStrip.inBars[0]->getY(), juce::roundToInt (29.0f * s));
        EXPECT_TRUE (editor.metersStrip.isAlwaysOnTop());
    }
}

TEST (EditorStrips, AreNamedAndFollowTheRegistryFromTheStart)
{
    EditorRig rig;
    rig.registry.setParamValue (nullptr, ParamData::engage, 1.0f);
    rig.registry.setNonAutomatableParamValue (nullptr, auditionId, 5);
    auto& editor = *rig.editor;
    EXPECT_EQ (editor.metersStrip.getName(), "METERS");
    EXPECT_EQ (editor.masterStrip.getName(), "MASTER");
    EXPECT_TRUE (editor.masterStrip.engageButton.getToggleState());
    EXPECT_TRUE (editor.metersStrip.sideButton.getToggleState());
    EXPECT_EQ (editor.metersStrip.getParentComponent(), &editor);
    EXPECT_EQ (editor.masterStrip.getParentComponent(), &editor);
}
