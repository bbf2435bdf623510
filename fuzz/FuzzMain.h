#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// The readers post asynchronous updates, so the framework must be running on this thread.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static juce::ScopedJuceInitialiser_GUI juce;
    return 0;
}
