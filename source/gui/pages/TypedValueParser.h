#pragma once

#include <juce_core/juce_core.h>

// Reads what the user typed into a slider's value box: a number with an optional unit word, or one operation
// between two numbers ("12+3", "2*-3", "10:4"). "kHz" on a "Hz" control, seconds on an "ms" control and bels
// on a "dB" control are scaled to the control's unit; the unit word is compared without case.
//
// On true, text holds the result as a plain number for juce::String::getDoubleValue: two decimals after an
// operation ("15.00"), six significant digits otherwise ("1500", "1.23457e+06"). On false (not a number, more
// than one operator, division by zero, a result beyond single precision) text is left as it was and the
// caller keeps the control's value. Nothing is rounded or clamped to a range here: that is the caller's.
// Independent of the C locale, so a host's decimal-comma LC_NUMERIC changes nothing.
bool isFormattedToNumber (juce::String& text, juce::String unit);
