#pragma once

// 50 ms windows for the vectorscope view. The window is short, so the FIFO is sized in 16 hops (or blocks)
// rather than 4.
class QF_VScopeProcessor : public QF_DspProcessor
{
public:
    QF_VScopeProcessor();

    void prepareToPlay (double sampleRate, int blockSize, int channelCount) override;
    void addBuffer (const juce::AudioBuffer<float>& block) override;
    bool readBuffer() override;
    using QF_DspProcessor::addBuffer;
    using QF_DspProcessor::readBuffer;
};
