#pragma once

// USB HID link: manager, devices, transport backends.
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>
