namespace
{
std::atomic<juce::uint64> nextHidDeviceId { 1 };
}

template <typename Call>
void HidManager::callListeners (HidDevice& device, Call&& call)
{
    // A listener may detach itself or another one from inside its call-back: work on a copy, skip the detached.
    constexpr size_t inlineCount = 8;
    std::array<HidDevice::Listener*, inlineCount> inlineCopy {};
    std::vector<HidDevice::Listener*> heapCopy;
    auto* copy = inlineCopy.data();
    const auto count = device.listeners.size();

    if (count > inlineCount)
    {
        heapCopy = device.listeners;
        copy = heapCopy.data();
    }
    else
    {
        std::copy (device.listeners.begin(), device.listeners.end(), inlineCopy.begin());
    }

    for (size_t i = 0; i < count; ++i)
        if (device.hasListener (copy[i]))
            call (*copy[i]);
}

HidManager::HidManager (const juce::String& name) : HidManager (name, Options {})
{
}

HidManager::HidManager (const juce::String& name, Options options)
    : juce::Thread (name),
      backend (options.backend != nullptr ? std::move (options.backend) : std::make_unique<HidapiBackend>()),
      clock (options.clock ? std::move (options.clock) : Clock ([] { return juce::Time::getMillisecondCounterHiRes(); })),
      manualPump (options.manualPump)
{
    listNotice.deliver = [this] { listTimerFired(); };
}

HidManager::~HidManager()
{
    stop();
    listNotice.cancelPendingUpdate();

    const juce::ScopedLock sl (deviceLock);
    devices.clear();
}

void HidManager::start (juce::uint16 newVendorId, juce::uint16 newProductId)
{
    if (started)
        return;

    started = true;
    vendorId = newVendorId;
    productId = newProductId;

    if (manualPump)
        openBackend();
    else
        startThread (juce::Thread::Priority::normal);
}

void HidManager::stop()
{
    if (manualPump)
    {
        if (linkOpen)
            shutDown();
        return;
    }

    // No time limit: the thread only ever waits for one slice or one bounded platform call.
    signalThreadShouldExit();
    backend->wake();
    stopThread (-1);
}

bool HidManager::isLinkRunning() const
{
    return manualPump ? linkOpen.load() : isThreadRunning();
}

void HidManager::runSlice()
{
    jassert (manualPump);
    if (manualPump && linkOpen)
        turnLoop();
}

void HidManager::deliverListChange()
{
    listNotice.handleUpdateNowIfNeeded();
}

HidDevice* HidManager::getDevice (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) devices.size()) ? devices[(size_t) index].get() : nullptr;
}

HidDevice* HidManager::findDevice (juce::uint64 deviceId) const noexcept
{
    for (auto& device : devices)
        if (device->id == deviceId)
            return device.get();
    return nullptr;
}

HidDevice* HidManager::findDeviceByRef (HidBackend::DeviceRef deviceRef) const noexcept
{
    for (auto& device : devices)
        if (device->devStruct.deviceRef == deviceRef)
            return device.get();
    return nullptr;
}

void HidManager::run()
{
    if (! openBackend())
        return;

    while (! threadShouldExit())
        turnLoop();

    shutDown();
}

bool HidManager::openBackend()
{
    linkOpen = backend->open (vendorId, productId, &HidIOAccessor::Handle_DeviceMatchingCallback,
                              &HidIOAccessor::Handle_RemovalCallback, this);
    if (! linkOpen)
        backend->close();

    lastServiceMs = clock();
    return linkOpen;
}

void HidManager::turnLoop()
{
    if (clock() - lastServiceMs >= serviceIntervalMs)
    {
        servicePass();
        lastServiceMs = clock();
    }

    auto waitMs = (double) sliceMs;

    if (listTimerDueMs >= 0.0)
    {
        const auto remaining = listTimerDueMs - clock();

        if (remaining <= 0.0)
        {
            listTimerDueMs = -1.0;
            listNotice.triggerAsyncUpdate();
        }
        else
        {
            waitMs = std::min (waitMs, remaining);
        }
    }

    backend->runSlice ((int) std::ceil (waitMs));
}

void HidManager::servicePass()
{
    pendingOpens.clear();

    {
        const juce::ScopedLock sl (deviceLock);
        const auto now = clock();

        for (auto i = (int) devices.size(); --i >= 0;)
        {
            if (i >= (int) devices.size())
                continue;

            auto& device = *devices[(size_t) i];
            const auto state = device.getState();

            if (state != HidDevice::openRequested)
            {
                device.openFailingSinceMs = -1.0;
                device.nextOpenAttemptMs = 0.0;
            }

            if (state == HidDevice::closeRequested)
            {
                closeUnit (device);
                unitClosed (device);
            }
            else if (state == HidDevice::openRequested)
            {
                if (! backend->isDevice (device.devStruct.deviceRef))
                    removeDevices (device.devStruct.deviceRef);
                else if (now >= device.nextOpenAttemptMs)
                    pendingOpens.push_back ({ device.id, device.devStruct.deviceRef });
            }
        }
    }

    for (const auto& pending : pendingOpens)
        openUnit (pending);
}

void HidManager::openUnit (const PendingOpen& pending)
{
    // The platform calls run without the lock, so the message thread never waits for them.
    const auto ref = pending.deviceRef;
    auto opened = backend->openDevice (ref);
    std::optional<juce::int64> inputSize, outputSize;

    if (opened)
    {
        inputSize = backend->getMaxInputReportSize (ref);
        outputSize = backend->getMaxOutputReportSize (ref);

        if (! (inputSize && qf_hid_descriptor::isValidReportSize (*inputSize)
               && outputSize && qf_hid_descriptor::isValidReportSize (*outputSize)))
        {
            backend->closeDevice (ref);
            opened = false;
        }
    }

    const juce::ScopedLock sl (deviceLock);
    auto* device = findDevice (pending.deviceId);

    if (device == nullptr || device->getState() != HidDevice::openRequested)
    {
        // Gone, or the request was withdrawn while the open ran: the unit stays closed.
        if (opened)
            backend->closeDevice (ref);
        return;
    }

    if (! opened)
    {
        noteOpenFailure (*device);
        return;
    }

    device->openFailingSinceMs = -1.0;
    device->nextOpenAttemptMs = 0.0;

    auto& devStruct = device->devStruct;
    devStruct.maxInputReportSize = *inputSize;
    devStruct.maxOutputReportSize = *outputSize;
    devStruct.inputReport.allocate ((size_t) *inputSize, true);
    device->platformOpen = true;
    backend->registerInputReportCallback (ref, devStruct.inputReport.get(), *inputSize,
                                          &HidIOAccessor::Handle_InputReportCallback, this);

    callListeners (*device, [] (HidDevice::Listener& listener) { listener.hidConnectionCallback (true); });

    // A listener may have withdrawn the request from inside its call-back.
    if (! device->requestState (HidDevice::openRequested, HidDevice::open))
        closeUnit (*device);
}

void HidManager::noteOpenFailure (HidDevice& device)
{
    const auto now = clock();

    if (device.openFailingSinceMs < 0.0)
        device.openFailingSinceMs = now;

    device.nextOpenAttemptMs = now + openRetryIntervalMs;

    if (now - device.openFailingSinceMs < openGiveUpMs)
        return;

    // Typically a device node the user may not open: hand the unit back instead of looking busy for ever.
    device.openFailingSinceMs = -1.0;
    device.nextOpenAttemptMs = 0.0;

    if (! device.requestState (HidDevice::openRequested, HidDevice::closed))
        return;

    callListeners (device, [] (HidDevice::Listener& listener) { listener.hidConnectionCallback (false); });
    device.listeners.clear();
    openAbandoned (device);
}

void HidManager::closeUnit (HidDevice& device)
{
    callListeners (device, [] (HidDevice::Listener& listener) { listener.hidConnectionCallback (false); });

    if (device.platformOpen)
    {
        const auto ref = device.devStruct.deviceRef;
        backend->registerInputReportCallback (ref, device.devStruct.inputReport.get(),
                                              device.devStruct.maxInputReportSize, nullptr, nullptr);
        backend->closeDevice (ref);
        device.platformOpen = false;
    }

    device.state = HidDevice::closed;
}

void HidManager::removeDevices (HidBackend::DeviceRef ref)
{
    for (auto i = (int) devices.size(); --i >= 0;)
    {
        if (i >= (int) devices.size() || devices[(size_t) i]->devStruct.deviceRef != ref)
            continue;

        callListeners (*devices[(size_t) i], [] (HidDevice::Listener& listener) { listener.hidConnectionCallback (false); });

        // The backend has released the device already; only its call-back registration may remain.
        auto& device = *devices[(size_t) i];
        if (device.platformOpen)
            backend->registerInputReportCallback (ref, device.devStruct.inputReport.get(),
                                                  device.devStruct.maxInputReportSize, nullptr, nullptr);

        devices.erase (devices.begin() + i);
        restartListTimer();
    }
}

void HidManager::shutDown()
{
    {
        const juce::ScopedLock sl (deviceLock);

        for (auto i = (int) devices.size(); --i >= 0;)
            if (i < (int) devices.size())
                closeUnit (*devices[(size_t) i]);

        listTimerDueMs = -1.0;
    }

    backend->close();
    linkOpen = false;
}

void HidManager::restartListTimer()
{
    listTimerDueMs = clock() + listSettleMs;
}

void HidManager::listTimerFired()
{
    if (onListChanged)
        onListChanged();
}

void HidManager::deviceArrived (HidBackend::DeviceRef ref)
{
    const juce::ScopedLock sl (deviceLock);

    if (findDeviceByRef (ref) != nullptr)
        return;

    devices.push_back (std::make_unique<HidDevice> (nextHidDeviceId++, ref));
    restartListTimer();
}

void HidManager::deviceRemoved (HidBackend::DeviceRef ref)
{
    const juce::ScopedLock sl (deviceLock);
    removeDevices (ref);
}

void HidManager::inputReportArrived (HidBackend::DeviceRef ref, HidBackend::ReportType type,
                                     const juce::uint8* report, juce::int64 length)
{
    // Fixed capacity: the largest output report any unit may declare.
    std::array<char, (size_t) qf_hid_descriptor::maxReportSize> reply;
    juce::int64 sendLength = 0;

    {
        const juce::ScopedLock sl (deviceLock);
        auto* device = findDeviceByRef (ref);

        if (device == nullptr || ! device->platformOpen || type != HidBackend::ReportType::input
            || length != device->devStruct.maxInputReportSize)
            return;

        const auto capacity = (int) device->devStruct.maxOutputReportSize;
        std::fill_n (reply.begin(), capacity, 0);
        auto replyLength = -1;

        callListeners (*device, [&] (HidDevice::Listener& listener)
        {
            listener.hidDeviceReceiveCallback (reinterpret_cast<const char*> (report), (int) length,
                                               reply.data(), capacity, replyLength);
        });

        if (replyLength > 0)
            sendLength = std::min ((juce::int64) replyLength, (juce::int64) capacity);
    }

    // The write may block for a while: it leaves after the lock is released, before the next read.
    if (sendLength > 0)
        backend->setReport (ref, HidBackend::ReportType::output, 0,
                            reinterpret_cast<const juce::uint8*> (reply.data()), sendLength);
}
