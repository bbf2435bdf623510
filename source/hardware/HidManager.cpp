#include "HidManager.h"

Varnel2HidManager::Varnel2HidManager() : Varnel2HidManager (Options {})
{
}

// The kernel keeps at most 15 characters of a thread's name and sets none for a longer one.
Varnel2HidManager::Varnel2HidManager (Options options)
    : HidManager ("Varnel2 HID", std::move (options))
{
    onListChanged = [this] { rebuildConnectionList(); };
    start (unitVendorId, unitProductId);
}

Varnel2HidManager::~Varnel2HidManager()
{
    // The link thread still calls this object (as the serial probe) on its way out: stop it first.
    stop();
    onListChanged = nullptr;
    connectionListListeners.clear();

    {
        const juce::ScopedLock sl (deviceLock);
        connections.clear();
    }

    cancelPendingUpdate();
}

int Varnel2HidManager::statusForState (int unitState) noexcept
{
    switch (unitState)
    {
        case HidDevice::closed: return statusFree;
        case HidDevice::open: return statusOpen;
        default: return statusBusy;
    }
}

juce::int64 Varnel2HidManager::readSerialNumber (const char* report) noexcept
{
    const auto* bytes = reinterpret_cast<const juce::uint8*> (report) + serialNumberReportOffset;
    return (juce::int64) ((juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8) | ((juce::uint32) bytes[2] << 16)
                          | ((juce::uint32) bytes[3] << 24));
}

Varnel2HidManager::HardwareConnection* Varnel2HidManager::findEntry (const HidDevice::Listener* listener) const noexcept
{
    for (auto& entry : connections)
        if (entry->listener == listener)
            return entry.get();
    return nullptr;
}

std::unique_ptr<std::vector<Varnel2HidManager::ConnectionStatus>> Varnel2HidManager::getConnectionList()
{
    auto rows = std::make_unique<std::vector<ConnectionStatus>>();
    const juce::ScopedLock sl (deviceLock);
    rows->reserve (connections.size());

    for (auto& entry : connections)
    {
        ConnectionStatus row;
        row.listener = entry->listener;

        // A unit that left the list before the rebuild freed its entry shows as busy.
        if (auto* device = findDevice (entry->deviceId))
        {
            row.serialNumber = device->serialNumber.load();
            row.status = statusForState (device->getState());
        }

        rows->push_back (row);
    }

    return rows;
}

bool Varnel2HidManager::connect (HidDevice::Listener* listener, int entryIndex)
{
    if (listener == nullptr)
        return false;

    const juce::ScopedLock sl (deviceLock);

    if (! juce::isPositiveAndBelow (entryIndex, (int) connections.size()))
        return false;

    auto& entry = *connections[(size_t) entryIndex];
    auto* device = findDevice (entry.deviceId);

    if (device == nullptr || entry.listener != nullptr || ! device->requestState (HidDevice::closed, HidDevice::openRequested))
        return false;

    qf_listener_list::appendOnce (device->listeners, listener);
    entry.listener = listener;
    triggerAsyncUpdate();
    return true;
}

void Varnel2HidManager::disconnect (HidDevice::Listener* listener)
{
    if (listener == nullptr)
        return;

    const juce::ScopedLock sl (deviceLock);
    auto* entry = findEntry (listener);

    if (entry == nullptr)
        return;

    if (auto* device = findDevice (entry->deviceId))
    {
        // An open not yet carried out is withdrawn, so the unit is free again at once; the link thread closes
        // it should the platform's open complete after this.
        if (! device->requestState (HidDevice::open, HidDevice::closeRequested))
            device->requestState (HidDevice::openRequested, HidDevice::closed);

        qf_listener_list::removeAll (device->listeners, listener);
    }

    listener->hidConnectionCallback (false);
    entry->listener = nullptr;
    // A unit the listener took before its serial number was read is read now that it is free (or, still
    // closing, once it has closed).
    checkSerialNumbers();
    triggerAsyncUpdate();
}

void Varnel2HidManager::checkSerialNumbers()
{
    probeNext (0);
}

void Varnel2HidManager::probeNext (juce::uint64 skippedDeviceId)
{
    const juce::ScopedLock sl (deviceLock);

    // One unit at a time: the probe's reports do not say which unit sent them, so a second probe under way
    // would hand one unit's serial number to the other.
    if (findEntry (this) != nullptr)
        return;

    for (auto& entry : connections)
    {
        auto* device = findDevice (entry->deviceId);

        if (device == nullptr || device->id == skippedDeviceId || entry->listener != nullptr
            || device->serialNumber.load() >= 0)
            continue;

        if (device->requestState (HidDevice::closed, HidDevice::openRequested))
        {
            qf_listener_list::appendOnce (device->listeners, static_cast<HidDevice::Listener*> (this));
            entry->listener = this;
            return;
        }
    }
}

void Varnel2HidManager::hidDeviceReceiveCallback (const char* report, int length, char*, int, int&)
{
    if (length <= serialNumberReportOffset + 3 || (juce::uint8) report[0] != firstPageTag)
        return;

    const juce::ScopedLock sl (deviceLock);
    auto* entry = findEntry (this);

    if (entry == nullptr)
        return;

    auto* device = findDevice (entry->deviceId);

    if (device == nullptr)
        return;

    device->serialNumber = readSerialNumber (report);
    qf_listener_list::removeAll (device->listeners, static_cast<HidDevice::Listener*> (this));
    device->requestState (HidDevice::open, HidDevice::closeRequested);
    entry->listener = nullptr;
    checkSerialNumbers();
    triggerAsyncUpdate();
}

void Varnel2HidManager::hidConnectionCallback (bool connected)
{
    if (connected)
        return;

    // The probed unit closed or went before its first page; it is probed again at the next trigger.
    const juce::ScopedLock sl (deviceLock);
    auto* entry = findEntry (this);

    if (entry == nullptr)
        return;

    const auto deviceId = entry->deviceId;

    if (auto* device = findDevice (deviceId))
    {
        qf_listener_list::removeAll (device->listeners, static_cast<HidDevice::Listener*> (this));
        device->requestState (HidDevice::open, HidDevice::closeRequested);
    }

    entry->listener = nullptr;
    // Not the same unit straight away: one that cannot be opened would otherwise keep the others waiting.
    probeNext (deviceId);
}

void Varnel2HidManager::unitClosed (HidDevice& device)
{
    // A unit that was held by a listener when the probes passed it by.
    if (device.serialNumber.load() < 0)
        checkSerialNumbers();
}

void Varnel2HidManager::openAbandoned (HidDevice& device)
{
    for (auto& entry : connections)
    {
        if (entry->deviceId == device.id && entry->listener != nullptr)
        {
            entry->listener = nullptr;
            triggerAsyncUpdate();
        }
    }
}

void Varnel2HidManager::rebuildConnectionList()
{
    const juce::ScopedLock sl (deviceLock);

    for (auto& entry : connections)
        entry->stale = true;

    auto added = false;

    for (int i = 0; i < getNumDevices(); ++i)
    {
        const auto deviceId = getDevice (i)->id;
        auto listed = false;

        for (auto& entry : connections)
        {
            if (entry->deviceId == deviceId)
            {
                entry->stale = false;
                listed = true;
            }
        }

        if (! listed)
        {
            auto entry = std::make_unique<HardwareConnection>();
            entry->deviceId = deviceId;
            connections.push_back (std::move (entry));
            triggerAsyncUpdate();
            added = true;
        }
    }

    for (auto i = (int) connections.size(); --i >= 0;)
    {
        if (connections[(size_t) i]->stale)
        {
            connections.erase (connections.begin() + i);
            triggerAsyncUpdate();
        }
    }

    if (added)
        checkSerialNumbers();
}

void Varnel2HidManager::addConnectionListListener (ConnectionListListener* listener)
{
    if (listener != nullptr)
        connectionListListeners.push_back (listener);
}

void Varnel2HidManager::removeConnectionListListener (ConnectionListListener* listener)
{
    qf_listener_list::removeAll (connectionListListeners, listener);
}

void Varnel2HidManager::handleAsyncUpdate()
{
    // A list listener may remove itself while it is told.
    const auto toTell = connectionListListeners;

    for (auto* listener : toTell)
        if (std::find (connectionListListeners.begin(), connectionListListeners.end(), listener) != connectionListListeners.end())
            listener->connectionListChanged();
}
