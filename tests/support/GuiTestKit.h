#pragma once

// Everything a GUI test needs: pictures and probes, the mouse, the registry log, hand-stepped time.
#include <gtest/gtest.h>

#include "ComponentRender.h"
#include "GestureRecorder.h"
#include "ManualTime.h"
#include "MessagePump.h"
#include "MouseDriver.h"
#include "RegistryFixture.h"

// For EXPECT_TRUE: names both colours when they differ.
inline ::testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    if (qf_test::coloursNear (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true) << " is not within " << tolerance
                                         << " of " << expected.toDisplayString (true);
}
