QF_VScopeProcessor::QF_VScopeProcessor() : QF_DspProcessor (50.0, 16)
{
    windowLength = 800;
}

void QF_VScopeProcessor::prepareToPlay (double rate, int newBlockSize, int channelCount)
{
    prepareMain (rate, newBlockSize, channelCount);
}

void QF_VScopeProcessor::addBuffer (const juce::AudioBuffer<float>& block)
{
    addToMain (block);
}

bool QF_VScopeProcessor::readBuffer()
{
    return readMain();
}
