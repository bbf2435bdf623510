namespace
{
std::atomic<HidBackend::DeviceRef> nextHidapiRef { 1 };

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

std::optional<qf_hid_descriptor::ReportSizes> readReportSizes (const std::string& path)
{
    juce::MemoryBlock descriptor;
    const auto file = HidapiBackend::reportDescriptorFile (path);

    // The kernel caps report descriptors at 4096 bytes.
    if (file.getSize() > 4096 || ! file.loadFileAsData (descriptor))
        return {};

    return qf_hid_descriptor::parseReportSizes (static_cast<const juce::uint8*> (descriptor.getData()), descriptor.getSize());
}
} // namespace

HidapiBackend::HidapiBackend()
    : readBuffer ((size_t) qf_hid_descriptor::maxReportSize + 1),
      writeBuffer ((size_t) qf_hid_descriptor::maxReportSize + 1)
{
}

HidapiBackend::~HidapiBackend()
{
    close();
}

bool HidapiBackend::open (juce::uint16 newVendorId, juce::uint16 newProductId,
                          DeviceCallback onArrival, DeviceCallback onRemoval, void* context)
{
    static std::once_flag initialised;
    static bool initOk = false;
    std::call_once (initialised, [] { initOk = hid_init() == 0; });

    if (! initOk)
        return false;

    matching = { newVendorId, newProductId, onArrival, onRemoval, context, true };
    lastEnumerateMs = nowMs() - enumerateIntervalMs;
    return true;
}

void HidapiBackend::close()
{
    for (auto& device : devices)
        releaseHandle (*device);

    devices.clear();
    events.clear();
    matching.active = false;
}

void HidapiBackend::wake()
{
    wakeRequested = true;
    wakeEvent.signal();
}

HidapiBackend::Device* HidapiBackend::find (DeviceRef ref) const
{
    for (auto& device : devices)
        if (device->ref == ref)
            return device.get();
    return nullptr;
}

void HidapiBackend::runSlice (int timeoutMs)
{
    if (! matching.active)
    {
        wakeEvent.wait (timeoutMs);
        return;
    }

    const auto deadline = nowMs() + timeoutMs;

    if (nowMs() - lastEnumerateMs >= enumerateIntervalMs)
    {
        enumerate();
        lastEnumerateMs = nowMs();
    }

    if (deliverEvent())
        return;

    for (;;)
    {
        readers.clear();
        for (auto& device : devices)
            if (device->callback != nullptr && device->handle != nullptr && ! device->gone)
                readers.push_back (device.get());

        const auto remaining = deadline - nowMs();

        if (wakeRequested.exchange (false) || remaining <= 0.0)
            return;

        if (readers.empty())
        {
            wakeEvent.wait ((int) std::ceil (remaining));
            wakeRequested = false;
            return;
        }

        // hidapi cannot wait on several devices at once: share the slice out, each wait bounded.
        const auto share = std::max (1, (int) remaining / (int) readers.size());

        for (size_t i = 0; i < readers.size(); ++i)
        {
            auto& device = *readers[(readCursor + i) % readers.size()];

            if (readOnce (device, share))
            {
                readCursor = (readCursor + i + 1) % readers.size();
                return;
            }
        }
    }
}

bool HidapiBackend::readOnce (Device& device, int timeoutMs)
{
    // One byte more than the buffer holds, so that an over-long report shows as such.
    const auto wanted = (size_t) device.bufferSize + 1;
    const auto got = hid_read_timeout (device.handle, readBuffer.data(), wanted, timeoutMs);

    if (got == 0)
        return false;

    if (got < 0)
    {
        markGone (device);
        events.push_back ({ false, device.ref });
        return true;
    }

    std::copy_n (readBuffer.data(), std::min ((juce::int64) got, device.bufferSize), device.buffer);
    const auto reportId = device.sizes && device.sizes->numberedReports ? (juce::uint32) device.buffer[0] : 0u;
    device.callback (device.callbackContext, 0, device.ref, ReportType::input, reportId, device.buffer, got);
    return true;
}

void HidapiBackend::enumerate()
{
    std::vector<std::string> present;

    if (auto* list = hid_enumerate (matching.vendorId, matching.productId))
    {
        for (auto* info = list; info != nullptr; info = info->next)
            if (info->path != nullptr && info->vendor_id == matching.vendorId && info->product_id == matching.productId)
                present.emplace_back (info->path);

        hid_free_enumeration (list);
    }

    const auto isPresent = [&present] (const std::string& path)
    {
        return std::find (present.begin(), present.end(), path) != present.end();
    };

    for (auto& device : devices)
    {
        if (! device->gone && ! isPresent (device->path))
        {
            markGone (*device);
            events.push_back ({ false, device->ref });
        }
    }

    for (const auto& path : present)
    {
        const auto known = std::any_of (devices.begin(), devices.end(),
                                        [&path] (auto& device) { return ! device->gone && device->path == path; });
        if (known)
            continue;

        auto device = std::make_unique<Device>();
        device->ref = nextHidapiRef++;
        device->path = path;
        events.push_back ({ true, device->ref });
        devices.push_back (std::move (device));
    }
}

bool HidapiBackend::deliverEvent()
{
    if (events.empty())
        return false;

    const auto event = events.front();
    events.pop_front();

    if (event.arrival)
    {
        if (matching.onArrival != nullptr)
            matching.onArrival (matching.context, 0, this, event.ref);
        return true;
    }

    // The device is forgotten before anyone hears of its removal.
    devices.erase (std::remove_if (devices.begin(), devices.end(), [&event] (auto& device) { return device->ref == event.ref; }),
                   devices.end());

    if (matching.onRemoval != nullptr)
        matching.onRemoval (matching.context, 0, this, event.ref);
    return true;
}

void HidapiBackend::markGone (Device& device)
{
    device.gone = true;
    releaseHandle (device);
}

void HidapiBackend::releaseHandle (Device& device)
{
    device.callback = nullptr;
    device.buffer = nullptr;
    device.bufferSize = 0;
    device.sizes.reset();

    if (device.handle != nullptr)
    {
        hid_close (device.handle);
        device.handle = nullptr;
    }
}

bool HidapiBackend::isDevice (DeviceRef ref)
{
    auto* device = find (ref);
    return device != nullptr && ! device->gone;
}

bool HidapiBackend::openDevice (DeviceRef ref)
{
    auto* device = find (ref);

    if (device == nullptr || device->gone)
        return false;

    if (device->handle == nullptr)
    {
        // Not exclusive: hidraw lets other processes open the node too.
        device->handle = hid_open_path (device->path.c_str());

        if (device->handle == nullptr)
            return false;
    }

    device->sizes = readReportSizes (device->path);
    return true;
}

std::optional<juce::int64> HidapiBackend::getMaxInputReportSize (DeviceRef ref)
{
    auto* device = find (ref);
    if (device == nullptr || device->handle == nullptr || ! device->sizes)
        return {};
    return device->sizes->maxInputReportSize;
}

std::optional<juce::int64> HidapiBackend::getMaxOutputReportSize (DeviceRef ref)
{
    auto* device = find (ref);
    if (device == nullptr || device->handle == nullptr || ! device->sizes)
        return {};
    return device->sizes->maxOutputReportSize;
}

void HidapiBackend::registerInputReportCallback (DeviceRef ref, juce::uint8* buffer, juce::int64 size,
                                                 InputReportCallback callback, void* context)
{
    auto* device = find (ref);

    if (device == nullptr || device->handle == nullptr)
        return;

    const auto valid = callback != nullptr && buffer != nullptr && qf_hid_descriptor::isValidReportSize (size);
    device->callback = valid ? callback : nullptr;
    device->buffer = valid ? buffer : nullptr;
    device->bufferSize = valid ? size : 0;
    device->callbackContext = valid ? context : nullptr;
}

int HidapiBackend::setReport (DeviceRef ref, ReportType type, juce::uint32 reportId, const juce::uint8* data, juce::int64 length)
{
    auto* device = find (ref);

    if (device == nullptr || device->handle == nullptr || ! device->sizes || type == ReportType::input)
        return -1;

    const auto& sizes = *device->sizes;
    auto dataSize = type == ReportType::output ? sizes.maxOutputReportSize : length;
    if (sizes.numberedReports)
        dataSize -= 1;

    if (dataSize <= 0 || dataSize > qf_hid_descriptor::maxReportSize)
        return -1;

    const auto size = frameOutgoingReport (reportId, data, length, dataSize, writeBuffer.data());

    // hidraw writes to the interrupt endpoint are bounded by the kernel's USB timeout.
    const auto written = type == ReportType::output ? hid_write (device->handle, writeBuffer.data(), size)
                                                    : hid_send_feature_report (device->handle, writeBuffer.data(), size);
    return written == (int) size ? 0 : -1;
}

void HidapiBackend::closeDevice (DeviceRef ref)
{
    if (auto* device = find (ref))
        releaseHandle (*device);
}

size_t HidapiBackend::frameOutgoingReport (juce::uint32 reportId, const juce::uint8* data, juce::int64 length,
                                           juce::int64 dataSize, juce::uint8* destination)
{
    destination[0] = (juce::uint8) reportId;
    const auto copied = data != nullptr ? std::clamp (length, (juce::int64) 0, dataSize) : 0;
    std::copy_n (data, copied, destination + 1);
    std::fill (destination + 1 + copied, destination + 1 + dataSize, (juce::uint8) 0);
    return (size_t) dataSize + 1;
}

juce::File HidapiBackend::reportDescriptorFile (const juce::String& devicePath)
{
    const auto node = devicePath.fromLastOccurrenceOf ("/", false, false);
    return juce::File ("/sys/class/hidraw").getChildFile (node).getChildFile ("device").getChildFile ("report_descriptor");
}
