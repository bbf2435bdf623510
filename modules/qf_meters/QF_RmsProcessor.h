#pragma once

// 300 ms windows for the needle pages and the side widgets of the meters-window pages.
class QF_RmsProcessor : public QF_DspProcessor
{
public:
    QF_RmsProcessor();

    void prepareToPlay (double sampleRate, int blockSize, int channelCount) override;
    void addBuffer (const juce::AudioBuffer<float>& block) override;
    bool readBuffer() override;
    using QF_DspProcessor::addBuffer;
    using QF_DspProcessor::readBuffer;
};
