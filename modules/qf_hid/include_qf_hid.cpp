#include "include_qf_hid.h"

#include <hidapi.h>

#include "qf_hid_descriptor.cpp"
#include "HidDevice.cpp"
#include "HidIOAccessor.cpp"
#include "HidapiBackend.cpp"
#include "HidManager.cpp"
#include "sim/SimulatedHidBackend.cpp"
#include "HidParameterMirror.cpp"
#include "HidAutomatableParameter.cpp"
#include "HidNonAutomatableParameter.cpp"
