#include "WidgetFixture.h"

#include <gui/widgets/VN2d_SettingsSwitch.h>
#include <gui/widgets/VN2d_LAF_Methods.h>

using namespace widget_test;

namespace
{
struct Step
{
    enum Kind
    {
        clickSegment, // press and release on segment `arg`
        clickMargin,  // press and release in the inset margin
        setValue,
        unlatch,
    } kind;
    int arg = 0;
};

struct SwitchCase
{
    const char* name;
    int positions;
    std::vector<Step> steps;
    int value;
    int clicks;
    std::vector<int> lit; // segments drawn selected
};

juce::Point<float> inSegment (VN2d_SettingsSwitch& s, int i) { return s.getSegmentBounds (i).getCentre(); }

bool segmentLit (const juce::Image& image, VN2d_SettingsSwitch& s, int i)
{
    const auto r = s.getSegmentBounds (i);
    return near (image.getPixelAt ((int) r.getX() + 3, (int) r.getBottom() - 3), VN2d::Colours::darkRed, 8);
}

void run (VN2d_SettingsSwitch& s, const Step& step)
{
    switch (step.kind)
    {
        case Step::clickSegment:
        {
            MouseDriver (s).click (inSegment (s, step.arg));
            break;
        }
        case Step::clickMargin:
        {
            MouseDriver (s).click ({ 1.0f, 1.0f });
            break;
        }
        case Step::setValue: s.setValue (step.arg); break;
        case Step::unlatch: s.setLatching (false); break;
    }
}
} // namespace

class VN2d_SettingsSwitchCases : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P (VN2d_SettingsSwitchCases, ClicksAndValues)
{
    const auto& c = GetParam();
    VN2d_SettingsSwitch s (c.positions);
    s.setBounds (0, 0, 60 * juce::jmax (1, c.positions), 30);
    int clicks = 0;
    s.onClick = [&] { ++clicks; };

    for (const auto& step : c.steps)
        run (s, step);

    EXPECT_EQ (s.getValue(), c.value);
    EXPECT_EQ (clicks, c.clicks);
    const auto image = qf_test::renderComponent (s);
    for (int i = 0; i < s.getNumPositions(); ++i)
        EXPECT_EQ (segmentLit (image, s, i), std::find (c.lit.begin(), c.lit.end(), i) != c.lit.end()) << "segment " << i;
}

using S = Step;
INSTANTIATE_TEST_SUITE_P (
    Table, VN2d_SettingsSwitchCases,
    ::testing::Values (
        SwitchCase { "new selector", 3, {}, -1, 0, {} },
        SwitchCase { "new one-position switch", 1, {}, 0, 0, {} },
        SwitchCase { "one position: first click lights", 1, { { S::clickSegment, 0 } }, 1, 1, { 0 } },
        SwitchCase { "one position: second click puts out", 1, { { S::clickSegment, 0 }, { S::clickSegment, 0 } }, 0, 2, {} },
        SwitchCase { "momentary: unlatching reports once", 1, { { S::unlatch } }, 0, 1, {} },
        SwitchCase { "momentary: a click reports, nothing stays lit", 1, { { S::unlatch }, { S::clickSegment, 0 } }, 0, 2, {} },
        SwitchCase { "momentary: setValue lights nothing", 1, { { S::unlatch }, { S::setValue, 1 } }, 0, 1, {} },
        SwitchCase { "three: second segment", 3, { { S::clickSegment, 1 } }, 1, 1, { 1 } },
        SwitchCase { "three: the same segment again reports again", 3, { { S::clickSegment, 1 }, { S::clickSegment, 1 } }, 1, 2, { 1 } },
        SwitchCase { "three: a click in the margin does nothing", 3, { { S::clickSegment, 2 }, { S::clickMargin } }, 2, 1, { 2 } },
        SwitchCase { "three: setValue 5 lights the last", 3, { { S::setValue, 5 } }, 2, 0, { 2 } },
        SwitchCase { "three: setValue -7 lights nothing", 3, { { S::setValue, 1 }, { S::setValue, -7 } }, -1, 0, {} },
        SwitchCase { "one position: any non-zero value lights", 1, { { S::setValue, -3 } }, 1, 0, { 0 } },
        SwitchCase { "one position: zero puts out", 1, { { S::setValue, 4 }, { S::setValue, 0 } }, 0, 0, {} },
        SwitchCase { "two positions stay latching", 2, { { S::unlatch }, { S::clickSegment, 1 } }, 1, 1, { 1 } },
        SwitchCase { "no positions: one position", 0, { { S::clickSegment, 0 } }, 1, 1, { 0 } },
        SwitchCase { "fewer than none: one position", -4, { { S::clickSegment, 0 }, { S::clickSegment, 0 } }, 0, 2, {} }),
    [] (const auto& info)
    {
        auto name = juce::String (info.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
        return name.replaceCharacter (' ', '_').toStdString();
    });

TEST (VN2d_SettingsSwitch, ThePressedLabelDarkensUntilTheMouseLeaves)
{
    VN2d_SettingsSwitch s (2);
    s.defineValuesText ({ "ON", "OFF" });
    s.setBounds (0, 0, 160, 30);
    const auto area = s.getSegmentBounds (1).toNearestInt();
    const auto brightest = [&]
    {
        const auto image = qf_test::renderComponent (s);
        int best = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                best = juce::jmax (best, (int) image.getPixelAt (x, y).getGreen());
        return best;
    };

    MouseDriver mouse (s);
    mouse.press (inSegment (s, 1));
    EXPECT_EQ (s.getPressedSegment(), 1);
    const auto pressed = brightest();
    mouse.exit ({ 500.0f, 15.0f });
    EXPECT_EQ (s.getPressedSegment(), -1);
    EXPECT_LT (pressed, brightest()) << "darkened while held, restored on exit";
    EXPECT_EQ (s.getValue(), 1) << "the selection made on the press stays";
}

TEST (VN2d_SettingsSwitch, LabelsInTheirColoursAndAMissingOneEmpty)
{
    VN2d_SettingsSwitch s (3);
    s.defineValuesText ({ "A", "B" }); // one short: the third segment stays empty
    s.setBounds (0, 0, 180, 30);
    s.setValue (0);
    const auto image = qf_test::renderComponent (s);

    const auto ink = [&] (int i, juce::uint8 threshold) { return inkBounds (image, s.getSegmentBounds (i).toNearestInt(), threshold); };
    EXPECT_FALSE (ink (0, 0xf0).isEmpty()) << "white on the selected segment";
    EXPECT_TRUE (ink (1, 0xa0).isEmpty()) << "light grey, not white, elsewhere";
    EXPECT_FALSE (ink (1, 0x80).isEmpty());
    EXPECT_TRUE (ink (2, 0x80).isEmpty());
    EXPECT_TRUE (near (image.getPixelAt (0, 0), juce::Colours::black));
}

using VN2d_SettingsSwitchLayout = WidgetFixture;

TEST_F (VN2d_SettingsSwitchLayout, SegmentsShareTheInsideAtTheWindowScale)
{
    for (const double s : { 1.0, 2.0 })
    {
        setWindowScale (s);
        VN2d_SettingsSwitch toggle (3);
        window->addAndMakeVisible (toggle);
        toggle.setBounds (0, 0, 300, 40);
        const auto inset = 3.5f * (float) s;
        const auto w = (300.0f - 2.0f * inset) / 3.0f;
        EXPECT_FLOAT_EQ (toggle.getFont().getHeight(), 16.0f * (float) s);
        EXPECT_EQ (toggle.getBoxBounds(), juce::Rectangle<float> (0, 0, 300, 40).reduced ((float) s / 2.0f));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (toggle.getSegmentBounds (i), juce::Rectangle<float> (inset + (float) i * w, inset, w, 40.0f - 2.0f * inset));
    }
}
