#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// The readers post asynchronous updates, so the framework must be running on this thread. It is never shut
// down: singletons made later would be gone before a static initialiser's shutdown ran at exit.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
    return 0;
}
