#include "GuiFixture.h"

#include <ComponentRender.h>
#include <GestureRecorder.h>
#include <MouseDriver.h>

using namespace ParamData;

namespace
{
using Bands = EditorFrameLayout::Bands;

// The eight band combinations in the order of their heights.
const Bands allBands[] = {
    { false, false, false }, { true, false, false }, { false, true, false }, { true, true, false },
    { false, false, true },  { true, false, true },  { false, true, true },  { true, true, true },
};

struct ScopeViewRecorder : QF_OSC_Processor::View
{
    std::vector<bool> switched;
    void setVisualOn (bool shouldBeOn) override { switched.push_back (shouldBeOn); }
};

// Hears NA 31 and notes what the editor looked like at that moment.
struct SizeWatcher : QfParamsManager::NonAutomatableParamListener
{
    SizeWatcher (Varnel2ParamsManager& r, std::function<void()> note) : registry (r), onWrite (std::move (note))
    {
        registry.addNonAutomatableParamListener (this, editorSize, QfParamsManager::noInitialCallback);
    }
    ~SizeWatcher() override { registry.removeNonAutomatableParamListener (this, editorSize); }

    void nonAutomatableParamValueChanged (int, juce::var value) override
    {
        written.push_back ((double) value);
        if (onWrite)
            onWrite();
    }

    Varnel2ParamsManager& registry;
    std::function<void()> onWrite;
    std::vector<double> written;
};
} // namespace

class EditorFrameTest : public GuiFixture
{
protected:
    void showBands (Bands bands)
    {
        registry.setNonAutomatableParamValue (nullptr, hintsVisible, bands.hints);
        registry.setNonAutomatableParamValue (nullptr, snapshotVisible, bands.snapshots);
        registry.setNonAutomatableParamValue (nullptr, analyserOnOff, bands.analyser);
    }

    int visiblePage (Varnel2AudioProcessorEditor& e) const
    {
        int found = -1;
        for (int i = 0; i < 3; ++i)
            if (e.page (i).isVisible())
                found = found == -1 ? i : 99;
        return found;
    }

    int litButton (Varnel2AudioProcessorEditor& e) const
    {
        int found = -1;
        for (int i = 0; i < 3; ++i)
            if (e.sectionButton (i).getToggleState())
                found = found == -1 ? i : 99;
        return found;
    }
};

TEST_F (EditorFrameTest, OpensWithTheRegistrysInitialValues)
{
    auto& e = openEditor();

    EXPECT_EQ (e.getBounds().getWidth(), 985);
    EXPECT_EQ (e.getHeight(), 545);
    EXPECT_EQ (visiblePage (e), 1);
    EXPECT_EQ (litButton (e), 1);
    EXPECT_FALSE (e.snapshotsBar.isVisible());
    EXPECT_FALSE (e.analyserView.isVisible());
    EXPECT_FALSE (e.hintBar.isVisible());
    EXPECT_FALSE (e.resizeCorner.isVisible());
    EXPECT_TRUE (e.signature.isVisible());
    EXPECT_TRUE (e.menuBar.isVisible() && e.menuBar.isAlwaysOnTop());
    EXPECT_TRUE (e.metersStrip.isAlwaysOnTop());
    EXPECT_EQ ((int) e.getEditorParamValue (Varnel2AudioProcessorEditor::contentViewParam), 1);

    EXPECT_EQ (e.metersStrip.getName(), "METERS");
    EXPECT_EQ (e.masterStrip.getName(), "MASTER");
    EXPECT_EQ (e.colourButton.getName(), "COLO UR");
    EXPECT_EQ (e.limiterButton.getName(), "LIMITER");
    EXPECT_EQ (e.clipperButton.getName(), "CLIPPER");
    EXPECT_EQ (e.colourPage.getName(), "COLOUR CONTENT");
    EXPECT_EQ (e.limiterPage.getName(), "LIMITER CONTENT");
    EXPECT_EQ (e.clipperPage.getName(), "CLIPPER CONTENT");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (e.sectionButton (i).getRadioGroupId(), 1);
}

TEST_F (EditorFrameTest, AStoredSizeOpensTheEditorAtThatScale)
{
    // Named by hand: the framework's text for a NaN double goes through an undefined cast to int.
    struct Case
    {
        const char* what;
        juce::var stored;
        int width, height;
    };

    // 1477.5 goes to the even neighbour. Sizes no window can take fall back to a usable one.
    const Case cases[] = {
        { "1.5", 1.5, 1478, 818 },
        { "3", 3.0, 2955, 1635 },
        { "0.25", 0.25, 246, 136 },
        { "0", 0.0, 985, 545 },
        { "-2", -2.0, 985, 545 },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), 985, 545 },
        { "inf", std::numeric_limits<double>::infinity(), 985, 545 },
        { "1e9", 1.0e9, 1970, 1090 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        registry.setNonAutomatableParamValue (nullptr, editorSize, c.stored);
        SizeWatcher watcher (registry, {});
        auto& e = openEditor();
        EXPECT_EQ (e.getWidth(), c.width);
        EXPECT_EQ (e.getHeight(), c.height);
        const auto scale = (double) ((float) c.width / 985.0f);
        EXPECT_DOUBLE_EQ ((double) registry.getNonAutomatableParamValue (editorSize), scale);
        // Never a size on the way there, not even one the limits would have made.
        ASSERT_FALSE (watcher.written.empty());
        for (auto written : watcher.written)
            EXPECT_DOUBLE_EQ (written, scale);
        closeEditor();
    }
}

TEST_F (EditorFrameTest, SizesLimitsAndAspectRatioForEveryBandCombination)
{
    auto& e = openEditor();

    // Heights per width, in the order of allBands.
    const std::map<int, std::array<int, 8>> heights = {
        { 492, { 272, 292, 322, 342, 372, 392, 422, 442 } },
        { 985, { 545, 585, 645, 685, 745, 785, 845, 885 } },
        { 1400, { 775, 831, 917, 974, 1059, 1116, 1201, 1258 } },
        { 1970, { 1090, 1170, 1290, 1370, 1490, 1570, 1690, 1770 } },
    };
    const int minHeights[] = { 272, 292, 322, 342, 372, 392, 422, 442 };
    const double ratios[] = { 1.8073394, 1.6837606, 1.5271318, 1.4379562, 1.3221476, 1.2547771, 1.1656805, 1.1129943 };

    for (const auto& [width, expected] : heights)
        for (size_t b = 0; b < 8; ++b)
        {
            SCOPED_TRACE (juce::String (width) + " wide, band set " + juce::String ((int) b));
            showBands (allBands[b]);
            registry.setNonAutomatableParamValue (nullptr, editorSize, (double) width / 985.0);

            EXPECT_EQ (e.getWidth(), width);
            EXPECT_EQ (e.getHeight(), expected[b]);
            auto* constrainer = e.getConstrainer();
            EXPECT_EQ (constrainer->getMinimumWidth(), 492);
            EXPECT_EQ (constrainer->getMaximumWidth(), 1970);
            EXPECT_EQ (constrainer->getMinimumHeight(), minHeights[b]);
            EXPECT_EQ (constrainer->getMaximumHeight(), heights.at (985)[b] * 2);
            EXPECT_NEAR (constrainer->getFixedAspectRatio(), ratios[b], 1.0e-6);
            EXPECT_TRUE (e.isResizable());
        }
}

TEST_F (EditorFrameTest, ChildrenTakeTheirRectangles)
{
    auto& e = openEditor();
    using R = juce::Rectangle<int>;

    struct Expected
    {
        const char* name;
        juce::Component* child;
        R at1400AllBands, at985NoBands;
    };

    const Expected children[] = {
        { "corner", &e.resizeCorner, { 1372, 1230, 28, 28 }, { 965, 525, 20, 20 } },
        { "signature", &e.signature, { 28, 809, 256, 82 }, { 20, 469, 180, 58 } },
        { "menu bar", &e.menuBar, { 0, 0, 1400, 36 }, { 0, 0, 985, 25 } },
        { "snapshots", &e.snapshotsBar, { 0, 36, 1400, 142 }, { 0, 25, 985, 0 } },
        { "meters strip", &e.metersStrip, { 28, 206, 256, 583 }, { 20, 45, 180, 410 } },
        { "master strip", &e.masterStrip, { 313, 206, 271, 163 }, { 220, 45, 191, 115 } },
        { "colour button", &e.colourButton, { 632, 206, 229, 163 }, { 445, 45, 161, 115 } },
        { "limiter button", &e.limiterButton, { 888, 206, 229, 163 }, { 625, 45, 161, 115 } },
        { "clipper button", &e.clipperButton, { 1144, 206, 229, 163 }, { 805, 45, 161, 115 } },
        { "hint bar", &e.hintBar, { 0, 1201, 1400, 57 }, { 0, 505, 985, 40 } },
        { "colour page", &e.colourPage, { 313, 398, 1060, 490 }, { 220, 180, 746, 345 } },
        { "limiter page", &e.limiterPage, { 313, 398, 1060, 490 }, { 220, 180, 746, 345 } },
        { "clipper page", &e.clipperPage, { 313, 398, 1060, 490 }, { 220, 180, 746, 345 } },
        { "analyser", &e.analyserView, { 0, 917, 1400, 284 }, { 0, 345, 985, 200 } },
    };

    showBands ({ true, true, true });
    e.setSize (1400, 1258);
    EXPECT_NEAR ((double) e.getEditorParamValue (Varnel2AudioProcessorEditor::cornerRadiusParam), 14.2131987, 1.0e-6);
    EXPECT_NEAR ((double) e.getEditorParamValue (Varnel2AudioProcessorEditor::uiScaleParam), 1.4213198, 1.0e-6);
    for (const auto& c : children)
        EXPECT_EQ (c.child->getBounds(), c.at1400AllBands) << c.name << " at 1400, all bands";

    showBands ({});
    e.setSize (985, 545);
    for (const auto& c : children)
        EXPECT_EQ (c.child->getBounds(), c.at985NoBands) << c.name << " at 985, no bands";

    // Without the hint bar below it, the analyser sits on the bottom edge.
    showBands ({ true, false, true });
    EXPECT_EQ (e.analyserView.getBottom(), e.getHeight() - 40);
    registry.setNonAutomatableParamValue (nullptr, hintsVisible, false);
    EXPECT_EQ (e.analyserView.getBounds(), R (0, e.getHeight() - 200, 985, 200));
}

TEST_F (EditorFrameTest, AResizeByTheHostOrTheCornerWritesTheSizeOnceAndOnlyToOthers)
{
    auto& e = openEditor();
    SizeWatcher watcher (registry, {});

    // The editor's own reaction would set its ratio again: a ratio it never sets shows that it did not run.
    e.getConstrainer()->setFixedAspectRatio (3.0);
    e.setSize (1400, 775);
    EXPECT_EQ (watcher.written, std::vector<double> { (double) (1400.0f / 985.0f) });
    EXPECT_DOUBLE_EQ (e.getConstrainer()->getFixedAspectRatio(), 3.0);
    EXPECT_EQ (e.getWidth(), 1400);

    registry.setNonAutomatableParamValue (nullptr, editorSize, 1.0);
    watcher.written.clear();
    registry.setNonAutomatableParamValue (nullptr, isMouseOverEditor, true);
    MouseDriver mouse (e.resizeCorner);
    mouse.press ({ 10.0f, 10.0f });
    mouse.drag ({ 207.0f, 119.0f });
    mouse.release ({ 207.0f, 119.0f });
    ASSERT_EQ (watcher.written.size(), 1u);
    EXPECT_DOUBLE_EQ (watcher.written[0], (double) ((float) e.getWidth() / 985.0f));
    EXPECT_GT (e.getWidth(), 985);
}

TEST_F (EditorFrameTest, ABandResizesTheEditorBeforeItIsShownOrHidden)
{
    auto& e = openEditor();

    struct Case
    {
        int id;
        juce::Component* band;
        int height;
    };

    for (const auto& c : { Case { snapshotVisible, &e.snapshotsBar, 100 }, Case { analyserOnOff, &e.analyserView, 200 },
                           Case { hintsVisible, &e.hintBar, 40 } })
    {
        SCOPED_TRACE (c.id);
        for (const bool show : { true, false })
        {
            const auto before = e.getHeight();
            std::vector<std::pair<int, bool>> seen;
            SizeWatcher watcher (registry, [&] { seen.emplace_back (e.getHeight(), c.band->isVisible()); });

            registry.setNonAutomatableParamValue (nullptr, c.id, show);

            const auto after = show ? before + c.height : before - c.height;
            EXPECT_EQ (e.getHeight(), after);
            EXPECT_EQ (seen, (std::vector<std::pair<int, bool>> { { after, ! show } }));
            EXPECT_EQ (c.band->isVisible(), show);
        }
    }
}

TEST_F (EditorFrameTest, TheOuterSnapshotKeysKeepTheirRoundedCorners)
{
    auto& e = openEditor();
    auto& bar = e.snapshotsBar.snapshots;
    showBands ({ false, true, false });

    // The face is darker than the bar around it, in green most of all (the unlit segments add only red).
    const auto background = juce::Colour (0xff1d1c1c);
    const auto isFace = [] (juce::Colour c) { return c.getGreen() <= 0x16; };

    for (const auto width : { 985, 1970 })
    {
        registry.setNonAutomatableParamValue (nullptr, editorSize, (double) width / 985.0);
        ASSERT_EQ (bar.getWidth(), width);
        const auto picture = qf_test::render (bar);

        for (const auto index : { 0, 15, 16, 31 })
        {
            auto& key = bar.getButton (index);
            const auto face = key.faceArea + key.getPosition().toFloat();
            const auto r = face.getWidth() / 10.0f;

            for (const auto& corner : { face.getTopLeft(), face.getTopRight(), face.getBottomLeft(), face.getBottomRight() })
            {
                SCOPED_TRACE (juce::String (width) + " wide, key " + juce::String (index + 1) + ", corner " + corner.toString());
                // Inwards from the corner along both axes.
                const auto dx = corner.x == face.getX() ? 1.0f : -1.0f, dy = corner.y == face.getY() ? 1.0f : -1.0f;
                const auto p = [&] (float x, float y) { return picture.at (corner.x + dx * x, corner.y + dy * y); };

                EXPECT_TRUE (qf_test::coloursNear (p (0.5f, 0.5f), background, 4)) << "the corner is rounded off";
                EXPECT_TRUE (isFace (p (0.7f * r, 0.7f * r))) << "inside the rounding";
                // Just past the rounding, both edges are there: face inside, the bar outside.
                EXPECT_TRUE (isFace (p (r + 1.0f, 1.0f)));
                EXPECT_TRUE (qf_test::coloursNear (p (r + 1.0f, -1.0f), background, 4));
                EXPECT_TRUE (isFace (p (1.0f, r + 1.0f)));
                EXPECT_TRUE (qf_test::coloursNear (p (-1.0f, r + 1.0f), background, 4));
            }
        }
    }
}

TEST_F (EditorFrameTest, TheSnapshotValueLightsTheTruncatedKey)
{
    auto& e = openEditor();
    auto& keys = e.snapshotsBar.snapshots;

    struct Case
    {
        float value;
        int lit;
    };

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& c : { Case { 40.0f, 31 }, Case { -3.0f, 0 }, Case { 4.5f, 4 }, Case { 4.6f, 4 }, Case { 7.0f, 7 }, Case { nan, 7 },
                           Case { 31.99f, 31 } })
    {
        SCOPED_TRACE (c.value);
        e.paramValueChanged (snapshot, c.value);
        for (int i = 0; i < QfSnapshots::numSnapshots; ++i)
            EXPECT_EQ (keys.getButton (i).getToggleState(), i == c.lit) << "key " << i;
    }

    // A key the user switches on selects its snapshot as one gesture.
    GestureRecorder recorder (registry, { snapshot }, {});
    keys.onSnapshotClicked (12);
    EXPECT_EQ (recorder.linesOf (snapshot), (std::vector<std::string> { "begin P0", "set P0 = 12", "end P0" }));
    EXPECT_TRUE (keys.getButton (12).getToggleState());
}

TEST_F (EditorFrameTest, ThePageFollowsContentViewAndTheSectionButtons)
{
    ScopeViewRecorder scope;
    instance->oscProcessor.view = &scope;
    for (auto id : { engage, colorEngage, clipperEngage })
        registry.setParamValue (nullptr, id, 1.0f);
    registry.setNonAutomatableParamValue (nullptr, scPanelActive, true);
    auto& e = openEditor();

    struct Case
    {
        const char* how;
        std::function<void()> act;
        int stored, page, lit;
    };

    const auto clickOn = [&e] (int i)
    {
        return [&e, i]
        {
            MouseDriver mouse (e.sectionButton (i));
            mouse.click (mouse.centre());
        };
    };
    const auto store = [this] (int i) { return [this, i] { registry.setNonAutomatableParamValue (nullptr, contentView, i); }; };

    const Case cases[] = {
        { "NA 30 = 0", store (0), 0, 0, 0 },
        { "NA 30 = 2", store (2), 2, 2, 2 },
        { "NA 30 = 1", store (1), 1, 1, 1 },
        { "NA 30 = 5", store (5), 5, 1, -1 },
        { "click clipper", clickOn (2), 2, 2, 2 },
        { "click colour", clickOn (0), 0, 0, 0 },
        { "click colour again", clickOn (0), 0, 0, 0 },
        { "click limiter", clickOn (1), 1, 1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        scope.switched.clear();
        c.act();
        EXPECT_EQ ((int) na (contentView), c.stored);
        EXPECT_EQ (visiblePage (e), c.page);
        EXPECT_EQ (litButton (e), c.lit);

        if (c.lit >= 0)
        {
            EXPECT_EQ (instance->colourFftProcessor.isActive(), c.page == 0);
            EXPECT_EQ (instance->sideChainFftProcessor.isActive(), c.page == 1);
            ASSERT_FALSE (scope.switched.empty());
            EXPECT_EQ (scope.switched.back(), c.page == 2);
        }
    }

    closeEditor();
    instance->oscProcessor.view = nullptr;
}

TEST_F (EditorFrameTest, AStoredPageOutsideTheThreeOpensTheLimiter)
{
    registry.setNonAutomatableParamValue (nullptr, contentView, 7);
    auto& e = openEditor();
    EXPECT_EQ ((int) na (contentView), 1);
    EXPECT_EQ (visiblePage (e), 1);
    EXPECT_EQ (litButton (e), 1);
}

TEST_F (EditorFrameTest, MouseOverTheEditorIsWrittenOnlyWhenItChanges)
{
    auto& e = openEditor();
    GestureRecorder recorder (registry, {}, { isMouseOverEditor });
    MouseDriver mouse (e);

    mouse.enter ({ 500.0f, 300.0f });
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "NA53 = 1" }));
    EXPECT_TRUE (e.resizeCorner.isVisible());

    // From one child to another: out, then in again.
    recorder.clear();
    mouse.exit ({ 500.0f, 300.0f });
    mouse.enter ({ 520.0f, 300.0f });
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "NA53 = 0", "NA53 = 1" }));

    // Entering while it reads true writes nothing; leaving writes once.
    recorder.clear();
    mouse.enter ({ 520.0f, 300.0f });
    mouse.exit ({ 1000.0f, 300.0f });
    mouse.exit ({ 1000.0f, 300.0f });
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "NA53 = 0" }));
    EXPECT_FALSE (e.resizeCorner.isVisible());
}

TEST_F (EditorFrameTest, ClosingLeavesNoListenerAndStopsTheEngines)
{
    ScopeViewRecorder scope;
    instance->oscProcessor.view = &scope;

    for (int cycle = 0; cycle < 20; ++cycle)
    {
        SCOPED_TRACE (cycle);
        registry.setNonAutomatableParamValue (nullptr, contentView, cycle % 3);
        auto& e = openEditor();
        instance->colourFftProcessor.setActive (true);
        instance->sideChainFftProcessor.setActive (true);

        const std::vector<const QfParamsManager::AutomatableParamListener*> automatable {
            &e, &e.colourButton, &e.clipperButton
        };
        const std::vector<const QfParamsManager::NonAutomatableParamListener*> nonAutomatable {
            &e, &e.hintBar, &e.analyserView, &e.menuBar
        };
        ASSERT_TRUE (registry.isParamListener (&e, snapshot));
        ASSERT_TRUE (registry.isNonAutomatableParamListener (&e.hintBar, automatableParamId));

        scope.switched.clear();
        closeEditor();

        for (int id = 0; id < registry.getNumAutomatableParams(); ++id)
            for (auto* l : automatable)
                EXPECT_FALSE (registry.isParamListener (l, id)) << "P " << id;
        for (int id = 0; id < registry.getNumNonAutomatableParams(); ++id)
            for (auto* l : nonAutomatable)
                EXPECT_FALSE (registry.isNonAutomatableParamListener (l, id)) << "NA " << id;

        EXPECT_FALSE (instance->colourFftProcessor.isActive());
        EXPECT_FALSE (instance->sideChainFftProcessor.isActive());
        ASSERT_FALSE (scope.switched.empty());
        EXPECT_FALSE (scope.switched.back());
    }

    instance->oscProcessor.view = nullptr;
}
