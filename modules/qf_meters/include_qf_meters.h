#pragma once

// Measurement engines: meter processors, loudness, spectrum, visualiser base.
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <qf_dsp/include_qf_dsp.h>

#include "QfFifoRegions.h"
#include "QfFrameSource.h"
#include "QF_DspProcessor.h"
#include "QF_RmsProcessor.h"
#include "QF_VScopeProcessor.h"
#include "QF_KMeterProcessor.h"
#include "QF_DspVisualiser.h"
#include "QF_OSC_Processor.h"
