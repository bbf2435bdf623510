#pragma once

// What the link keeps of one device's platform side.
struct HidDevStruct
{
    HidBackend::DeviceRef deviceRef = HidBackend::noDevice;
    juce::int64 maxInputReportSize = 0;
    juce::int64 maxOutputReportSize = 0;
    // Filled by the backend with each input report; replaced at every open, only after its size was validated.
    juce::HeapBlock<juce::uint8> inputReport;
};
