#pragma once

#include <qf_core/include_qf_core.h>

// The names of the commands that travel through the instance's command queue.
namespace Ids::qfVarnel2
{
inline const juce::Identifier copy { "copy" };
inline const juce::Identifier paste { "paste" };
inline const juce::Identifier pasteToAll { "pasteToAll" };
inline const juce::Identifier undo { "undo" };
inline const juce::Identifier redo { "redo" };
inline const juce::Identifier resetPreset { "resetPreset" };
inline const juce::Identifier showDeviceSelector { "showDeviceSelector" };
inline const juce::Identifier revertHardwareSettings { "revertHardwareSettings" };
inline const juce::Identifier resetKMeterClips { "resetKMeterClips" };
inline const juce::Identifier saveHiddenPreset { "Save hidden preset" };
inline const juce::Identifier loadHiddenPreset { "Load hidden preset" };
inline const juce::Identifier loadVarnel1Preset { "Load Varnel 1 preset" };
inline const juce::Identifier setVersionToInitial { "Set version to initial" };
} // namespace Ids::qfVarnel2
