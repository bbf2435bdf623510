#include "include_qf_meters.h"

#include "QfFrameSource.cpp"
#include "QF_DspProcessor.cpp"
#include "QF_RmsProcessor.cpp"
#include "QF_VScopeProcessor.cpp"
#include "QF_KMeterProcessor.cpp"
#include "QF_DspVisualiser.cpp"
#include "QF_OSC_Processor.cpp"
