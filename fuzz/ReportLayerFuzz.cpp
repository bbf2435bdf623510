#include "FuzzMain.h"
#include <hardware/HidBridgeWrapper.h>

namespace
{
// Answers every frame with the frame itself, so the reply path is exercised too.
struct EchoFrameLayer : HidDevice::Listener
{
    void hidDeviceReceiveCallback (const char* frame, int length, char* reply, int capacity, int& replyLength) override
    {
        if (length < 0 || length > capacity)
            __builtin_trap();
        std::memcpy (reply, frame, (size_t) length);
        replyLength = length;
    }
};
} // namespace

// The bytes are a stream of input reports: one length byte, then that many report bytes.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    Varnel2HidBridgeWrapper wrapper (std::make_unique<EchoFrameLayer>());
    wrapper.hidConnectionCallback (true);
    std::array<char, 1024> reply {};

    size_t pos = 0;
    while (pos < size)
    {
        const size_t length = std::min<size_t> (data[pos++], size - pos);
        int replyLength = 0;
        if (pos % 7 == 0)
            wrapper.requestRevert();
        wrapper.hidDeviceReceiveCallback (reinterpret_cast<const char*> (data + pos), (int) length, reply.data(), (int) reply.size(), replyLength);
        if (replyLength < 0 || replyLength > (int) reply.size())
            __builtin_trap();
        pos += length;
    }
    wrapper.hidConnectionCallback (false);
    return 0;
}
