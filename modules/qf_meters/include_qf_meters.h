#pragma once

// Measurement engines: meter processors, loudness, spectrum, visualiser base.
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <qf_dsp/include_qf_dsp.h>
