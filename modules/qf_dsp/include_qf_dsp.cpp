#include "include_qf_dsp.h"

#include "Qf_KFilter_DoubleIIR.cpp"
#include "QfHalfBandDecimator.cpp"
#include "QfHalfBandUpsampler.cpp"
#include "QfRealFft.cpp"
