#include <gui/look/Palettes.h>
#include <gui/meters/ThresholdMarkerHorizontal.h>
#include <gui/meters/ThresholdMarkerVertical.h>
#include <gui/meters/VN2_ClippDiode.h>

#include <ComponentRender.h>
#include <MouseDriver.h>
#include <RegistryFixture.h>
#include <gtest/gtest.h>

namespace
{
using qf_test::coloursNear;

const juce::Colour yellow = VN2_Colours::Yellow;
const juce::Colour translucentYellow = VN2_Colours::Yellow.withAlpha ((juce::uint8) 0xbf);
const juce::Colour frame = VN2_Colours::Background;

struct Probe
{
    float x, y;
    juce::Colour expected;
};

struct MarkerCase
{
    const char* name;
    int state;
    std::vector<Probe> vertical;   // notches on the left and right edges
    std::vector<Probe> horizontal; // notches on the top and bottom edges
};

// A 20 x 10 marker at scale 1.
const std::vector<MarkerCase> markerCases {
    { "idle: translucent with a 2-unit frame", 0,
      { { 10, 5, translucentYellow }, { 0.5f, 5, frame }, { 1.5f, 5, frame }, { 2.5f, 5, translucentYellow },
        { 10, 0.5f, frame }, { 10, 9.5f, frame }, { 19.5f, 5, frame } },
      { { 10, 5, translucentYellow }, { 10, 0.5f, frame }, { 10, 2.5f, translucentYellow }, { 0.5f, 5, frame } } },
    { "hover: solid, frame inset by one, notches", 1,
      { { 10, 5, yellow }, { 0.5f, 2.5f, yellow }, { 1.5f, 2.5f, frame }, { 2.5f, 2.5f, frame }, { 3.5f, 3.5f, yellow },
        { 0.5f, 4.5f, frame }, { 19.5f, 5.5f, frame }, { 19.5f, 2.5f, yellow }, { 10, 0.5f, yellow } },
      { { 10, 5, yellow }, { 5, 0.5f, yellow }, { 9.5f, 0.5f, frame }, { 10.5f, 9.5f, frame }, { 15, 9.5f, yellow },
        { 0.5f, 5, yellow } } },
    { "pressed: quarter-unit margin, thinner frame, longer notches", 2,
      { { 10, 5, yellow }, { 2.5f, 2.5f, frame }, { 3.5f, 3.5f, yellow }, { 0.5f, 4.5f, frame }, { 19.5f, 5.5f, frame } },
      { { 10, 5, yellow }, { 2.5f, 2.5f, frame }, { 9.5f, 0.5f, frame }, { 10.5f, 9.5f, frame } } },
};

template <typename Marker>
void checkMarker (const MarkerCase& c, const std::vector<Probe>& probes, const char* variant)
{
    SCOPED_TRACE (testing::Message() << c.name << ", " << variant);
    Marker marker;
    marker.setBounds (0, 0, 20, 10);
    marker.state = c.state;
    EXPECT_EQ (marker.scale, 1.0f);

    const auto r = qf_test::render (marker);
    for (const auto& p : probes)
        EXPECT_TRUE (coloursNear (r.at (p.x, p.y), p.expected, 6))
            << "at (" << p.x << ", " << p.y << "): " << r.at (p.x, p.y).toDisplayString (true) << ", wanted "
            << p.expected.toDisplayString (true);
}

TEST (ThresholdMarkers, EachStateDrawsItsFillFrameAndNotches)
{
    for (const auto& c : markerCases)
    {
        checkMarker<ThresholdMarkerVertical> (c, c.vertical, "vertical");
        checkMarker<ThresholdMarkerHorizontal> (c, c.horizontal, "horizontal");
    }
}

TEST (ThresholdMarkers, PressedLeavesAQuarterUnitMargin)
{
    ThresholdMarkerVertical marker;
    marker.setBounds (0, 0, 20, 10);
    marker.state = 2;
    // At 4x a quarter unit is one whole pixel.
    const auto r = qf_test::render (marker, 4.0f);
    EXPECT_EQ (r.at (10.1f, 0.1f).getAlpha(), 0);
    EXPECT_TRUE (coloursNear (r.at (10.1f, 0.3f), yellow, 6));
    EXPECT_EQ (r.at (5.0f, 9.9f).getAlpha(), 0);
}

TEST (ThresholdMarkers, AStateOutsideTheThreeDrawsNothing)
{
    ThresholdMarkerHorizontal marker;
    marker.setBounds (0, 0, 20, 10);
    marker.state = 3;
    const auto r = qf_test::render (marker);
    EXPECT_TRUE (r.inkBounds ({ 0, 0, 20, 10 }, [] (juce::Colour c) { return c.getAlpha() > 0; }).isEmpty());
}

// ---------------------------------------------------------------------------------------------------------
struct DiodeRig
{
    DiodeRig()
    {
        parent.setBounds (0, 0, 60, 140);
        parent.addAndMakeVisible (diode);
        // Tall enough that the end pixels sample the gradient at its ends.
        diode.setBounds (20, 20, 10, 100);
    }

    // The glow lies outside the diode, in the parent: a point just left of the diode.
    juce::Colour glowBeside() { return qf_test::renderInParent (diode, 1.0f, 8).at (-1.5f, 50.0f); }

    juce::Component parent;
    VN2_ClippDiode diode;
};

void expectDimGradient (VN2_ClippDiode& diode)
{
    const auto r = qf_test::render (diode);
    EXPECT_NEAR (r.at (5, 0.5f).getAlpha(), 26, 2);
    EXPECT_NEAR (r.at (5, 99.5f).getAlpha(), 26, 2);
    EXPECT_EQ (r.at (5, 50).getAlpha(), 51);
    EXPECT_TRUE (coloursNear (r.at (5, 50).withAlpha ((juce::uint8) 255), VN2_Colours::clipDiodeColour1, 3));
}

TEST (ClipDiode, DimUntilLitSolidWithGlowWhileLit)
{
    DiodeRig rig;
    {
        SCOPED_TRACE ("never lit");
        expectDimGradient (rig.diode);
        EXPECT_FALSE (rig.diode.outerNeu->isVisible());
        EXPECT_EQ (rig.glowBeside().getAlpha(), 0);
    }
    {
        SCOPED_TRACE ("lit");
        rig.diode.light();
        const auto r = qf_test::render (rig.diode);
        EXPECT_EQ (r.at (5, 0.5f), juce::Colour (0xffd60000));
        EXPECT_EQ (r.at (5, 10), juce::Colour (0xffd60000));
        EXPECT_TRUE (rig.diode.outerNeu->isVisible());
        const auto glow = rig.glowBeside();
        EXPECT_GT (glow.getAlpha(), 0);
        EXPECT_GT (glow.getRed(), glow.getGreen());
    }
    {
        SCOPED_TRACE ("unlit again");
        rig.diode.unlight();
        expectDimGradient (rig.diode);
        EXPECT_FALSE (rig.diode.outerNeu->isVisible());
        EXPECT_EQ (rig.glowBeside().getAlpha(), 0);
    }
}

TEST (ClipDiode, BrightnessSaturatesAndNeverWraps)
{
    DiodeRig rig;
    rig.diode.brightness = 1.5f;
    auto r = qf_test::render (rig.diode);
    EXPECT_EQ (r.at (5, 50).getAlpha(), 255);
    EXPECT_NEAR (r.at (5, 0.5f).getAlpha(), 192, 3);

    rig.diode.light (1.5f);
    EXPECT_EQ (qf_test::render (rig.diode).at (5, 50), juce::Colour (0xffd60000));

    rig.diode.unlight();
    rig.diode.brightness = -0.5f;
    r = qf_test::render (rig.diode);
    EXPECT_EQ (r.at (5, 50).getAlpha(), 0);
}

TEST (ClipDiode, HoverWritesTheGivenHintId)
{
    TestRegistryInstance instance;
    auto& registry = instance.registry();
    DiodeRig rig;
    rig.diode.setHintParamId (registry, 1, 42);

    MouseDriver mouse (rig.diode);
    mouse.enter ({ 5, 5 });
    EXPECT_EQ ((int) registry.getNonAutomatableParamValue (1), 42);
    mouse.exit ({ 50, 50 });
    EXPECT_EQ ((int) registry.getNonAutomatableParamValue (1), -1);
}
} // namespace
