#pragma once

// 600 ms windows for the K-meter panel, optionally with a K-weighted copy of everything that shares the FIFO
// indices and window positions of the plain one.
class QF_KMeterProcessor : public QF_DspProcessor
{
public:
    QF_KMeterProcessor();

    void prepareToPlay (double sampleRate, int blockSize, int channelCount) override;
    void addBuffer (const juce::AudioBuffer<float>& block) override;
    bool readBuffer() override;
    using QF_DspProcessor::addBuffer;
    using QF_DspProcessor::readBuffer;

    // Written by the K-meter panel on the message thread, read by both sides. Switching it on mid-stream gives
    // a valid weighted window only once a whole window has passed through the weighted FIFO.
    std::atomic<bool> kWeightingOn { false };

    // Audio thread only, apart from preparation.
    std::vector<Qf_KFilter_DoubleIIR> kFilters;
    juce::AudioBuffer<float> kFifoBuffer;
    std::vector<juce::AudioBuffer<float>> kWindows;
    // The last completed K-weighted window.
    juce::AudioBuffer<float> kOutputBuffer;

private:
    Stream weightedStream() noexcept { return { kFifoBuffer, kWindows, kOutputBuffer }; }
};
