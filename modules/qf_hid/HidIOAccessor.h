#pragma once

class HidManager;

// The backend's three call-backs, handed on to the manager given as context. Link thread.
class HidIOAccessor
{
public:
    static void Handle_DeviceMatchingCallback (void* context, int result, void* sender, HidBackend::DeviceRef device);
    static void Handle_RemovalCallback (void* context, int result, void* sender, HidBackend::DeviceRef device);
    static void Handle_InputReportCallback (void* context, int result, HidBackend::DeviceRef sender,
                                           HidBackend::ReportType type, juce::uint32 reportId,
                                           juce::uint8* report, juce::int64 length);
};
