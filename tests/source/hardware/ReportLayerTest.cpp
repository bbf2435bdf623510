#include <gtest/gtest.h>
#include <hardware/HidBridgeWrapper.h>

using namespace Varnel2Frame;

namespace
{
using Report = std::array<Byte, reportSize>;
using Frame = std::array<Byte, frameSize>;

// Stands for the frame layer: keeps what it is given and answers when told to, with the frame it got, its date
// bytes stamped and one byte marked.
struct FakeFrameLayer : HidDevice::Listener
{
    std::vector<Frame> frames;
    std::vector<int> sizes;
    std::vector<bool> connections;
    bool answer = false;
    Byte mark = 0xA5;

    void hidDeviceReceiveCallback (const char* frame, int size, char* reply, int capacity, int& replyLength) override
    {
        EXPECT_EQ (capacity, bufferSize);
        EXPECT_EQ (replyLength, 0);
        EXPECT_TRUE (std::all_of (frame + frameSize, frame + bufferSize, [] (char c) { return c == 0; }));
        EXPECT_TRUE (std::all_of (reply, reply + bufferSize, [] (char c) { return c == 0; }));

        Frame received;
        std::copy_n (reinterpret_cast<const Byte*> (frame), frameSize, received.begin());
        frames.push_back (received);
        sizes.push_back (size);

        if (answer)
        {
            std::copy_n (frame, frameSize, reply);
            reply[0] = 1;
            reply[1] = 2;
            reply[2] = 3;
            reply[3] = 4;
            reply[4] = 5;
            reply[150] = (char) mark;
            replyLength = frameSize;
        }
    }

    void hidConnectionCallback (bool connected) override { connections.push_back (connected); }
};

// A frame whose byte i is (seed + i), so every byte tells where it came from.
Frame unitFrame (int seed)
{
    Frame frame;
    for (int i = 0; i < frameSize; ++i)
        frame[(size_t) i] = (Byte) (seed + i);
    return frame;
}

Report page (const Frame& frame, int index, Byte secondByte = 0x33)
{
    Report report {};
    report[0] = pageTags[(size_t) index];
    report[1] = secondByte;
    std::copy_n (frame.begin() + index * pagePayloadSize, pagePayloadSize, report.begin() + pagePayloadOffset);
    return report;
}

class ReportLayer : public ::testing::Test
{
protected:
    ReportLayer()
    {
        auto owned = std::make_unique<FakeFrameLayer>();
        layer = owned.get();
        wrapper = std::make_unique<Varnel2HidBridgeWrapper> (std::move (owned));
    }

    // Hands one report to the layer; the answering output report, if any.
    std::optional<Report> feed (const Report& report, int capacity = reportSize, int length = reportSize)
    {
        std::array<char, 128> reply {};
        int replyLength = -1;
        wrapper->hidDeviceReceiveCallback (reinterpret_cast<const char*> (report.data()), length, reply.data(), capacity, replyLength);

        if (replyLength <= 0)
            return std::nullopt;

        EXPECT_EQ (replyLength, reportSize);
        Report out;
        std::copy_n (reinterpret_cast<const Byte*> (reply.data()), reportSize, out.begin());
        return out;
    }

    using Outputs = std::array<std::optional<Report>, numPages>;

    Outputs feedFrame (const Frame& frame, Byte secondByte = 0x33)
    {
        return { feed (page (frame, 0, secondByte)), feed (page (frame, 1, secondByte)), feed (page (frame, 2, secondByte)) };
    }

    // The three output reports are the pages of this frame, in order.
    static void expectPagesOf (const Outputs& outs, const Frame& frame, Byte secondByte)
    {
        for (int index = 0; index < numPages; ++index)
        {
            SCOPED_TRACE (index);
            ASSERT_TRUE (outs[(size_t) index].has_value());
            EXPECT_EQ (*outs[(size_t) index], page (frame, index, secondByte));
        }
    }

    static void expectNothingSent (const Outputs& outs)
    {
        for (const auto& out : outs)
            EXPECT_FALSE (out.has_value());
    }

    FakeFrameLayer* layer = nullptr;
    std::unique_ptr<Varnel2HidBridgeWrapper> wrapper;
};
} // namespace

TEST_F (ReportLayer, AnswerToOneFrameLeavesWithTheNext)
{
    layer->answer = true;
    const auto first = unitFrame (10);
    const auto second = unitFrame (90);

    expectNothingSent (feedFrame (first));

    ASSERT_EQ (layer->frames.size(), 1u);
    EXPECT_EQ (layer->frames[0], first);
    EXPECT_EQ (layer->sizes[0], frameSize);

    layer->answer = false;
    const auto outs = feedFrame (second);
    ASSERT_EQ (layer->frames.size(), 2u);
    EXPECT_EQ (layer->frames[1], second);

    auto expected = first;
    std::copy_n (std::array<Byte, 5> { 1, 2, 3, 4, 5 }.begin(), 5, expected.begin());
    expected[150] = 0xA5;

    expectPagesOf (outs, expected, 0);

    // Not answered: nothing more goes out, earlier pages are not repeated.
    expectNothingSent (feedFrame (unitFrame (50)));
}

TEST_F (ReportLayer, PagesAnswerOnlyReportsOfTheirOwnTag)
{
    layer->answer = true;
    feedFrame (unitFrame (1));
    layer->answer = false;

    // The next frame starts with 'q' (its 'p' lost): only the 'q' page of the answer may leave now.
    const auto second = unitFrame (2);
    const auto outQ = feed (page (second, 1));
    ASSERT_TRUE (outQ.has_value());
    EXPECT_EQ ((*outQ)[0], 'q');
    const auto outR = feed (page (second, 2));
    ASSERT_TRUE (outR.has_value());
    EXPECT_EQ ((*outR)[0], 'r');

    const auto outP = feed (page (unitFrame (3), 0));
    ASSERT_TRUE (outP.has_value());
    EXPECT_EQ ((*outP)[0], 'p');
}

TEST_F (ReportLayer, DuplicatePageIsIgnoredUntilTheFrameCompletes)
{
    const auto first = unitFrame (20);
    const auto other = unitFrame (70);

    feed (page (first, 0));
    feed (page (other, 0));
    feed (page (first, 1));
    feed (page (first, 2));

    ASSERT_EQ (layer->frames.size(), 1u);
    EXPECT_EQ (layer->frames[0], first);
}

TEST_F (ReportLayer, FrameWithALostPageIsDroppedButPendingPagesStillLeave)
{
    layer->answer = true;
    feedFrame (unitFrame (5));
    layer->answer = false;

    // 'p' lost: the frame is not handed on with zeros in its place...
    const auto lost = unitFrame (40);
    const auto outQ = feed (page (lost, 1));
    const auto outR = feed (page (lost, 2));
    EXPECT_EQ (layer->frames.size(), 1u);
    // ...but the answer's pages of those tags still go out.
    EXPECT_TRUE (outQ.has_value());
    EXPECT_TRUE (outR.has_value());

    // The next whole frame is handed on as it is.
    const auto next = unitFrame (60);
    feedFrame (next);
    ASSERT_EQ (layer->frames.size(), 2u);
    EXPECT_EQ (layer->frames[1], next);
}

TEST_F (ReportLayer, ReportsThatAreNotPagesAreIgnored)
{
    layer->answer = true;
    feedFrame (unitFrame (5));

    const auto frame = unitFrame (30);
    for (Byte tag : { (Byte) 0x73, (Byte) 0x00, (Byte) 'P' })
    {
        auto report = page (frame, 0);
        report[0] = tag;
        EXPECT_FALSE (feed (report).has_value());
    }

    // Too short for a page: ignored, so the pending 'p' page still waits.
    EXPECT_FALSE (feed (page (frame, 0), reportSize, reportSize - 1).has_value());
    EXPECT_EQ (layer->frames.size(), 1u);

    // An output buffer too small for a page keeps it waiting for the next report of its tag.
    EXPECT_FALSE (feed (page (frame, 0), reportSize - 1).has_value());
    EXPECT_TRUE (feed (page (frame, 1)).has_value());
    feed (page (frame, 2));
    EXPECT_TRUE (feed (page (frame, 0)).has_value());
}

TEST_F (ReportLayer, RevertBeforeTheFirstFrameSendsThatFrameBack)
{
    wrapper->requestRevert();
    const auto first = unitFrame (100);
    feedFrame (first, 0x7E);

    // Byte for byte as the unit sent it: its date bytes and byte 1 of each page included.
    expectPagesOf (feedFrame (unitFrame (200)), first, 0x7E);

    // Carried out once.
    expectNothingSent (feedFrame (unitFrame (201)));
}

TEST_F (ReportLayer, RevertReplacesTheAnswerWithTheFirstFrame)
{
    const auto first = unitFrame (100);
    feedFrame (first);
    feedFrame (unitFrame (120));

    layer->answer = true;
    wrapper->requestRevert();

    // Not at a frame that lost a page: at the next complete one.
    feed (page (unitFrame (130), 1));
    feed (page (unitFrame (130), 2));
    feedFrame (unitFrame (140));
    layer->answer = false;

    expectPagesOf (feedFrame (unitFrame (150)), first, 0x33);
}

TEST_F (ReportLayer, ConnectionNewsReachesTheFrameLayer)
{
    wrapper->hidConnectionCallback (true);
    wrapper->hidConnectionCallback (false);
    EXPECT_EQ (layer->connections, (std::vector<bool> { true, false }));
}
