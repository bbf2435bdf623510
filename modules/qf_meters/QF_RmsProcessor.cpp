QF_RmsProcessor::QF_RmsProcessor() : QF_DspProcessor (300.0, 4) {}

void QF_RmsProcessor::prepareToPlay (double rate, int newBlockSize, int channelCount)
{
    prepareMain (rate, newBlockSize, channelCount);
}

void QF_RmsProcessor::addBuffer (const juce::AudioBuffer<float>& block)
{
    addToMain (block);
}

bool QF_RmsProcessor::readBuffer()
{
    return readMain();
}
