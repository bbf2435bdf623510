#pragma once

// Report sizes from a raw HID report descriptor, as the platform would report them: the largest input and the
// largest output report in bytes, including the report id byte when the device numbers its reports.
namespace qf_hid_descriptor
{
struct ReportSizes
{
    juce::int64 maxInputReportSize = 0;
    juce::int64 maxOutputReportSize = 0;
    bool numberedReports = false;
};

// Empty when the descriptor is malformed (an item running past the end, an unbalanced pop, a report over
// 1024 bytes). A direction without reports gives 0.
std::optional<ReportSizes> parseReportSizes (const juce::uint8* descriptor, size_t size);

// The sizes a link accepts before it allocates anything.
constexpr juce::int64 maxReportSize = 1024;
constexpr bool isValidReportSize (juce::int64 size) { return size >= 1 && size <= maxReportSize; }
} // namespace qf_hid_descriptor
