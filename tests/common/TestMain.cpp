#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "support/DisplayLoss.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    display_loss::stopWithAMessage();
    // One initialiser for the whole run: the main thread is the message thread.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
