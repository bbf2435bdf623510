#include <EditorFixture.h>
#include <GuiTestKit.h>
#include "MasterStripWiring.h"

#include <gui/look/Palettes.h>
#include <gui/widgets/VN2_MasterSlider.h>

using namespace ParamData;

namespace
{
// Where the master strip puts its input bar, in design pixels.
const juce::Rectangle<float> barArea { 15.0f, 45.0f, 160.0f, 10.0f };

// A pixel counts as the value pill when it is nearer the accent colour than the track.
bool isPill (juce::Colour c)
{
    return c.getGreen() > (VN2_Colours::Main_color.getGreen() + VN2_Colours::MasterSliderBackground.getGreen()) / 2;
}

class MasterSliderTest : public ::testing::TestWithParam<float>
{
protected:
    float s() const { return GetParam(); }

    // The pill as drawn, and the pixel tolerance of an antialiased edge in component units.
    juce::Rectangle<float> drawnPill (VN2_MasterSlider& bar) const
    {
        const auto picture = qf_test::render (bar, s());
        return picture.inkBounds (bar.getLocalBounds().toFloat(), isPill);
    }

    float edge() const { return 1.0f / s() + 0.01f; }

    void expectNear (juce::Rectangle<float> drawn, juce::Rectangle<float> expected) const
    {
        SCOPED_TRACE ("drawn " + drawn.toString().toStdString() + ", expected " + expected.toString().toStdString());
        EXPECT_NEAR (drawn.getX(), expected.getX(), edge());
        EXPECT_NEAR (drawn.getY(), expected.getY(), edge());
        EXPECT_NEAR (drawn.getRight(), expected.getRight(), edge());
        EXPECT_NEAR (drawn.getBottom(), expected.getBottom(), edge());
    }

    EditorRig rig { GetParam() };
};
} // namespace

TEST_P (MasterSliderTest, TakesTheEditorsScaleAtLayout)
{
    auto& bar = rig.make<VN2_MasterSlider> (barArea, juce::String());
    EXPECT_FLOAT_EQ (bar.uiScale, s());
    EXPECT_FLOAT_EQ (bar.barHeight, 10.0f * s());
    EXPECT_FLOAT_EQ (bar.innerHeight, 10.0f * s() - 2.0f * s());
}

TEST_P (MasterSliderTest, AtTheStartThePillIsADiscInsetByTheScale)
{
    auto& bar = rig.make<VN2_MasterSlider> (barArea, juce::String());
    bar.setQfNormalisableRange ({ 0.0, 20.0, 0.1 }, 0.0);
    bar.setValue (0.0, juce::dontSendNotification);

    const auto inner = bar.innerHeight;
    expectNear (drawnPill (bar), { s(), s(), inner, inner });

    const auto picture = qf_test::render (bar, s());
    const auto centre = s() + inner / 2.0f;
    EXPECT_TRUE (colourNear (picture.at (centre, centre), VN2_Colours::Main_color));
    // Beyond the disc, and in the inset above it, the track.
    EXPECT_TRUE (colourNear (picture.at (s() + inner + 2.0f, centre), VN2_Colours::MasterSliderBackground));
    EXPECT_TRUE (colourNear (picture.at (centre, s() / 2.0f), VN2_Colours::MasterSliderBackground));
}

TEST_P (MasterSliderTest, AtTheEndThePillSpansTheTrackLessTheScale)
{
    auto& bar = rig.make<VN2_MasterSlider> (barArea, juce::String());
    bar.setQfNormalisableRange ({ 0.0, 20.0, 0.1 }, 0.0);
    bar.setValue (20.0, juce::dontSendNotification);

    const auto w = (float) bar.getWidth();
    expectNear (drawnPill (bar), { s(), s(), w - 2.0f * s(), bar.innerHeight });
}

TEST_P (MasterSliderTest, TheOutputBarAtOneReachesHalfWay)
{
    auto& bar = rig.make<VN2_MasterSlider> (barArea, juce::String());
    bar.setQfNormalisableRange ({ -10.0, 12.0, 0.1 }, 0.0);
    bar.setValue (1.0, juce::dontSendNotification);

    const auto w = (float) bar.getWidth();
    const auto freeLength = w - 2.0f * s() - bar.innerHeight;
    expectNear (drawnPill (bar), { s(), s(), freeLength * 0.5f + bar.innerHeight, bar.innerHeight });
}

TEST_P (MasterSliderTest, CtrlClickOnTheOutputBarTakesTheOffsetOfTheMoment)
{
    auto& registry = rig.registry;
    const auto offsetReset = [&registry] { return -(double) registry.getNonAutomatableParamValue (outGainOffset); };

    registry.setNonAutomatableParamValue (nullptr, outGainOffset, 0.0);
    auto& bar = rig.make<VN2_MasterSlider> (barArea.translated (0.0f, 45.0f), juce::String());
    bar.setQfNormalisableRange ({ -10.0, 12.0, 0.1 }, offsetReset());
    bar.resetValueFunction = offsetReset;
    bar.setValue (4.0, juce::dontSendNotification);
    MasterStripWiring strip (bar, registry, outputGain);

    // The unit reports another offset after the strip was built.
    registry.setNonAutomatableParamValue (nullptr, outGainOffset, 1.5);

    GestureRecorder recorder (registry, { outputGain }, {});
    MouseDriver mouse (bar);
    mouse.hold (juce::ModifierKeys::commandModifier);
    mouse.click (mouse.centre());

    ASSERT_EQ (recorder.log.size(), 3u);
    EXPECT_EQ (recorder.lines().front(), "begin P6");
    EXPECT_NEAR ((double) recorder.log[1].value, -1.5, 1.0e-5);
    EXPECT_EQ (recorder.lines().back(), "end P6");
    EXPECT_NEAR (registry.getParamValue (outputGain), -1.5f, 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P (AtUiScale, MasterSliderTest, ::testing::Values (1.0f, 2.0f));
