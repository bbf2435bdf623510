#include "GuiFixture.h"
#include "ComponentRender.h"
#include "MouseDriver.h"

#include <hardware/HidBridgeWrapper.h>

using namespace ParamData;

// Units on a simulated USB, listed with their serials; the instance's own check is held still so that only the
// test decides when it runs.
class DeviceSelectorTest : public GuiFixture
{
protected:
    DeviceSelectorTest() : GuiFixture (LinkForTests::handDriven) {}

    void SetUp() override
    {
        ASSERT_NE (link.manager, nullptr);
        instance->stopTimer();
        registry.setNonAutomatableParamValue (nullptr, shouldBeConnected, false);
        registry.setNonAutomatableParamValue (nullptr, connectedDevSn, (juce::int64) 0);
        bar = &openEditor().menuBar;
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (2);
    }

    void plugBoth()
    {
        first = link.plug (1111);
        second = link.plug (2222);
        link.advance();
        ASSERT_EQ (link.manager->getConnectionList()->size(), 2u);
    }

    MenuBar::DeviceComponent* row (juce::int64 serial)
    {
        for (auto* r : bar->getDeviceRows())
            if (r->serial == serial)
                return r;
        return nullptr;
    }

    // A user's click on a row's button, with hand-built events at its centre.
    void clickButtonOf (juce::int64 serial)
    {
        auto* r = row (serial);
        ASSERT_NE (r, nullptr);
        ASSERT_TRUE (r->button.isShowing());
        MouseDriver mouse (r->button);
        mouse.click (r->button.getLocalBounds().getCentre().toFloat());
        pumpMessages (3);
    }

    bool linkedHere() { return (bool) na (isConnected); }

    MenuBar* bar = nullptr;
    HidBackend::DeviceRef first, second;
};

TEST_F (DeviceSelectorTest, RowsShowTheirUnitTheirColourAndTheirButton)
{
    struct Case
    {
        const char* what;
        juce::int64 serial;
        bool linked, actionable;
        const char* text;
        juce::uint32 colour;
        const char* buttonText;
        bool buttonShown;
    };
    const Case cases[] = {
        { "free", 1234567, false, true, "QF Varnel 2.0, connection ID: 1234567", 0xffb3b6bd, "CONNECT", true },
        { "linked here", 42, true, true, "QF Varnel 2.0, connection ID: 42", 0xff0092ff, "DISCONNECT", true },
        { "linked elsewhere", 43, true, false, "QF Varnel 2.0, connection ID: 43", 0xffb3b6bd, "DISCONNECT", false },
        { "busy, serial unread", -1, false, false, "QF Varnel 2.0, connection ID: -1", 0xffb3b6bd, "CONNECT", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MenuBar::DeviceComponent r (*bar, c.serial, c.linked, c.actionable);
        int w = 0, h = 0;
        r.getIdealSize (w, h);
        EXPECT_EQ (juce::Point<int> (w, h), juce::Point<int> (400, 25));
        r.setSize (w, h);

        EXPECT_EQ (r.getText(), c.text);
        EXPECT_EQ (r.getTextColour(), juce::Colour (c.colour));
        EXPECT_EQ (r.button.getButtonText(), c.buttonText);
        EXPECT_EQ (r.button.getParentComponent() == &r, c.buttonShown);
        EXPECT_EQ (r.button.isEnabled(), c.actionable);
        EXPECT_EQ (r.button.getBounds(), juce::Rectangle<int> (320, 2, 78, 21));
        EXPECT_FALSE (r.isTriggeredAutomatically()) << "a click beside the button leaves the menu open";

        // The text is drawn in its colour at the left.
        const auto image = qf_test::renderComponent (r);
        bool found = false;
        for (int x = 10; x < 200 && ! found; ++x)
            for (int y = 5; y < 20 && ! found; ++y)
                found = image.getPixelAt (x, y) == juce::Colour (c.colour);
        EXPECT_TRUE (found);
    }
}

TEST_F (DeviceSelectorTest, TheRequestOpensTheSelectorOncePerBarWithRowIdsFromOne)
{
    plugBoth();

    instance->sendCommand (std::make_unique<QfCommand> (Ids::qfVarnel2::showDeviceSelector));
    // Read by the rows the bar built for it, not by the popup on the screen: in a process that is not in the
    // foreground the framework's popup closes itself on its first timer tick, and on a slow run that tick is
    // handled in the same batch of messages as the request.
    ASSERT_TRUE (pumpUntil ([this] { return bar->getDeviceRows().size() == 2; }, hangGuardMs));
    EXPECT_EQ (instance->parkedCommand, nullptr) << "the bar took the request";

    std::vector<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (*bar->getDeviceSelectorMenu()); it.next();)
        ids.push_back (it.getItem().itemID);
    EXPECT_EQ (ids, (std::vector<int> { 1, 2 })) << "never 0, never repeated, whatever the serials";

    for (const juce::int64 serial : { 1111, 2222 })
    {
        SCOPED_TRACE (serial);
        ASSERT_NE (row (serial), nullptr);
        EXPECT_EQ (row (serial)->button.getButtonText(), "CONNECT");
        EXPECT_TRUE (row (serial)->button.isEnabled());
    }

    // Once opened in this bar's life, a further request is taken without opening it again.
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages (2);
    ASSERT_FALSE (bar->isDeviceSelectorShowing());
    // Held, so that a row built again cannot take its place in memory.
    const juce::ReferenceCountedObjectPtr<MenuBar::DeviceComponent> opened (bar->getDeviceRows().front());
    instance->sendCommand (std::make_unique<QfCommand> (Ids::qfVarnel2::showDeviceSelector));
    pumpMessages();
    EXPECT_FALSE (bar->isDeviceSelectorShowing());
    EXPECT_EQ (bar->getDeviceRows().front(), opened.get()) << "not built again";
    EXPECT_EQ (instance->parkedCommand, nullptr);

    // The USB button opens it every time, rebuilding the rows.
    bar->getUsbButton().triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return bar->getDeviceRows().size() == 2 && bar->getDeviceRows().front() != opened.get(); },
                            hangGuardMs));
}

TEST_F (DeviceSelectorTest, ConnectAndDisconnectClickedInTheShownSelector)
{
    plugBoth();
    bar->openDeviceSelector();
    ASSERT_TRUE (bar->isDeviceSelectorShowing());

    clickButtonOf (2222);
    EXPECT_FALSE (bar->isDeviceSelectorShowing()) << "the action closes the selector";
    EXPECT_TRUE ((bool) na (shouldBeConnected));
    EXPECT_EQ ((juce::int64) na (connectedDevSn), 2222);
    ASSERT_NE (instance->hidBridgeWrapper, nullptr) << "the check ran at once and linked the unit";

    link.advance (HidManager::serviceIntervalMs);
    ASSERT_TRUE (pumpUntil ([this] { return linkedHere(); }, 5000));

    // Reopened: this instance's unit offers DISCONNECT in the highlight colour, the other CONNECT.
    bar->openDeviceSelector();
    ASSERT_NE (row (2222), nullptr);
    EXPECT_EQ (row (2222)->button.getButtonText(), "DISCONNECT");
    EXPECT_TRUE (row (2222)->current);
    EXPECT_EQ (row (1111)->button.getButtonText(), "CONNECT");
    EXPECT_FALSE (row (1111)->current);

    clickButtonOf (2222);
    EXPECT_FALSE (bar->isDeviceSelectorShowing());
    EXPECT_FALSE ((bool) na (shouldBeConnected));
    EXPECT_EQ (instance->hidBridgeWrapper, nullptr);
    EXPECT_TRUE (instance->isTimerRunning());
    EXPECT_EQ ((juce::int64) na (connectedDevSn), 2222) << "the serial stays for the next CONNECT";
    ASSERT_TRUE (pumpUntil ([this] { return ! linkedHere(); }, 5000));
}

TEST_F (DeviceSelectorTest, AUnitHeldByAnotherInstanceHasNoButton)
{
    plugBoth();
    Varnel2PluginInstance other;
    ASSERT_TRUE (linkInstanceTo (other, 1111));

    bar->openDeviceSelector();
    ASSERT_NE (row (1111), nullptr);
    EXPECT_EQ (row (1111)->button.getButtonText(), "DISCONNECT");
    EXPECT_EQ (row (1111)->button.getParentComponent(), nullptr);
    EXPECT_FALSE (row (1111)->button.isEnabled());
    EXPECT_EQ (row (1111)->getTextColour(), juce::Colour (0xffb3b6bd));
    EXPECT_TRUE (row (2222)->button.isEnabled());

    juce::PopupMenu::dismissAllActiveMenus();
    other.disconnectHardware();
    other.stopTimer();
    pumpMessages (2);
}

TEST_F (DeviceSelectorTest, ConnectWhileLinkedDropsTheLinkAndTheCheckOnlyReArms)
{
    plugBoth();
    bar->connectUnit (1111);
    link.advance (HidManager::serviceIntervalMs);
    ASSERT_TRUE (pumpUntil ([this] { return linkedHere(); }, 5000));

    bar->connectUnit (2222);
    EXPECT_EQ ((juce::int64) na (connectedDevSn), 2222);
    EXPECT_EQ (instance->hidBridgeWrapper, nullptr) << "NA 0 still read true: the link was dropped, the check re-armed";
    EXPECT_TRUE (instance->isTimerRunning());

    // A later tick, with NA 0 false by then, links the new unit.
    ASSERT_TRUE (pumpUntil ([this] { return ! linkedHere(); }, 5000));
    instance->timerCallback();
    ASSERT_NE (instance->hidBridgeWrapper, nullptr);
    const auto rows = *link.manager->getConnectionList();
    const auto linked = std::find_if (rows.begin(), rows.end(), [this] (const auto& r) { return r.listener == static_cast<HidDevice::Listener*> (instance->hidBridgeWrapper.get()); });
    ASSERT_NE (linked, rows.end());
    EXPECT_EQ (linked->serialNumber, 2222);
}

TEST_F (DeviceSelectorTest, ARowsActionAfterTheBarIsGoneDoesNothing)
{
    plugBoth();
    bar->openDeviceSelector();
    auto* r = row (1111);
    ASSERT_NE (r, nullptr);
    r->button.onClick(); // posts the action
    closeEditor();
    pumpMessages (3);
    EXPECT_FALSE ((bool) na (shouldBeConnected));
}
