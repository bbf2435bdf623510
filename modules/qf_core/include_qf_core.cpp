#include "include_qf_core.h"

#include "QfParamsManager.cpp"
#include "QfDawParameter.cpp"
#include "QfDawParameterChoice.cpp"
#include "QfDawParameterBool.cpp"
#include "QfPluginInstance.cpp"
#include "QfPluginEditor.cpp"
#include "qf_value_tree_guard.cpp"
