#include "GuiFixture.h"

#include <hardware/HidBridgeWrapper.h>

using namespace ParamData;

// Two units on a simulated USB, listed with their serials; the instance's own check is held still so that
// only the test decides when it runs.
class DeviceSelectorTest : public GuiFixture
{
protected:
    DeviceSelectorTest() : GuiFixture (LinkForTests::handDriven) {}

    void SetUp() override
    {
        ASSERT_NE (link.manager, nullptr);
        instance->stopTimer();
        registry.setNonAutomatableParamValue (nullptr, connectedDevSn, (juce::int64) 0);
        bar = &openEditor().menuBar;
    }

    void plugBoth()
    {
        first = link.plug (1111);
        second = link.plug (2222);
        link.advance();
        ASSERT_EQ (link.manager->getConnectionList()->size(), 2u);
    }

    juce::Button* rowButton (const char* text, juce::int64 serial)
    {
        auto* selector = bar->getDeviceSelector();
        if (selector == nullptr)
            return nullptr;

        const auto found = buttonsOf (*selector, text, juce::String (serial));
        return found.size() == 1 ? found.front() : nullptr;
    }

    MenuBar* bar = nullptr;
    HidBackend::DeviceRef first, second;
};

TEST_F (DeviceSelectorTest, TheRequestOpensOneSelectorListingEveryUnit)
{
    plugBoth();

    instance->sendCommand (std::make_unique<QfCommand> (Ids::qfVarnel2::showDeviceSelector));
    pumpMessages();
    ASSERT_TRUE (bar->isDeviceSelectorShowing());
    auto* selector = bar->getDeviceSelector();
    EXPECT_EQ (selector->getParentComponent(), editor.get()) << "it opens in the editor, below the bar";
    EXPECT_TRUE (selector->isVisible());
    EXPECT_EQ (buttonsOf (*selector, "CONNECT").size(), 2u);
    EXPECT_EQ (buttonsOf (*selector, "DISCONNECT").size(), 2u);

    for (const juce::int64 serial : { 1111, 2222 })
    {
        SCOPED_TRACE (serial);
        ASSERT_NE (rowButton ("CONNECT", serial), nullptr);
        EXPECT_TRUE (rowButton ("CONNECT", serial)->isEnabled()) << "a closed unit can be linked";
        EXPECT_FALSE (rowButton ("DISCONNECT", serial)->isEnabled()) << "this instance holds no unit";
    }

    // A second request is taken but finds the selector showing: it stays as it is.
    instance->sendCommand (std::make_unique<QfCommand> (Ids::qfVarnel2::showDeviceSelector));
    pumpMessages();
    EXPECT_EQ (bar->getDeviceSelector(), selector);
    EXPECT_EQ (instance->parkedCommand, nullptr) << "the bar took both requests";
}

TEST_F (DeviceSelectorTest, ConnectLinksTheChosenUnitAndDisconnectLetsItGo)
{
    plugBoth();
    bar->openDeviceSelector();

    click (rowButton ("CONNECT", 2222));
    EXPECT_FALSE (bar->isDeviceSelectorShowing());
    EXPECT_TRUE ((bool) na (shouldBeConnected));
    EXPECT_EQ ((juce::int64) na (connectedDevSn), 2222);
    ASSERT_NE (instance->hidBridgeWrapper, nullptr) << "the check ran at once and linked the unit";
    EXPECT_FALSE (instance->isTimerRunning());

    link.advance (HidManager::serviceIntervalMs);
    ASSERT_TRUE (pumpUntil ([this] { return (bool) na (isConnected); }, 5000));

    // Reopened, the selector offers this instance's unit for DISCONNECT and the other one for CONNECT.
    bar->openDeviceSelector();
    ASSERT_NE (rowButton ("DISCONNECT", 2222), nullptr);
    EXPECT_TRUE (rowButton ("DISCONNECT", 2222)->isEnabled());
    EXPECT_FALSE (rowButton ("CONNECT", 2222)->isEnabled());
    EXPECT_FALSE (rowButton ("DISCONNECT", 1111)->isEnabled());
    EXPECT_TRUE (rowButton ("CONNECT", 1111)->isEnabled());

    click (rowButton ("DISCONNECT", 2222));
    EXPECT_FALSE (bar->isDeviceSelectorShowing());
    EXPECT_FALSE ((bool) na (shouldBeConnected));
    EXPECT_EQ (instance->hidBridgeWrapper, nullptr);
    EXPECT_TRUE (instance->isTimerRunning());
    EXPECT_EQ ((juce::int64) na (connectedDevSn), 2222);
    ASSERT_TRUE (pumpUntil ([this] { return ! (bool) na (isConnected); }, 5000));
}

TEST_F (DeviceSelectorTest, ConnectWhileLinkedDropsTheLinkAndTheCheckOnlyReArms)
{
    plugBoth();
    bar->connectUnit (1111);
    link.advance (HidManager::serviceIntervalMs);
    ASSERT_TRUE (pumpUntil ([this] { return (bool) na (isConnected); }, 5000));

    bar->connectUnit (2222);
    EXPECT_EQ ((juce::int64) na (connectedDevSn), 2222);
    EXPECT_EQ (instance->hidBridgeWrapper, nullptr) << "NA 0 still read true: the link was dropped, the check re-armed";
    EXPECT_TRUE (instance->isTimerRunning());

    // A later tick, with NA 0 false by then, links the new unit.
    ASSERT_TRUE (pumpUntil ([this] { return ! (bool) na (isConnected); }, 5000));
    instance->timerCallback();
    ASSERT_NE (instance->hidBridgeWrapper, nullptr);
    const auto rows = *link.manager->getConnectionList();
    const auto linked = std::find_if (rows.begin(), rows.end(), [this] (const auto& row) { return row.listener == static_cast<HidDevice::Listener*> (instance->hidBridgeWrapper.get()); });
    ASSERT_NE (linked, rows.end());
    EXPECT_EQ (linked->serialNumber, 2222);
}

TEST_F (DeviceSelectorTest, TheUsbButtonBlinksWhileAnyUnitIsListed)
{
    EXPECT_FALSE (bar->isUsbButtonBlinking());

    first = link.plug (1111);
    link.advance();
    EXPECT_TRUE (bar->isUsbButtonBlinking());

    second = link.plug (2222);
    link.advance();
    EXPECT_TRUE (bar->isUsbButtonBlinking());

    link.unplug (first);
    link.advance();
    EXPECT_TRUE (bar->isUsbButtonBlinking()) << "one unit is still listed";

    link.unplug (second);
    link.advance();
    EXPECT_FALSE (bar->isUsbButtonBlinking());
}

TEST_F (DeviceSelectorTest, TheUsbButtonOpensAndClosesTheSelector)
{
    plugBoth();
    const auto usb = buttonsOf (*bar, "USB");
    ASSERT_EQ (usb.size(), 1u);

    click (usb.front());
    EXPECT_TRUE (bar->isDeviceSelectorShowing());
    click (usb.front());
    EXPECT_FALSE (bar->isDeviceSelectorShowing());
}
