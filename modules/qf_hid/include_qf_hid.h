#pragma once

// USB HID link: the link thread and its units, behind a platform layer with a hidapi and a simulated backend.
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>
#include <qf_core/include_qf_core.h>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "qf_hid_descriptor.h"
#include "HidBackend.h"
#include "HidDevStruct.h"
#include "HidDevice.h"
#include "HidIOAccessor.h"
#include "HidapiBackend.h"
#include "HidManager.h"
#include "sim/SimulatedHidPeer.h"
#include "sim/SimulatedHidBackend.h"
#include "HidParameterMirror.h"
#include "HidAutomatableParameter.h"
#include "HidNonAutomatableParameter.h"
