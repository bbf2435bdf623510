#pragma once

// The firmware behind one simulated device: what it streams and what it does with what it receives.
// Called from the link thread; an implementation guards its own state against the thread that drives the test.
class SimulatedHidPeer
{
public:
    virtual ~SimulatedHidPeer() = default;

    // The host opened the device, or closed it (also when it was unplugged).
    virtual void deviceOpened (double nowMs) = 0;
    virtual void deviceClosed() = 0;

    // The input report due at nowMs, if any; reports that fell due earlier come out one per call.
    virtual bool takeInputReport (double nowMs, std::vector<juce::uint8>& report) = 0;
    // When the next input report is due; infinity when none is planned.
    virtual double nextInputReportDueMs() = 0;

    virtual void outputReportReceived (juce::uint32 reportId, const juce::uint8* data, size_t size) = 0;
};
