#include <gtest/gtest.h>

#include "VisualiserTestSupport.h"
#include <MessagePump.h>

#include <thread>

namespace
{
// Whether a window is silence followed by one unbroken run of the ramp (channel 1 mirroring channel 0), which
// is all it can be as long as nothing is dropped: a preparation restarts both the stream and the window.
bool isOneUnbrokenRun (const juce::AudioBuffer<float>& window)
{
    const auto length = window.getNumSamples();
    const auto* left = window.getReadPointer (0);
    const auto* right = window.getReadPointer (1);

    auto first = 0;
    while (first < length && left[first] == 0.0f)
        ++first;
    if (first > 0 && first < length && left[first] != 1.0f)
        return false;

    for (auto i = 0; i < length; ++i)
        if (right[i] != -left[i] || (i > first && left[i] != left[first] + (float) (i - first)))
            return false;
    return true;
}
} // namespace

TEST (DspProcessorConcurrency, AudioFeedsWhileTheScreenPullsAndTheHostPreparesAgain)
{
    QF_RmsProcessor rms;
    QF_KMeterProcessor kmeter;
    QF_VScopeProcessor vscope;
    std::vector<QF_DspProcessor*> processors { &rms, &kmeter, &vscope };
    for (auto* p : processors)
        p->prepareToPlay (48000.0, 1024, 2);

    std::vector<std::unique_ptr<RecordingVisualiser>> faces;
    std::vector<int> broken (processors.size(), 0);
    for (size_t i = 0; i < processors.size(); ++i)
    {
        faces.push_back (std::make_unique<RecordingVisualiser> (*processors[i]));
        faces.back()->onHop = [&broken, i] (juce::AudioBuffer<float>& window) { broken[i] += ! isOneUnbrokenRun (window); };
        faces.back()->setVisible (true);
    }

    // The K-meter panel reads the weighted window too, whatever state the switch is in.
    float weightedSum = 0.0f;
    faces[1]->onHop = [&] (juce::AudioBuffer<float>& window)
    {
        broken[1] += ! isOneUnbrokenRun (window);
        weightedSum += kmeter.kOutputBuffer.getSample (0, kmeter.windowLength - 1);
    };

    std::atomic<bool> stop { false };
    std::atomic<int> preparations { 0 };

    // The host: random blocks into every processor (as the K-meter and vectorscope pages feed RMS too), paced
    // so nothing is dropped, and now and then a new rate; the audio thread is idle while the host prepares, so
    // one thread does both.
    std::thread host ([&]
    {
        std::mt19937 random (5);
        std::uniform_int_distribution<int> sizes (1, 1024);
        RampSource ramp (1024);
        const double rates[] = { 44100.0, 96000.0, 32000.0, 48000.0 };

        auto roomFor = [&] (int n)
        {
            for (auto* p : processors)
                if (p->ring.getFreeSpace() < n)
                    return false;
            return true;
        };

        for (int block = 1; ! stop.load(); ++block)
        {
            if (block % 300 == 0)
            {
                const auto rate = rates[block / 300 % 4];
                for (auto* p : processors)
                    p->prepareToPlay (rate, 1024, 2);
                ramp.restart();
                ++preparations;
            }

            const auto n = sizes (random);
            while (! stop.load() && ! roomFor (n))
                std::this_thread::yield();
            const auto& audio = ramp.next (n);
            for (auto* p : processors)
                p->addBuffer (audio);
        }
    });

    // The message thread: display frames, and the K-meter panel switching its weighting now and then; past the
    // stress time until the host has prepared again, which the frames' pace can hold back on a loaded machine.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto deadline = start + 1000.0 * stressSeconds();
    const auto stillDue = [&] (double now) { return now < deadline || (preparations.load() == 0 && now < deadline + hangGuardMs); };
    int frame = 0;
    for (auto now = start; stillDue (now); now = juce::Time::getMillisecondCounterHiRes())
    {
        for (auto& face : faces)
            face->frameAt (now);
        if (++frame % 97 == 0)
            kmeter.kWeightingOn = ! kmeter.kWeightingOn.load();
        std::this_thread::yield();
    }

    stop = true;
    host.join();

    EXPECT_TRUE (std::isfinite (weightedSum));
    EXPECT_GT (preparations.load(), 0);
    for (size_t i = 0; i < processors.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_GT (faces[i]->hopsSeen, 10);
        EXPECT_EQ (broken[i], 0);
        EXPECT_EQ (faces[i]->preparations.size(), (size_t) preparations.load());
    }
}
