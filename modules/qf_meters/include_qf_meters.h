#pragma once

// Measurement engines: meter processors, loudness, spectrum, visualiser base.
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <qf_core/include_qf_core.h>
#include <qf_dsp/include_qf_dsp.h>
#include <qf_gui/include_qf_gui.h>

#include "QfFifoRegions.h"
#include "QfSpscRing.h"
#include "QfWakeEvent.h"
#include "QF_DspProcessor.h"
#include "QF_RmsProcessor.h"
#include "QF_VScopeProcessor.h"
#include "QF_KMeterProcessor.h"
#include "QfMeterTime.h"
#include "QF_DspVisualiser.h"
#include "QF_OSC_Processor.h"
#include "QF_OscVisualisation.h"
#include "VN2_LufsCalculator.h"
#include "QfFftBufferSetLayout.h"
#include "QfFilterSpectralPlot.h"
#include "QfDummyFilterSpectralPlot.h"
#include "QfFilterSpectralPlotGUI.h"
#include "QfDummyFilterSpectralPlotGUI.h"
#include "qf_fft_routing.h"
#include "QfFftProcessor.h"
#include "qf_Point.h"
#include "qf_fft_chart.h"
#include "QfFftChartBuilder.h"
#include "QfBandPower.h"
#include "qf_fft_ruler.h"
#include "QfFftRuller.h"
