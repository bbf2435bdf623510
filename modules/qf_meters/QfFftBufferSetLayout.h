#pragma once

// The buffer sets a spectrum engine is prepared with: one entry per set the audio callback hands over.
class QfFftBufferSetLayout
{
public:
    struct BufferLayout
    {
        bool first = false;     // carried along for the caller; the engine never reads it
        int numChannels = 0;
        bool enabled = true;
    };

    QfFftBufferSetLayout() = default;
    QfFftBufferSetLayout (int sampleRateToUse, int blockSizeToUse);

    // The third flag is accepted for callers that pass one; every entry starts enabled.
    void appendLayout (bool first, int numChannels, bool unused = true);

    std::vector<BufferLayout> entries;
    int sampleRate = 0;
    int blockSize = 0;
};
