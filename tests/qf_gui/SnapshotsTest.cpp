#include <GuiTestKit.h>

#include <qf_gui/include_qf_gui.h>

namespace
{
// A registry whose P 0 is the snapshot index 0..31, as in the plug-in.
class SnapshotRegistryInstance : public QfPluginInstance
{
public:
    static QfParamsManager* buildRegistry()
    {
        auto* registry = new QfParamsManager();
        registry->addHostParameter (new QfDawParameter (*registry, 0, "SBNAPSHOT", { 0.0, 31.0, 1.0 }, 0.0f, {},
                                                        juce::AudioProcessorParameter::genericParameter));
        return registry;
    }

    SnapshotRegistryInstance() : QfPluginInstance (buildRegistry(), BusesProperties()) {}

    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    QfParamsManager& registry() { return *paramsManager; }
};

// The bar wired as the editor wires it: a click selects through P 0 with no source, and P 0 lights its key.
struct WiredBar : QfParamsManager::AutomatableParamListener
{
    explicit WiredBar (QfParamsManager& registryToUse) : registry (registryToUse)
    {
        bar.onSnapshotClicked = [this] (int index)
        {
            registry.beginParamGesture (nullptr, 0);
            registry.setParamValue (nullptr, 0, (float) index);
            registry.endParamGesture (nullptr, 0);
        };
        bar.setBounds (0, 0, 970, 100);
        registry.addParamListener (this, 0, QfParamsManager::noInitialCallback);
    }

    ~WiredBar() override { registry.removeParamListener (this, 0); }

    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float value) override
    {
        if (id == 0)
            bar.getButton (juce::jlimit (0, 31, juce::roundToInt (value))).setToggleState (true, juce::dontSendNotification);
    }

    std::vector<int> litKeys()
    {
        std::vector<int> lit;
        for (int i = 0; i < QfSnapshots::numSnapshots; ++i)
            if (bar.getButton (i).getToggleState())
                lit.push_back (i);
        return lit;
    }

    QfParamsManager& registry;
    QfSnapshots bar;
};

void clickKey (QfSnapshots& bar, int index)
{
    MouseDriver mouse (bar.getButton (index));
    mouse.click (mouse.centre());
}

// The centre of a segment (mean of its corners) on screen, in the bar's coordinates.
juce::Point<float> segmentCentreInBar (QfSnapshots::SnapshotNumber& key, int segment, int cell)
{
    juce::Path one;
    qf_segment_digits::addSegment (one, segment, (float) cell * qf_segment_digits::cellWidth);
    juce::Point<float> sum;
    int corners = 0;
    for (juce::Path::Iterator i (one); i.next();)
        if (i.elementType != juce::Path::Iterator::closePath)
        {
            sum += { i.x1, i.y1 };
            ++corners;
        }
    return (sum / (float) corners).transformedBy (key.pathTransform) + key.getPosition().toFloat();
}
} // namespace

TEST (Snapshots, AClickSelectsThroughTheRegistryAndLightsOnlyThatKey)
{
    SnapshotRegistryInstance instance;
    auto& registry = instance.registry();
    WiredBar wired (registry);
    GestureRecorder recorder (registry);

    EXPECT_TRUE (wired.litKeys().empty()) << "nothing lit until the registry speaks";

    clickKey (wired.bar, 4);
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "begin P0", "set P0 = 4", "end P0" }));
    EXPECT_EQ (wired.litKeys(), std::vector<int> { 4 });

    recorder.clear();
    clickKey (wired.bar, 4);
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "begin P0", "set P0 = 4", "end P0" }))
        << "the lit key selects again";
    EXPECT_EQ (wired.litKeys(), std::vector<int> { 4 });

    recorder.clear();
    clickKey (wired.bar, 20);
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "begin P0", "set P0 = 20", "end P0" }));
    EXPECT_EQ (wired.litKeys(), std::vector<int> { 20 });
}

TEST (Snapshots, RegistryValuesLightTheRoundedClampedKey)
{
    SnapshotRegistryInstance instance;
    WiredBar wired (instance.registry());

    const std::pair<float, int> cases[] = { { -3.0f, 0 }, { 40.0f, 31 }, { 4.5f, 4 }, { 5.5f, 6 }, { 31.0f, 31 } };
    for (auto [value, key] : cases)
    {
        wired.paramValueChanged (0, value);
        EXPECT_EQ (wired.litKeys(), std::vector<int> { key }) << value;
    }
}

TEST (Snapshots, WithoutACallbackAClickOnlyLightsTheKey)
{
    QfSnapshots bar;
    bar.setBounds (0, 0, 970, 100);
    clickKey (bar, 7);
    EXPECT_TRUE (bar.getButton (7).getToggleState());
}

TEST (Snapshots, KeysSitOnANinetySevenByNineGrid)
{
    struct Case
    {
        int w, h;
        float u;
    };

    for (const auto& c : { Case { 970, 100, 10.0f }, Case { 970, 50, 50.0f / 9.0f } })
    {
        SCOPED_TRACE (c.h);
        QfSnapshots bar;
        bar.setBounds (0, 0, c.w, c.h);

        const auto cellW = (int) (6.0f * c.u), cellH = (int) (4.0f * c.u);
        const auto x0 = (c.w - 16 * cellW) / 2, y0 = (c.h - 2 * cellH) / 2;

        for (int i = 0; i < 32; ++i)
        {
            auto& key = bar.getButton (i);
            const auto column = i % 16, row = i / 16;
            EXPECT_EQ (key.getBounds(), juce::Rectangle<int> (x0 + column * cellW, y0 + row * cellH, cellW, cellH)) << i;

            // The face is centred in its whole-pixel cell, so the outer keys keep theirs whole too.
            EXPECT_NEAR (key.faceArea.getCentreX(), (float) cellW / 2.0f, 1e-3f) << i;
            EXPECT_NEAR (key.faceArea.getCentreY(), (float) cellH / 2.0f, 1e-3f) << i;
            EXPECT_NEAR (key.faceArea.getWidth(), 5.0f * c.u, 1e-3f);
            EXPECT_NEAR (key.faceArea.getHeight(), 3.0f * c.u, 1e-3f);
            EXPECT_TRUE (key.getLocalBounds().toFloat().contains (key.faceArea)) << i;
        }
    }

    // The Part's numbers for the 100-high bar.
    QfSnapshots bar;
    bar.setBounds (0, 0, 970, 100);
    EXPECT_EQ (bar.getButton (0).getBounds(), juce::Rectangle<int> (5, 10, 60, 40));
    EXPECT_EQ (bar.getButton (0).faceArea + bar.getButton (0).getPosition().toFloat(),
               juce::Rectangle<float> (10.0f, 15.0f, 50.0f, 30.0f));
    EXPECT_FLOAT_EQ ((bar.getButton (16).faceArea + bar.getButton (16).getPosition().toFloat()).getY(), 55.0f);

    // The flat bar leaves free space on both sides.
    bar.setBounds (0, 0, 970, 50);
    EXPECT_GT (bar.getButton (0).getX(), 10);
    EXPECT_EQ (bar.getButton (0).getX(), 970 - bar.getButton (15).getRight());
}

TEST (Snapshots, KeysShowTheirNumbersFromTheSegmentTable)
{
    QfSnapshots bar;
    bar.setBounds (0, 0, 1940, 200);
    const auto picture = qf_test::render (bar);

    for (int number : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30 })
    {
        auto& key = bar.getButton (number - 1);
        const int digits[] = { number / 10, number % 10 };

        for (int cell = 0; cell < 2; ++cell)
        {
            const auto lit = qf_segment_digits::litSegments (digits[cell]);
            for (int segment = 0; segment < 12; ++segment)
            {
                const auto red = picture.at (segmentCentreInBar (key, segment, cell)).getRed();
                // Off keys draw their digits at brightness 0.4 (red about 0x61), unlit segments almost the face.
                if (lit.contains (segment))
                    EXPECT_GT (red, 0x50) << number << " cell " << cell << " segment " << segment;
                else
                    EXPECT_LT (red, 0x30) << number << " cell " << cell << " segment " << segment;
            }
        }
    }
}

TEST (Snapshots, LitAndUnlitKeysShowTheirColours)
{
    QfSnapshots bar;
    bar.setBounds (0, 0, 1940, 200);
    bar.getButton (4).setToggleState (true, juce::dontSendNotification);
    const auto picture = qf_test::render (bar);

    const auto unlitSegment = juce::Colour (QfSnapshots::SnapshotNumber::litColour)
                                  .interpolatedWith (juce::Colour (QfSnapshots::SnapshotNumber::faceColour), 0.95f);
    const auto offDigit = juce::Colour (QfSnapshots::SnapshotNumber::litColour).withBrightness (0.4f);

    for (int index : { 4, 5 })
    {
        SCOPED_TRACE (index);
        auto& key = bar.getButton (index);
        const auto face = key.faceArea + key.getPosition().toFloat();
        const auto on = key.getToggleState();

        // Face: below the digits, where the shadow (offset downwards) leaves the rim alone.
        EXPECT_TRUE (colourNear (picture.at (face.getCentreX(), face.getBottom() - 2.5f),
                                 juce::Colour (QfSnapshots::SnapshotNumber::faceColour), 3));
        // Segment 5 (bottom bar) of the units cell is lit for 5 and 6; segment 12 is never lit.
        EXPECT_TRUE (colourNear (picture.at (segmentCentreInBar (key, 5, 1)),
                                 on ? juce::Colour (QfSnapshots::SnapshotNumber::litColour) : offDigit, 6));
        EXPECT_TRUE (colourNear (picture.at (segmentCentreInBar (key, 12, 1)), unlitSegment, 4));
        // The inner shadow darkens the face's top rim.
        EXPECT_LT (picture.at (face.getCentreX(), face.getY() + 1.0f).getBrightness(),
                   juce::Colour (QfSnapshots::SnapshotNumber::faceColour).getBrightness());
    }

    // Between the keys: the bar's own background.
    EXPECT_TRUE (colourNear (picture.at (bar.getButton (0).getRight() - 2.0f, 100.0f), juce::Colour (0xff1d1c1c), 0));
}

TEST (Snapshots, BarReportsEnterAndExitOnceAcrossItsKeys)
{
    QfSnapshots bar;
    bar.setBounds (0, 0, 970, 100);
    std::vector<bool> reports;
    bar.onHoverFunc = [&reports] (bool entered) { reports.push_back (entered); };

    MouseDriver overBar (bar);
    overBar.enter ({ 2.0f, 2.0f });
    overBar.exit ({ 30.0f, 30.0f }); // into key 1: still over the bar

    // The keys hand their events to the bar; positions in the key's coordinates.
    auto& key = bar.getButton (0);
    MouseDriver overKey (key);
    const auto keyEvent = [&] (juce::Point<float> p) { return overKey.event (p, false).getEventRelativeTo (&bar); };
    bar.mouseEnter (keyEvent ({ 10.0f, 10.0f }));
    bar.mouseExit (keyEvent ({ 70.0f, 10.0f })); // into key 2
    bar.mouseEnter (overBar.event ({ 500.0f, 5.0f }, false));
    EXPECT_EQ (reports, std::vector<bool> { true });

    overBar.exit ({ 500.0f, -3.0f });
    EXPECT_EQ (reports, (std::vector<bool> { true, false }));

    overBar.exit ({ 600.0f, -3.0f });
    EXPECT_EQ (reports, (std::vector<bool> { true, false })) << "one exit only";
}

TEST (Snapshots, ContainerShowsAndHidesTheBarAboveItsTop)
{
    QfSnapshotsAnimated container;
    container.setBounds (0, 0, 970, 100);
    EXPECT_EQ (container.snapshots.getBounds(), juce::Rectangle<int> (0, 0, 970, 100));

    container.setShown (false);
    EXPECT_EQ (container.snapshots.getBounds(), juce::Rectangle<int> (0, -100, 970, 100));
    EXPECT_FALSE (container.snapshots.isVisible());
    EXPECT_EQ (container.state, QfSnapshotsAnimated::hidden);

    container.setBounds (0, 0, 970, 50);
    EXPECT_EQ (container.snapshots.getBounds(), juce::Rectangle<int> (0, -50, 970, 50)) << "stays hidden";

    container.setShown (true);
    EXPECT_EQ (container.snapshots.getBounds(), juce::Rectangle<int> (0, 0, 970, 50));
    EXPECT_TRUE (container.snapshots.isVisible());
    EXPECT_TRUE (colourNear (qf_test::render (container).at (2, 2), juce::Colour (0xff1d1c1c), 0));
}

TEST (Snapshots, KeysAreNamedAndFormOneRadioGroup)
{
    QfSnapshots bar;
    for (int i = 0; i < 32; ++i)
    {
        auto& key = bar.getButton (i);
        EXPECT_EQ (key.getName(), "SnapButton_" + juce::String (i + 1));
        EXPECT_EQ (key.getRadioGroupId(), QfSnapshots::radioGroup);
        EXPECT_EQ (key.number, i + 1);
    }
}
