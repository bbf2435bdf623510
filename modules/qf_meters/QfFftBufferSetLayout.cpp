QfFftBufferSetLayout::QfFftBufferSetLayout (int sampleRateToUse, int blockSizeToUse)
    : sampleRate (sampleRateToUse), blockSize (blockSizeToUse)
{
}

void QfFftBufferSetLayout::appendLayout (bool first, int numChannels, bool)
{
    entries.push_back ({ first, numChannels, true });
}
