#include <gui/look/Palettes.h>
#include <gui/meters/ThresholdMarkerHorizontal.h>
#include <gui/meters/ThresholdMarkerVertical.h>
#include <gui/meters/VN2_ClippDiode.h>
#include <gui/meters/VN2_GainMonitorHorizontal.h>
#include <gui/meters/VN2_GainMonitorVertical.h>
#include <gui/meters/VN2_MeterDbToDimensionTranslator.h>
#include <gui/meters/VN2_MeterRullerVertical.h>

#include <EditorFixture.h>
#include <GuiTestKit.h>

// The editor strip's primitives read the editor's UI scale; the meters window's horizontal ones keep 1.
namespace
{
const juce::Colour yellow = VN2_Colours::Yellow;
const juce::Colour frame = VN2_Colours::Background;

struct Probe
{
    float x, y;
    juce::Colour expected;
};

TEST (EditorScale, MarkerFramesAndNotchesDoubleAtScaleTwo)
{
    EditorRig rig (2.0f);
    ASSERT_EQ (rig.editor->getWidth(), 1970);
    auto& marker = rig.make<ThresholdMarkerVertical> ({ 0, 0, 20, 10 });
    ASSERT_EQ (marker.getBounds().getWidth(), 40);
    EXPECT_EQ (marker.scale, 2.0f);

    struct Case
    {
        int state;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases {
        { 0, { { 3.5f, 10, frame }, { 4.5f, 10, yellow.withAlpha ((juce::uint8) 0xbf) }, { 20, 3.5f, frame }, { 20, 4.5f, yellow.withAlpha ((juce::uint8) 0xbf) } } },
        { 1, { { 1, 4, yellow }, { 2.5f, 4, frame }, { 5.5f, 4, frame }, { 6.5f, 6.5f, yellow }, { 1, 9, frame }, { 3, 9, frame }, { 39, 11, frame } } },
        { 2, { { 1, 4, yellow }, { 3, 4, frame }, { 5.5f, 4, frame }, { 6.5f, 6.5f, yellow }, { 1, 9, frame }, { 38.5f, 11, frame } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "state " << c.state);
        marker.state = c.state;
        const auto r = qf_test::render (marker);
        for (const auto& p : c.probes)
            EXPECT_TRUE (colourNear (r.at (p.x, p.y), p.expected, 6)) << "at (" << p.x << ", " << p.y << ")";
    }
}

TEST (EditorScale, VerticalBarRulerAndDiodeFollowTheEditorScale)
{
    for (float uiScale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (testing::Message() << "UI scale " << uiScale);
        EditorRig rig (uiScale);
        VN2_MeterDbToDimensionTranslator translator;
        translator.scaleType = 0;
        translator.dimension = 300.0f * uiScale;

        auto& diode = rig.make<VN2_ClippDiode> ({ 100, 20, 20, 8 });
        auto& bar = rig.make<VN2_GainMonitorVertical> ({ 100, 30, 20, 300 }, translator, diode);
        auto& ruler = rig.make<VN2_MeterRullerVertical> ({ 80, 30, 10, 300 }, translator);
        auto& wide = rig.make<VN2_GainMonitorHorizontal> ({ 200, 30, 300, 20 }, translator, diode);

        EXPECT_EQ (bar.scale, uiScale);
        EXPECT_EQ (bar.holdThickness, 4.0f * uiScale);
        EXPECT_EQ (wide.holdThickness, 5.0f);
        EXPECT_EQ (diode.outerNeu->blur, juce::roundToInt (5.0f * uiScale));
        EXPECT_EQ (ruler.scale, uiScale);
        EXPECT_EQ (ruler.textComponent->textHeight, juce::roundToInt (14.0f * uiScale));
        EXPECT_EQ (ruler.textComponent->textWidth, (int) (30.0f * uiScale));
        EXPECT_EQ (ruler.textComponent->getParentComponent(), rig.editor);
        const auto rb = ruler.getBounds();
        EXPECT_EQ (ruler.textComponent->getBounds(),
                   juce::Rectangle<int> (rb.getRight(), rb.getY() - ruler.textComponent->textHeight / 2,
                                         ruler.textComponent->textWidth, rb.getHeight() + ruler.textComponent->textHeight));

        // The hold mark at -6 dB, centred on its position, as thick as the scale makes it.
        bar.level = -12.0f;
        bar.holdLevel = -6.0f;
        const auto r = qf_test::render (bar);
        const auto hold = r.inkBounds (bar.getLocalBounds().toFloat(), [] (juce::Colour c) { return qf_test::coloursNear (c, juce::Colours::white, 8); });
        EXPECT_NEAR (hold.getCentreY(), 150.0f / 400.0f * 300.0f * uiScale, 1.0f);
        EXPECT_NEAR (hold.getHeight(), 4.0f * uiScale, 1.0f);
        EXPECT_TRUE (colourNear (r.at (10.0f * uiScale, 200.0f / 400.0f * 300.0f * uiScale + 2.0f), VN2_Colours::Main_color, 6));
        EXPECT_EQ (r.at (10.0f * uiScale, 200.0f / 400.0f * 300.0f * uiScale - 2.0f).getAlpha(), juce::roundToInt (0.12f * 255.0f));
    }
}
} // namespace
