#pragma once

// K-weighting and small DSP helpers.
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "Qf_KFilter_DoubleIIR.h"
#include "QfHalfBandDecimator.h"
#include "QfHalfBandUpsampler.h"
#include "QfRealFft.h"
