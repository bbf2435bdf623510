#include "include_qf_dsp.h"
