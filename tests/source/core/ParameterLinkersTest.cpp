#include "ProductFixture.h"

using namespace ParamData;

namespace
{
class LinkersTest : public ProductFixture
{
protected:
    void setMsAndLink (bool msOn, bool linkOn)
    {
        registry.setParamValue (nullptr, msMatrixEngage, msOn ? 1.0f : 0.0f);
        registry.setParamValue (nullptr, colorLinkMS, linkOn ? 1.0f : 0.0f);
        pumpMessages();
    }

    // Gives every colour parameter a value of its own: channel 1 low, channel 2 high.
    void spreadColourValues()
    {
        const WholesaleScope scope (registry);
        for (const auto& p : ColorParamsLinker::partners)
        {
            registry.applyWithGesture (p.channel1, lowValue (p.channel1));
            registry.applyWithGesture (p.channel2, highValue (p.channel2));
        }
    }

    static float lowValue (int id) { return (float) Varnel2ParamsManager::getRangeForId (id).start; }
    static float highValue (int id) { return (float) Varnel2ParamsManager::getRangeForId (id).end; }

    struct WholesaleScope : Varnel2ParamsManager::WholesaleReplacement
    {
        explicit WholesaleScope (Varnel2ParamsManager& r) : WholesaleReplacement (r, holdHardwareLink, suspendColourLink) {}
    };

    void expectChannels (const char* context, bool channel1High, bool channel2High)
    {
        SCOPED_TRACE (context);
        for (const auto& p : ColorParamsLinker::partners)
        {
            EXPECT_EQ (registry.getParamValue (p.channel1), channel1High ? highValue (p.channel1) : lowValue (p.channel1)) << paramName[p.channel1];
            EXPECT_EQ (registry.getParamValue (p.channel2), channel2High ? highValue (p.channel2) : lowValue (p.channel2)) << paramName[p.channel2];
        }
    }
};
} // namespace

TEST (GainLinkArithmetic, OppositeMoveOnTheGridWithinTheRange)
{
    struct Case
    {
        float output;
        double inputChange;
        float expected;
    };

    const std::vector<Case> cases {
        { 0.0f, 2.0, -2.0f },
        { 11.5f, -2.0, 12.0f },
        { -9.5f, 2.0, -10.0f },
        { -2.0f, -0.1f, -1.9f },
        { 3.3f, 0.04, 3.3f },
        { 3.3f, 0.06, 3.2f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (GainParameterLinker::followingOutputGain (c.output, c.inputChange), c.expected, 1e-5f)
            << c.output << " moved against " << c.inputChange;
}

TEST_F (LinkersTest, GainLinkMovesOutputGainInsideItsOwnGesture)
{
    auto& host = hostOf (outputGain);
    drag (inputGain, { 0.5f, 1.2f, 2.0f });
    EXPECT_NEAR (registry.getParamValue (outputGain), 0.0f, 1e-6f) << "never inside the notification";

    pumpMessages();
    EXPECT_NEAR (registry.getParamValue (outputGain), -2.0f, 1e-6f);
    ASSERT_EQ (host.gestures, (std::vector<std::pair<int, bool>> { { outputGain, true }, { outputGain, false } }));
    EXPECT_EQ (host.values.size(), 3u);
    EXPECT_EQ (registry.getGestureDepth (outputGain), 0);
}

TEST_F (LinkersTest, GainLinkIgnoresTheHostAndTheUnit)
{
    UnitMirror knob;
    automate (inputGain, 6.0f);
    drag (inputGain, { 8.0f }, &knob);
    pumpMessages();
    EXPECT_NEAR (registry.getParamValue (outputGain), 0.0f, 1e-6f);

    // A later change in the editor moves OUTPUT GAIN by that change only.
    drag (inputGain, { 9.0f });
    pumpMessages();
    EXPECT_NEAR (registry.getParamValue (outputGain), -1.0f, 1e-6f);

    // With the link off nothing follows, and switching it on later causes no jump.
    registry.setNonAutomatableParamValue (nullptr, linkInOutParam, false);
    drag (inputGain, { 15.0f });
    registry.setNonAutomatableParamValue (nullptr, linkInOutParam, true);
    drag (inputGain, { 14.0f });
    pumpMessages();
    EXPECT_NEAR (registry.getParamValue (outputGain), 0.0f, 1e-6f);
}

TEST_F (LinkersTest, GestureEndsFollowTheirStartsAcrossALinkChange)
{
    auto& outputHost = hostOf (outputGain);
    registry.beginParamGesture (&control, inputGain);
    registry.setNonAutomatableParamValue (nullptr, linkInOutParam, false);
    registry.endParamGesture (&control, inputGain);
    pumpMessages();
    const std::vector<std::pair<int, bool>> balanced { { outputGain, true }, { outputGain, false } };
    EXPECT_EQ (outputHost.gestures, balanced);

    // Switched on in the middle of a gesture: no end without a start.
    registry.beginParamGesture (&control, inputGain);
    registry.setNonAutomatableParamValue (nullptr, linkInOutParam, true);
    registry.endParamGesture (&control, inputGain);
    pumpMessages();
    EXPECT_EQ (outputHost.gestures, balanced);

    // The same for the colour link, unlinked by the M/S matrix in the middle of a drag.
    auto& partnerHost = hostOf (firstColorDriveCh2);
    registry.beginParamGesture (&control, firstColorDriveCh1);
    setMsAndLink (true, false);
    registry.endParamGesture (&control, firstColorDriveCh1);
    pumpMessages();
    EXPECT_EQ (partnerHost.gestures, (std::vector<std::pair<int, bool>> { { firstColorDriveCh2, true }, { firstColorDriveCh2, false } }));
    EXPECT_EQ (registry.getGestureDepth (firstColorDriveCh2), 0);
    EXPECT_EQ (registry.getGestureDepth (outputGain), 0);
}

TEST_F (LinkersTest, ColourLinkFollowsTheMatrixAndTheLinkSwitch)
{
    // M/S off: linked whatever COLOR LINK M/S says.
    setMsAndLink (false, false);
    drag (firstColorDriveCh1, { 40.0f });
    pumpMessages();
    EXPECT_FLOAT_EQ (registry.getParamValue (firstColorDriveCh2), 40.0f);

    // M/S on and the link off: the channels are independent.
    setMsAndLink (true, false);
    drag (firstColorDriveCh1, { 60.0f });
    pumpMessages();
    EXPECT_FLOAT_EQ (registry.getParamValue (firstColorDriveCh2), 40.0f);

    // Linked again: a host write to one channel is not copied.
    setMsAndLink (true, true);
    automate (secondColorMixCh2, 85.0f);
    EXPECT_FLOAT_EQ (registry.getParamValue (secondColorMixCh2), 85.0f);
    EXPECT_FLOAT_EQ (registry.getParamValue (secondColorMixCh1), 10.0f);
    // Linking copied channel 1 over channel 2.
    EXPECT_FLOAT_EQ (registry.getParamValue (firstColorDriveCh2), 60.0f);
}

TEST_F (LinkersTest, EstablishingTheLinkCopiesTheSelectedChannel)
{
    for (int selected : { 0, 1 })
    {
        SCOPED_TRACE (selected);
        setMsAndLink (true, false);
        spreadColourValues();
        pumpMessages();
        expectChannels ("apart", false, true);

        registry.setNonAutomatableParamValue (nullptr, selectedColor, selected);
        auto& host = hostOf (selected == 1 ? firstColorMixCh1 : firstColorMixCh2);
        host.gestures.clear();
        registry.setParamValue (&control, colorLinkMS, 1.0f);
        pumpMessages();

        // Channel 2 selected: channel 2 goes over channel 1; otherwise channel 1 over channel 2.
        expectChannels ("linked", selected == 1, selected == 1);
        EXPECT_EQ (host.gestures.size(), 2u);
    }
}

TEST_F (LinkersTest, ARestoreRightAfterConstructionKeepsChannelTwo)
{
    // Straight after construction, before the message thread has run: nothing is waiting to be copied.
    Varnel2PluginInstance fresh;
    auto& freshRegistry = fresh.varnelParamsManager;
    {
        const WholesaleScope scope (freshRegistry);
        freshRegistry.applyWithGesture (firstColorDriveCh1, 20.0f);
        freshRegistry.applyWithGesture (firstColorDriveCh2, 80.0f);
    }
    pumpMessages();
    EXPECT_FLOAT_EQ (freshRegistry.getParamValue (firstColorDriveCh1), 20.0f);
    EXPECT_FLOAT_EQ (freshRegistry.getParamValue (firstColorDriveCh2), 80.0f);
}

TEST_F (LinkersTest, PendingCopiesAreDroppedByAWholesaleReplacement)
{
    // The user's edit is still waiting to be copied when a recall puts both channels in place.
    drag (firstColorDriveCh1, { 35.0f });
    drag (inputGain, { 5.0f });
    spreadColourValues();
    pumpMessages();
    expectChannels ("after the replacement", false, true);
    EXPECT_NEAR (registry.getParamValue (outputGain), 0.0f, 1e-6f);
}

TEST_F (LinkersTest, RecallAndUndoNeverSwapOrMixTheChannels)
{
    setMsAndLink (true, true);

    // Snapshot 1: linked through M/S off, channels apart.
    auto& row = registry.snapshots[1];
    for (const auto& p : ColorParamsLinker::partners)
    {
        row[(size_t) p.channel1] = lowValue (p.channel1);
        row[(size_t) p.channel2] = highValue (p.channel2);
    }
    row[msMatrixEngage] = 0.0f;
    row[colorLinkMS] = 0.0f;

    now += 1000;
    registry.beginParamGesture (&control, snapshot);
    registry.setParamValue (&control, snapshot, 1.0f);
    registry.endParamGesture (&control, snapshot);
    pumpMessages();
    expectChannels ("recalled", false, true);
    EXPECT_TRUE (registry.colorLinker->linked.load()) << "M/S off: linked after the recall";

    // A copy made now, while linked, still works.
    now += 1000;
    drag (firstColorMixCh1, { 50.0f });
    pumpMessages();
    EXPECT_FLOAT_EQ (registry.getParamValue (firstColorMixCh2), 50.0f);

    // Undo back to before the copy: the state comes back as it was stored, channels apart.
    EXPECT_TRUE (registry.commandListenerCallback (std::make_unique<QfCommand> (Ids::qfVarnel2::undo).get()));
    pumpMessages();
    expectChannels ("undone", false, true);
}

TEST_F (LinkersTest, SideChainPanelFollowsTheClipper)
{
    struct Case
    {
        float engage, clipper;
        bool active;
    };

    const std::vector<Case> cases {
        { 1.0f, 99.6f, false },
        { 1.0f, 99.4f, true },
        { 0.0f, 100.0f, true },
        { 1.0f, 100.0f, false },
        { 0.4f, 100.0f, true },
        { 0.5f, 100.0f, true }, // halves round to even
        { 1.5f, 100.0f, false },
        { 1.0f, 150.0f, false },
        { 1.0f, 1.0f, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SCPanelActivityParamLinker::panelIsActive (c.engage, c.clipper), c.active) << c.engage << " " << c.clipper;

    RecordingListener panel;
    registry.addNonAutomatableParamListener (&panel, scPanelActive, QfParamsManager::noInitialCallback);

    registry.setParamValue (nullptr, clipper, 100.0f);
    registry.setParamValue (nullptr, clipperEngage, 1.0f);
    EXPECT_TRUE (panel.settings.empty()) << "written on a later turn";
    pumpMessages();
    ASSERT_EQ (panel.settings.size(), 1u);
    EXPECT_FALSE ((bool) registry.getNonAutomatableParamValue (scPanelActive));

    // No change of the result, no write.
    registry.setParamValue (nullptr, clipper, 99.6f);
    pumpMessages();
    EXPECT_EQ (panel.settings.size(), 1u);

    registry.setParamValue (nullptr, clipper, 99.4f);
    pumpMessages();
    EXPECT_EQ (panel.settings.size(), 2u);
    EXPECT_TRUE ((bool) registry.getNonAutomatableParamValue (scPanelActive));
    registry.removeNonAutomatableParamListener (&panel, scPanelActive);
}
