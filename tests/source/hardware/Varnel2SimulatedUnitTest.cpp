#include <gtest/gtest.h>
#include "SimulatedLink.h"

namespace
{
using namespace vn2_sim_frame;
using Frame = std::array<juce::uint8, frameSize>;

// Takes the next due report, stepping the unit's clock a page interval at a time.
struct UnitReader
{
    Varnel2SimulatedUnit& unit;
    double nowMs = 0.0;

    std::optional<std::vector<juce::uint8>> next()
    {
        std::vector<juce::uint8> report;
        for (int tries = 0; tries < 4; ++tries)
        {
            nowMs += 4.0;
            if (unit.takeInputReport (nowMs, report))
                return report;
        }
        return {};
    }

    Frame readFrame()
    {
        Frame frame {};
        for (int page = 0; page < numPages; ++page)
        {
            const auto report = next();
            EXPECT_TRUE (report.has_value());
            EXPECT_EQ ((*report)[0], pageTags[(size_t) page]);
            std::copy_n (report->begin() + pagePayloadOffset, pagePayloadSize, frame.begin() + page * pagePayloadSize);
        }
        return frame;
    }
};

std::vector<juce::uint8> replyPage (const Frame& frame, int page)
{
    std::vector<juce::uint8> report ((size_t) reportSize, 0);
    report[0] = pageTags[(size_t) page];
    std::copy_n (frame.begin() + page * pagePayloadSize, pagePayloadSize, report.begin() + pagePayloadOffset);
    return report;
}

void sendReply (Varnel2SimulatedUnit& unit, const Frame& frame, int pages = numPages)
{
    for (int page = 0; page < pages; ++page)
    {
        const auto report = replyPage (frame, page);
        unit.outputReportReceived (0, report.data(), report.size());
    }
}

void setInt16 (Frame& frame, Field field, int value)
{
    frame[(size_t) field.offset] = (juce::uint8) value;
    frame[(size_t) field.offset + 1] = (juce::uint8) (value >> 8);
}
} // namespace

class Varnel2SimulatedUnitTest : public ::testing::Test
{
protected:
    Varnel2SimulatedUnit unit { 0xA1B2C3D4, 2, 3 };
    UnitReader reader { unit };

    void SetUp() override { unit.deviceOpened (0.0); }
};

TEST_F (Varnel2SimulatedUnitTest, StreamsItsFrameInThreeTaggedPagesOnlyWhileOpen)
{
    unit.setField (inputPeakCh1, -123);
    std::vector<juce::uint8> report;
    EXPECT_FALSE (unit.takeInputReport (3.9, report));

    const auto first = reader.next();
    ASSERT_TRUE (first.has_value());
    ASSERT_EQ (first->size(), (size_t) reportSize);
    EXPECT_EQ ((*first)[0], 'p');
    // The serial number where the probe reads it: report bytes 7..10, little-endian.
    EXPECT_EQ (Varnel2HidManager::readSerialNumber ((const char*) first->data()), 0xA1B2C3D4LL);

    reader.next();
    reader.next();
    const auto frame = reader.readFrame();
    EXPECT_EQ (frame, unit.getFrame());
    EXPECT_EQ (frame[firmwareMajorOffset], 2);
    EXPECT_EQ (frame[firmwareMinorOffset], 3);
    EXPECT_EQ (unit.getField (inputPeakCh1), -123);

    unit.deviceClosed();
    EXPECT_FALSE (unit.takeInputReport (reader.nowMs + 100.0, report));
    EXPECT_EQ (unit.nextInputReportDueMs(), std::numeric_limits<double>::infinity());
}

TEST_F (Varnel2SimulatedUnitTest, AppliesACompleteReplyAndReportsItFromTheNextFrame)
{
    auto answer = reader.readFrame();
    setInt16 (answer, inputGain, -60);
    answer[(size_t) kMeterScale.offset] = (juce::uint8) ((answer[(size_t) kMeterScale.offset] & ~kMeterScale.mask) | 2
                                                        | resetKMeterClipsBit | resetPeakHoldBit);
    answer[20] = 0x77; // not a control: the unit keeps its own
    for (int i = 0; i < dateTimeSize; ++i)
        answer[(size_t) i] = (juce::uint8) (10 + i);
    unit.setField ({ kMeterOverCountersOffset, 2 }, 9);

    sendReply (unit, answer, 2);
    EXPECT_EQ (unit.getRepliesApplied(), 0);

    // The 'p' page of the next frame goes out before the reply completes; that frame keeps the old values.
    ASSERT_TRUE (reader.next().has_value());
    sendReply (unit, answer);
    EXPECT_EQ (unit.getRepliesApplied(), 1);
    EXPECT_EQ (unit.getKMeterClipResets(), 1);
    EXPECT_EQ (unit.getPeakHoldResets(), 1);
    EXPECT_EQ (unit.getField (inputGain), -60);
    EXPECT_EQ (unit.getField (kMeterScale), 2);
    EXPECT_EQ (unit.getField ({ kMeterOverCountersOffset, 2 }), 0);
    EXPECT_EQ (unit.getFrame()[20], 0);
    EXPECT_EQ (unit.getFrame()[(size_t) commandByte] & commandBits, 0);
    EXPECT_EQ (unit.getLastReplyDateTime(), (std::array<juce::uint8, dateTimeSize> { 10, 11, 12, 13, 14 }));

    const auto rest = reader.next();
    ASSERT_TRUE (rest.has_value());
    EXPECT_EQ ((*rest)[0], 'q');
    reader.next(); // the old frame's 'r'
    const auto newFrame = reader.readFrame();
    EXPECT_EQ (newFrame[(size_t) inputGain.offset], (juce::uint8) -60);
    EXPECT_EQ (newFrame[(size_t) commandByte] & commandBits, 0);

    // Commands are performed once per reply that carries them.
    sendReply (unit, newFrame);
    EXPECT_EQ (unit.getKMeterClipResets(), 1);
    EXPECT_EQ (unit.getRepliesApplied(), 2);
}

TEST_F (Varnel2SimulatedUnitTest, RefusedFieldsKeepTheUnitsValue)
{
    unit.setField (outputGain, 30);
    unit.setField (kMeterScale, 1);
    unit.refuse (outputGain);
    unit.refuse (kMeterScale);

    auto answer = reader.readFrame();
    setInt16 (answer, outputGain, -90);
    setInt16 (answer, inputGain, 15);
    answer[(size_t) commandByte] = 0xF3; // scale 3, upper bits 0xF0
    sendReply (unit, answer);

    EXPECT_EQ (unit.getField (outputGain), 30);
    EXPECT_EQ (unit.getField (kMeterScale), 1);
    EXPECT_EQ (unit.getField (inputGain), 15);
    EXPECT_EQ (unit.getFrame()[(size_t) commandByte] & 0xF0, 0xF0);

    unit.acceptAll();
    sendReply (unit, answer);
    EXPECT_EQ (unit.getField (outputGain), -90);
}

TEST_F (Varnel2SimulatedUnitTest, RejectsOutputReportsThatAreNotPages)
{
    const auto frame = reader.readFrame();
    auto report = replyPage (frame, 0);
    unit.outputReportReceived (1, report.data(), report.size());
    unit.outputReportReceived (0, report.data(), 63);
    report[0] = 0x73;
    unit.outputReportReceived (0, report.data(), report.size());
    EXPECT_EQ (unit.getRejectedOutputReports(), 3);
    EXPECT_EQ (unit.getRepliesApplied(), 0);
}

TEST_F (Varnel2SimulatedUnitTest, PageFaultsSpoilTheNextPage)
{
    struct Case
    {
        const char* name;
        Varnel2SimulatedUnit::PageFault fault;
        std::vector<juce::uint8> expectedTags; // the next four reports that go out
        bool payloadInverted;
    };

    using PageFault = Varnel2SimulatedUnit::PageFault;
    const Case cases[] = {
        { "drop", PageFault::drop, { 'q', 'r', 'p', 'q' }, false },
        { "duplicate", PageFault::duplicate, { 'p', 'p', 'q', 'r' }, false },
        { "corrupt payload", PageFault::corruptPayload, { 'p', 'q', 'r', 'p' }, true },
        { "unknown tag", PageFault::unknownTag, { 0x73, 'q', 'r', 'p' }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Varnel2SimulatedUnit faulty (0x01020304);
        faulty.deviceOpened (0.0);
        UnitReader faultyReader { faulty };
        faulty.injectPageFault (c.fault);

        std::vector<juce::uint8> tags;
        std::vector<juce::uint8> firstReport;
        for (int i = 0; i < 4; ++i)
        {
            const auto report = faultyReader.next();
            ASSERT_TRUE (report.has_value());
            tags.push_back ((*report)[0]);
            if (i == 0)
                firstReport = *report;
        }

        EXPECT_EQ (tags, c.expectedTags);
        const auto serialByte = firstReport[(size_t) (pagePayloadOffset + serialNumberOffset)];
        if (c.fault != PageFault::drop)
        {
            EXPECT_EQ (serialByte, c.payloadInverted ? 0xFB : 0x04);
        }
    }
}
