#pragma once

// The core kit: parameter registry, host parameters, cross-thread setters, command queue, settings file,
// plug-in and editor bases, display frames and the 60 Hz tick.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>

#include <pthread.h>
#include <sched.h>

#include "qf_listener_list.h"
#include "qf_lock_byte.h"
#include "qf_pending_value.h"
#include "qf_value_tree_guard.h"
#include "QfParamsManager.h"
#include "HwParameter.h"
#include "QfDawParameter.h"
#include "QfDawParameterChoice.h"
#include "QfDawParameterBool.h"
#include "QfHostLink.h"
#include "ThreadBarierParameter.h"
#include "ThreadBarierNonAutomatableParameter.h"
#include "QfCommand.h"
#include "CommandListener.h"
#include "CommandManager.h"
#include "QfSettingsFile.h"
#include "QfPluginInstance.h"
#include "QfPluginEditor.h"
#include "QfFrameSource.h"
#include "QfTickAccumulator.h"
