void HidIOAccessor::Handle_DeviceMatchingCallback (void* context, int result, void*, HidBackend::DeviceRef device)
{
    if (result == 0 && context != nullptr)
        static_cast<HidManager*> (context)->deviceArrived (device);
}

void HidIOAccessor::Handle_RemovalCallback (void* context, int result, void*, HidBackend::DeviceRef device)
{
    if (result == 0 && context != nullptr)
        static_cast<HidManager*> (context)->deviceRemoved (device);
}

void HidIOAccessor::Handle_InputReportCallback (void* context, int, HidBackend::DeviceRef sender,
                                                HidBackend::ReportType type, juce::uint32,
                                                juce::uint8* report, juce::int64 length)
{
    if (context != nullptr)
        static_cast<HidManager*> (context)->inputReportArrived (sender, type, report, length);
}
