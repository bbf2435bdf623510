#include "Varnel2SimulatedUnit.h"

using namespace vn2_sim_frame;

Varnel2SimulatedUnit::Varnel2SimulatedUnit (juce::uint32 serialNumber, juce::uint8 firmwareMajor,
                                            juce::uint8 firmwareMinor, double interval)
    : pageIntervalMs (interval)
{
    for (int i = 0; i < 4; ++i)
        frame[(size_t) (serialNumberOffset + i)] = (juce::uint8) (serialNumber >> (8 * i));

    frame[firmwareMajorOffset] = firmwareMajor;
    frame[firmwareMinorOffset] = firmwareMinor;
}

void Varnel2SimulatedUnit::setField (Field field, int value)
{
    const std::lock_guard<std::mutex> sl (lock);

    if (field.size == 1 && field.mask != 0xFF)
    {
        auto& byte = frame[(size_t) field.offset];
        byte = (juce::uint8) ((byte & ~field.mask) | (value & field.mask));
        return;
    }

    for (int i = 0; i < field.size; ++i)
        frame[(size_t) (field.offset + i)] = (juce::uint8) ((juce::uint32) value >> (8 * i));
}

int Varnel2SimulatedUnit::getField (Field field) const
{
    const std::lock_guard<std::mutex> sl (lock);

    if (field.size == 1)
        return field.mask != 0xFF ? frame[(size_t) field.offset] & field.mask
                                  : (int) (juce::int8) frame[(size_t) field.offset];

    return (int) (juce::int16) (frame[(size_t) field.offset] | (frame[(size_t) field.offset + 1] << 8));
}

void Varnel2SimulatedUnit::refuse (Field field)
{
    const std::lock_guard<std::mutex> sl (lock);
    refusedFields.push_back (field);
}

void Varnel2SimulatedUnit::acceptAll()
{
    const std::lock_guard<std::mutex> sl (lock);
    refusedFields.clear();
}

void Varnel2SimulatedUnit::injectPageFault (PageFault fault, int count)
{
    const std::lock_guard<std::mutex> sl (lock);
    for (int i = 0; i < count; ++i)
        faults.push_back (fault);
}

std::array<juce::uint8, frameSize> Varnel2SimulatedUnit::getFrame() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return frame;
}

std::array<juce::uint8, dateTimeSize> Varnel2SimulatedUnit::getLastReplyDateTime() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return lastReplyDateTime;
}

int Varnel2SimulatedUnit::getRepliesApplied() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return repliesApplied;
}

int Varnel2SimulatedUnit::getRejectedOutputReports() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return rejectedOutputReports;
}

int Varnel2SimulatedUnit::getKMeterClipResets() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return kMeterClipResets;
}

int Varnel2SimulatedUnit::getPeakHoldResets() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return peakHoldResets;
}

bool Varnel2SimulatedUnit::isOpen() const
{
    const std::lock_guard<std::mutex> sl (lock);
    return opened;
}

void Varnel2SimulatedUnit::deviceOpened (double nowMs)
{
    const std::lock_guard<std::mutex> sl (lock);
    opened = true;
    nextPageDueMs = nowMs + pageIntervalMs;
    nextPage = 0;
    repeatPage = false;
    replyPageReceived = {};
}

void Varnel2SimulatedUnit::deviceClosed()
{
    const std::lock_guard<std::mutex> sl (lock);
    opened = false;
    replyPageReceived = {};
}

double Varnel2SimulatedUnit::nextInputReportDueMs()
{
    const std::lock_guard<std::mutex> sl (lock);
    return opened ? nextPageDueMs : std::numeric_limits<double>::infinity();
}

bool Varnel2SimulatedUnit::takeInputReport (double nowMs, std::vector<juce::uint8>& report)
{
    const std::lock_guard<std::mutex> sl (lock);

    if (! opened || nowMs < nextPageDueMs)
        return false;

    // A host that fell far behind gets the stream from now on, not a burst of old pages.
    nextPageDueMs = std::max (nextPageDueMs + pageIntervalMs, nowMs - 4 * pageIntervalMs);

    const auto page = nextPage;

    if (page == 0 && ! repeatPage)
        frameBeingSent = frame;

    report.assign ((size_t) reportSize, 0);
    report[0] = pageTags[(size_t) page];
    report[1] = pageCounter++;
    std::copy_n (frameBeingSent.begin() + page * pagePayloadSize, pagePayloadSize, report.begin() + pagePayloadOffset);

    auto fault = std::optional<PageFault>();
    if (! faults.empty())
    {
        fault = faults.front();
        faults.pop_front();
    }

    repeatPage = fault == PageFault::duplicate;
    if (! repeatPage)
        nextPage = (page + 1) % numPages;

    if (fault == PageFault::drop)
        return false;

    if (fault == PageFault::corruptPayload)
        for (int i = pagePayloadOffset; i < reportSize; ++i)
            report[(size_t) i] ^= 0xFF;

    if (fault == PageFault::unknownTag)
        report[0] = 0x73;

    return true;
}

void Varnel2SimulatedUnit::outputReportReceived (juce::uint32 reportId, const juce::uint8* data, size_t size)
{
    const std::lock_guard<std::mutex> sl (lock);
    const auto page = size == (size_t) reportSize ? pageIndexForTag (data[0]) : -1;

    if (reportId != 0 || page < 0)
    {
        ++rejectedOutputReports;
        return;
    }

    std::copy_n (data + pagePayloadOffset, pagePayloadSize, reply.begin() + page * pagePayloadSize);
    replyPageReceived[(size_t) page] = true;

    if (std::all_of (replyPageReceived.begin(), replyPageReceived.end(), [] (bool received) { return received; }))
    {
        applyReply();
        replyPageReceived = {};
    }
}

bool Varnel2SimulatedUnit::isRefused (int offset, juce::uint8& keptBits) const
{
    keptBits = 0;

    for (const auto& field : refusedFields)
        if (offset >= field.offset && offset < field.offset + field.size)
            keptBits |= field.mask;

    return keptBits != 0;
}

void Varnel2SimulatedUnit::applyReply()
{
    std::copy_n (reply.begin() + dateTimeOffset, dateTimeSize, lastReplyDateTime.begin());

    for (int offset = controlsBegin; offset < controlsEnd; ++offset)
    {
        // Command bits are acted on, never stored; refused bits keep the unit's value.
        juce::uint8 kept = 0;
        isRefused (offset, kept);
        if (offset == commandByte)
            kept |= commandBits;

        auto& byte = frame[(size_t) offset];
        byte = (juce::uint8) ((byte & kept) | (reply[(size_t) offset] & ~kept));
    }

    const auto commands = reply[commandByte];

    if ((commands & resetKMeterClipsBit) != 0)
    {
        ++kMeterClipResets;
        std::fill_n (frame.begin() + kMeterOverCountersOffset, kMeterOverCountersSize, (juce::uint8) 0);
    }

    if ((commands & resetPeakHoldBit) != 0)
        ++peakHoldResets;

    ++repliesApplied;
}
