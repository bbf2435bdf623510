#include <gtest/gtest.h>
#include <qf_hid/include_qf_hid.h>

namespace
{
std::optional<qf_hid_descriptor::ReportSizes> parse (const std::vector<juce::uint8>& bytes)
{
    return qf_hid_descriptor::parseReportSizes (bytes.data(), bytes.size());
}

// A vendor page device with one unnumbered 64-byte input and output report, as the unit declares itself.
const std::vector<juce::uint8> unnumbered64 {
    0x06, 0x00, 0xFF, // usage page (vendor)
    0x09, 0x01,       // usage
    0xA1, 0x01,       // collection (application)
    0x15, 0x00,       //   logical minimum 0
    0x26, 0xFF, 0x00, //   logical maximum 255
    0x75, 0x08,       //   report size 8
    0x95, 0x40,       //   report count 64
    0x09, 0x01,       //   usage
    0x81, 0x02,       //   input
    0x09, 0x01,       //   usage
    0x91, 0x02,       //   output
    0xC0              // end collection
};
} // namespace

TEST (HidReportDescriptor, UnnumberedReportsGiveTheirSizes)
{
    const auto sizes = parse (unnumbered64);
    ASSERT_TRUE (sizes.has_value());
    EXPECT_EQ (sizes->maxInputReportSize, 64);
    EXPECT_EQ (sizes->maxOutputReportSize, 64);
    EXPECT_FALSE (sizes->numberedReports);
}

TEST (HidReportDescriptor, NumberedReportsCountTheirIdByteAndTheLargestWins)
{
    const std::vector<juce::uint8> numbered {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
        0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x09, 0x01, 0x81, 0x02, // id 1: 8 input bytes
        0x85, 0x02, 0x95, 0x20, 0x09, 0x01, 0x91, 0x02,             // id 2: 32 output bytes
        0x85, 0x03, 0xA4,                                           // id 3, push
        0x75, 0x01, 0x95, 0x03, 0x81, 0x02,                         //   3 input bits
        0xB4,                                                       // pop: size 8 again
        0x95, 0x0F, 0x81, 0x02,                                     //   15 more input bytes
        0x96, 0x00, 0x00, 0x81, 0x02,                               //   a two-byte count of 0
        0xFE, 0x02, 0x10, 0xAA, 0xBB,                               // a long item, skipped
        0xC0
    };

    const auto sizes = parse (numbered);
    ASSERT_TRUE (sizes.has_value());
    EXPECT_TRUE (sizes->numberedReports);
    EXPECT_EQ (sizes->maxInputReportSize, 1 + 1 + 15); // id byte, three bits in one byte, fifteen bytes
    EXPECT_EQ (sizes->maxOutputReportSize, 1 + 32);
}

TEST (HidReportDescriptor, MalformedDescriptorsGiveNothing)
{
    struct Case
    {
        const char* name;
        std::vector<juce::uint8> bytes;
    };

    // Cut inside the logical maximum's two data bytes.
    const std::vector<juce::uint8> truncated (unnumbered64.begin(), unnumbered64.begin() + 11);

    const Case cases[] = {
        { "item data past the end", { 0x06, 0x00 } },
        { "truncated in the middle", truncated },
        { "long item past the end", { 0xFE, 0x08, 0x10, 0x00 } },
        { "end collection without collection", { 0xC0 } },
        { "collection left open", { 0xA1, 0x01, 0x75, 0x08, 0x95, 0x40, 0x81, 0x02 } },
        { "pop without push", { 0xB4 } },
        { "report id 0", { 0x85, 0x00, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02 } },
        { "report over 1024 bytes", { 0x75, 0x08, 0x96, 0x01, 0x04, 0x81, 0x02 } },
        { "huge count", { 0x75, 0x08, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (parse (c.bytes).has_value());
    }

    EXPECT_FALSE (qf_hid_descriptor::parseReportSizes (nullptr, 4).has_value());
}

TEST (HidReportDescriptor, ADirectionWithoutReportsIsZeroAndNotAValidSize)
{
    const std::vector<juce::uint8> inputOnly { 0x75, 0x08, 0x95, 0x40, 0x81, 0x02 };
    const auto sizes = parse (inputOnly);
    ASSERT_TRUE (sizes.has_value());
    EXPECT_EQ (sizes->maxInputReportSize, 64);
    EXPECT_EQ (sizes->maxOutputReportSize, 0);
    EXPECT_FALSE (qf_hid_descriptor::isValidReportSize (sizes->maxOutputReportSize));
    EXPECT_TRUE (qf_hid_descriptor::isValidReportSize (1024));
    EXPECT_FALSE (qf_hid_descriptor::isValidReportSize (1025));
}
