#pragma once

#include "Varnel2SimFrame.h"

// A limiter unit in software, for tests: it streams its frame page by page while the host holds it open and
// takes the host's replies.
//
// Firmware model (ours; the real firmware is not part of this system):
// - Pages go out one every pageIntervalMs, 'p', 'q', 'r', 'p', ... starting with 'p' at each open. A frame's
//   three pages are taken from the state at the moment its 'p' page goes out; byte 1 of a page is a counter.
// - An output report counts when it has report id 0, 64 bytes and a page tag; others are rejected. Once all
//   three pages of a reply have arrived, the reply is complete and the unit applies every control and setting
//   field of it (frame bytes 124..177) except refused fields and the command bits, keeps its date and time
//   bytes, and performs each command bit set in it once. The new values show from the next frame begun after.
// - Faults are queued and each spoils the next page that falls due.
class Varnel2SimulatedUnit : public SimulatedHidPeer
{
public:
    enum class PageFault
    {
        drop,           // the page is not sent
        duplicate,      // the page is sent twice
        corruptPayload, // its frame bytes are inverted
        unknownTag      // its tag byte is not a page tag
    };

    using Field = vn2_sim_frame::Field;

    explicit Varnel2SimulatedUnit (juce::uint32 serialNumber, juce::uint8 firmwareMajor = 1,
                                   juce::uint8 firmwareMinor = 0, double pageIntervalMs = 4.0);

    // A knob turned or a meter reading on the unit: the value is written into the field (sign kept for 16 bits;
    // bits of one byte go in under the field's mask).
    void setField (Field, int value);
    // Signed for 8 and 16 bits; the masked byte for a bit field.
    int getField (Field) const;

    // The unit ignores what replies write into this field.
    void refuse (Field);
    void acceptAll();

    void injectPageFault (PageFault, int count = 1);

    std::array<juce::uint8, vn2_sim_frame::frameSize> getFrame() const;
    std::array<juce::uint8, vn2_sim_frame::dateTimeSize> getLastReplyDateTime() const;
    int getRepliesApplied() const;
    int getRejectedOutputReports() const;
    int getKMeterClipResets() const;
    int getPeakHoldResets() const;
    bool isOpen() const;

    void deviceOpened (double nowMs) override;
    void deviceClosed() override;
    bool takeInputReport (double nowMs, std::vector<juce::uint8>& report) override;
    double nextInputReportDueMs() override;
    void outputReportReceived (juce::uint32 reportId, const juce::uint8* data, size_t size) override;

private:
    void applyReply();
    bool isRefused (int offset, juce::uint8& keptBits) const;

    mutable std::mutex lock;
    const double pageIntervalMs;

    std::array<juce::uint8, vn2_sim_frame::frameSize> frame {};
    std::array<juce::uint8, vn2_sim_frame::frameSize> frameBeingSent {};
    std::array<juce::uint8, vn2_sim_frame::frameSize> reply {};
    std::array<bool, vn2_sim_frame::numPages> replyPageReceived {};
    std::array<juce::uint8, vn2_sim_frame::dateTimeSize> lastReplyDateTime {};
    std::vector<Field> refusedFields;
    std::deque<PageFault> faults;

    bool opened = false;
    double nextPageDueMs = 0.0;
    int nextPage = 0;
    bool repeatPage = false;
    juce::uint8 pageCounter = 0;

    int repliesApplied = 0;
    int rejectedOutputReports = 0;
    int kMeterClipResets = 0;
    int peakHoldResets = 0;
};
