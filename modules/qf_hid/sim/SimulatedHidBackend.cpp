namespace
{
std::atomic<HidBackend::DeviceRef> nextSimulatedRef { 1 };
}

SimulatedHidBackend::SimulatedHidBackend (std::function<double()> clockToUse, bool manual)
    : clock (std::move (clockToUse)), manualPump (manual)
{
}

SimulatedHidBackend::~SimulatedHidBackend()
{
    close();
}

SimulatedHidBackend::Device* SimulatedHidBackend::find (DeviceRef ref) const
{
    for (auto& device : devices)
        if (device->ref == ref)
            return device.get();
    return nullptr;
}

bool SimulatedHidBackend::matches (const Device& device) const
{
    return matching.active && device.setup.vendorId == matching.vendorId && device.setup.productId == matching.productId;
}

void SimulatedHidBackend::dropRegistration (Device& device)
{
    device.callback = nullptr;
    device.callbackContext = nullptr;
    device.buffer = nullptr;
    device.bufferSize = 0;
}

HidBackend::DeviceRef SimulatedHidBackend::plug (DeviceSetup setup)
{
    DeviceRef ref;

    {
        const std::lock_guard<std::mutex> sl (lock);
        auto device = std::make_unique<Device>();
        ref = device->ref = nextSimulatedRef++;
        device->setup = std::move (setup);

        if (matches (*device))
            events.push_back ({ Event::arrival, ref, {} });

        devices.push_back (std::move (device));
    }

    wakeEvent.signal();
    return ref;
}

void SimulatedHidBackend::unplug (DeviceRef ref)
{
    std::shared_ptr<SimulatedHidPeer> closedPeer;

    {
        const std::lock_guard<std::mutex> sl (lock);
        auto* device = find (ref);

        if (device == nullptr || ! device->attached)
            return;

        device->attached = false;
        dropRegistration (*device);

        if (device->open)
        {
            device->open = false;
            closedPeer = device->setup.peer;
        }

        if (matches (*device))
            events.push_back ({ Event::removal, ref, {} });
    }

    if (closedPeer != nullptr)
        closedPeer->deviceClosed();

    wakeEvent.signal();
}

void SimulatedHidBackend::announceAgain (DeviceRef ref)
{
    {
        const std::lock_guard<std::mutex> sl (lock);
        auto* device = find (ref);

        if (device != nullptr && device->attached && matches (*device))
            events.push_back ({ Event::arrival, ref, {} });
    }

    wakeEvent.signal();
}

void SimulatedHidBackend::injectInputReport (DeviceRef ref, std::vector<juce::uint8> report, ReportType type)
{
    {
        const std::lock_guard<std::mutex> sl (lock);
        events.push_back ({ Event::report, ref, std::move (report), type });
    }

    wakeEvent.signal();
}

void SimulatedHidBackend::setFailingOpens (DeviceRef ref, int count)
{
    const std::lock_guard<std::mutex> sl (lock);
    if (auto* device = find (ref))
        device->setup.failingOpens = count;
}

void SimulatedHidBackend::setOpenHook (std::function<void (DeviceRef)> hook)
{
    const std::lock_guard<std::mutex> sl (lock);
    openHook = std::move (hook);
}

std::vector<SimulatedHidBackend::SentReport> SimulatedHidBackend::getSentReports() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return sentReports;
}

void SimulatedHidBackend::clearSentReports()
{
    const std::lock_guard<std::mutex> sl (lock);
    sentReports.clear();
}

int SimulatedHidBackend::getOpenAttempts (DeviceRef ref) const
{
    const std::lock_guard<std::mutex> sl (lock);
    auto* device = find (ref);
    return device != nullptr ? device->openAttempts : 0;
}

int SimulatedHidBackend::getCloseCount (DeviceRef ref) const
{
    const std::lock_guard<std::mutex> sl (lock);
    auto* device = find (ref);
    return device != nullptr ? device->closes : 0;
}

bool SimulatedHidBackend::isOpen (DeviceRef ref) const
{
    const std::lock_guard<std::mutex> sl (lock);
    auto* device = find (ref);
    return device != nullptr && device->open;
}

bool SimulatedHidBackend::hasDueEvent() const
{
    std::vector<std::shared_ptr<SimulatedHidPeer>> peers;

    {
        const std::lock_guard<std::mutex> sl (lock);

        if (! matching.active)
            return false;

        if (! events.empty())
            return true;

        for (auto& device : devices)
            if (device->open && device->callback != nullptr && device->setup.peer != nullptr)
                peers.push_back (device->setup.peer);
    }

    const auto now = clock();
    return std::any_of (peers.begin(), peers.end(), [now] (auto& peer) { return peer->nextInputReportDueMs() <= now; });
}

bool SimulatedHidBackend::open (juce::uint16 newVendorId, juce::uint16 newProductId,
                                DeviceCallback onArrival, DeviceCallback onRemoval, void* context)
{
    const std::lock_guard<std::mutex> sl (lock);
    matching = { newVendorId, newProductId, onArrival, onRemoval, context, true };

    // Devices already attached are announced as the platform would on opening its manager.
    for (auto& device : devices)
        if (device->attached && matches (*device))
            events.push_back ({ Event::arrival, device->ref, {} });

    return true;
}

void SimulatedHidBackend::close()
{
    std::vector<std::shared_ptr<SimulatedHidPeer>> closedPeers;

    {
        const std::lock_guard<std::mutex> sl (lock);
        matching.active = false;
        events.clear();

        for (auto& device : devices)
        {
            dropRegistration (*device);

            if (device->open)
            {
                device->open = false;
                ++device->closes;
                closedPeers.push_back (device->setup.peer);
            }
        }
    }

    for (auto& peer : closedPeers)
        if (peer != nullptr)
            peer->deviceClosed();
}

void SimulatedHidBackend::wake()
{
    wakeEvent.signal();
}

void SimulatedHidBackend::runSlice (int timeoutMs)
{
    if (handleOne() || manualPump)
        return;

    auto waitMs = (double) timeoutMs;

    {
        std::vector<std::shared_ptr<SimulatedHidPeer>> peers;
        {
            const std::lock_guard<std::mutex> sl (lock);
            for (auto& device : devices)
                if (device->open && device->callback != nullptr && device->setup.peer != nullptr)
                    peers.push_back (device->setup.peer);
        }

        const auto now = clock();
        for (auto& peer : peers)
            waitMs = std::min (waitMs, peer->nextInputReportDueMs() - now);
    }

    if (waitMs > 0.0)
        wakeEvent.wait ((int) std::ceil (waitMs));

    handleOne();
}

bool SimulatedHidBackend::handleOne()
{
    return handleQueuedEvent() || takePeerReport();
}

bool SimulatedHidBackend::handleQueuedEvent()
{
    Event event;
    DeviceCallback callback = nullptr;
    void* context = nullptr;

    {
        const std::lock_guard<std::mutex> sl (lock);

        if (! matching.active || events.empty())
            return false;

        event = std::move (events.front());
        events.pop_front();
        callback = event.kind == Event::arrival ? matching.onArrival : matching.onRemoval;
        context = matching.context;
    }

    if (event.kind == Event::report)
        deliverReport (event.ref, event.bytes, event.type);
    else if (callback != nullptr)
        callback (context, 0, this, event.ref);

    return true;
}

bool SimulatedHidBackend::takePeerReport()
{
    std::vector<std::pair<DeviceRef, std::shared_ptr<SimulatedHidPeer>>> candidates;
    size_t start = 0;

    {
        const std::lock_guard<std::mutex> sl (lock);

        for (auto& device : devices)
            if (device->open && device->callback != nullptr && device->setup.peer != nullptr)
                candidates.emplace_back (device->ref, device->setup.peer);

        start = candidates.empty() ? 0 : peerCursor % candidates.size();
    }

    // Round robin, so that one chatty device cannot starve the others.
    const auto now = clock();

    for (size_t i = 0; i < candidates.size(); ++i)
    {
        const auto& [ref, peer] = candidates[(start + i) % candidates.size()];

        if (peer->takeInputReport (now, reportScratch))
        {
            {
                const std::lock_guard<std::mutex> sl (lock);
                peerCursor = start + i + 1;
            }

            deliverReport (ref, reportScratch, ReportType::input);
            return true;
        }
    }

    return false;
}

void SimulatedHidBackend::deliverReport (DeviceRef ref, const std::vector<juce::uint8>& bytes, ReportType type)
{
    juce::uint8* buffer = nullptr;
    juce::int64 bufferSize = 0;
    InputReportCallback callback = nullptr;
    void* context = nullptr;

    {
        const std::lock_guard<std::mutex> sl (lock);
        auto* device = find (ref);

        if (device == nullptr || ! device->attached || ! device->open || device->callback == nullptr)
            return;

        buffer = device->buffer;
        bufferSize = device->bufferSize;
        callback = device->callback;
        context = device->callbackContext;
    }

    // The buffer belongs to the link, which only releases it on this same thread.
    std::copy_n (bytes.begin(), std::min ((juce::int64) bytes.size(), bufferSize), buffer);
    callback (context, 0, ref, type, 0, buffer, (juce::int64) bytes.size());
}

bool SimulatedHidBackend::isDevice (DeviceRef ref)
{
    const std::lock_guard<std::mutex> sl (lock);
    auto* device = find (ref);
    return device != nullptr && device->attached;
}

bool SimulatedHidBackend::openDevice (DeviceRef ref)
{
    std::function<void (DeviceRef)> hook;
    {
        const std::lock_guard<std::mutex> sl (lock);
        hook = openHook;
    }

    if (hook)
        hook (ref);

    std::shared_ptr<SimulatedHidPeer> openedPeer;

    {
        const std::lock_guard<std::mutex> sl (lock);
        auto* device = find (ref);

        if (device == nullptr)
            return false;

        ++device->openAttempts;

        if (! device->attached)
            return false;

        if (device->setup.failingOpens != 0)
        {
            if (device->setup.failingOpens > 0)
                --device->setup.failingOpens;
            return false;
        }

        if (device->open)
            return true;

        device->open = true;
        openedPeer = device->setup.peer;
    }

    if (openedPeer != nullptr)
        openedPeer->deviceOpened (clock());

    return true;
}

std::optional<juce::int64> SimulatedHidBackend::getMaxInputReportSize (DeviceRef ref)
{
    const std::lock_guard<std::mutex> sl (lock);
    auto* device = find (ref);
    return device != nullptr && device->open ? device->setup.maxInputReportSize : std::nullopt;
}

std::optional<juce::int64> SimulatedHidBackend::getMaxOutputReportSize (DeviceRef ref)
{
    const std::lock_guard<std::mutex> sl (lock);
    auto* device = find (ref);
    return device != nullptr && device->open ? device->setup.maxOutputReportSize : std::nullopt;
}

void SimulatedHidBackend::registerInputReportCallback (DeviceRef ref, juce::uint8* buffer, juce::int64 size,
                                                       InputReportCallback callback, void* context)
{
    const std::lock_guard<std::mutex> sl (lock);
    auto* device = find (ref);

    if (device == nullptr || ! device->open)
        return;

    if (callback == nullptr || buffer == nullptr || size <= 0)
    {
        dropRegistration (*device);
        return;
    }

    device->buffer = buffer;
    device->bufferSize = size;
    device->callback = callback;
    device->callbackContext = context;
}

int SimulatedHidBackend::setReport (DeviceRef ref, ReportType type, juce::uint32 reportId, const juce::uint8* data, juce::int64 length)
{
    std::shared_ptr<SimulatedHidPeer> peer;
    std::vector<juce::uint8> bytes (data, data + std::max ((juce::int64) 0, length));

    {
        const std::lock_guard<std::mutex> sl (lock);
        sentReports.push_back ({ ref, type, reportId, bytes, clock() });
        auto* device = find (ref);

        if (device == nullptr || ! device->attached || ! device->open)
            return -1;

        peer = device->setup.peer;
    }

    if (peer != nullptr && type == ReportType::output)
        peer->outputReportReceived (reportId, bytes.data(), bytes.size());

    return 0;
}

void SimulatedHidBackend::closeDevice (DeviceRef ref)
{
    std::shared_ptr<SimulatedHidPeer> closedPeer;

    {
        const std::lock_guard<std::mutex> sl (lock);
        auto* device = find (ref);

        if (device == nullptr || ! device->open)
            return;

        device->open = false;
        ++device->closes;
        dropRegistration (*device);
        closedPeer = device->setup.peer;
    }

    if (closedPeer != nullptr)
        closedPeer->deviceClosed();
}
