#pragma once

// The core kit: parameter registry, host parameters, plug-in and editor bases.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "qf_listener_list.h"
#include "qf_value_tree_guard.h"
#include "QfParamsManager.h"
#include "QfDawParameter.h"
#include "QfDawParameterChoice.h"
#include "QfDawParameterBool.h"
#include "QfPluginInstance.h"
#include "QfPluginEditor.h"
