#include "HidBridgeWrapper.h"

using namespace Varnel2Frame;

Varnel2HidBridgeWrapper::Varnel2HidBridgeWrapper (std::unique_ptr<HidDevice::Listener> frameLayer)
    : bridge (std::move (frameLayer))
{
    jassert (bridge != nullptr);
}

Varnel2HidBridgeWrapper::~Varnel2HidBridgeWrapper() = default;

void Varnel2HidBridgeWrapper::hidConnectionCallback (bool connected)
{
    bridge->hidConnectionCallback (connected);
}

void Varnel2HidBridgeWrapper::hidDeviceReceiveCallback (const char* report, int length, char* reply,
                                                        int replyCapacity, int& replyLength)
{
    if (report == nullptr || length < reportSize)
        return;

    const auto page = pageIndexForTag ((Byte) report[pageTagOffset]);

    if (page < 0)
        return;

    const auto at = (size_t) (page * reportSize);

    if (replyPending[(size_t) page] && reply != nullptr && replyCapacity >= reportSize)
    {
        std::copy_n (outgoingPages.begin() + (long) at, reportSize, reinterpret_cast<Byte*> (reply));
        replyLength = reportSize;
        replyPending[(size_t) page] = false;
    }

    // A repeated page waits for the frame to complete.
    if (pageReceived[(size_t) page])
        return;

    pageReceived[(size_t) page] = true;
    std::copy_n (reinterpret_cast<const Byte*> (report), reportSize, incomingPages.begin() + (long) at);

    if (page == numPages - 1)
        completeFrame();
}

void Varnel2HidBridgeWrapper::completeFrame()
{
    // A frame with a lost page would read as zeros where the page was: it is dropped instead.
    const auto complete = std::all_of (pageReceived.begin(), pageReceived.end(), [] (bool received) { return received; });
    auto answerLength = 0;
    std::array<Byte, bufferSize> answer {};

    if (complete)
    {
        if (! firstFrameHeld)
        {
            firstFrame = incomingPages;
            firstFrameHeld = true;
        }

        std::array<Byte, bufferSize> frame {};
        for (size_t page = 0; page < (size_t) numPages; ++page)
            std::copy_n (incomingPages.begin() + (long) (page * reportSize + pagePayloadOffset), pagePayloadSize,
                         frame.begin() + (long) (page * pagePayloadSize));

        bridge->hidDeviceReceiveCallback (reinterpret_cast<const char*> (frame.data()), frameSize,
                                          reinterpret_cast<char*> (answer.data()), bufferSize, answerLength);
    }

    incomingPages.fill (0);
    pageReceived.fill (false);

    if (! complete)
        return;

    if (answerLength > 0)
    {
        outgoingPages.fill (0);
        for (size_t page = 0; page < (size_t) numPages; ++page)
        {
            outgoingPages[page * reportSize + pageTagOffset] = pageTags[page];
            std::copy_n (answer.begin() + (long) (page * pagePayloadSize), pagePayloadSize,
                         outgoingPages.begin() + (long) (page * reportSize + pagePayloadOffset));
        }
        replyPending.fill (true);
    }

    if (revertRequested.exchange (false))
    {
        std::copy_n (firstFrame.begin(), numPages * reportSize, outgoingPages.begin());
        replyPending.fill (true);
    }
}
