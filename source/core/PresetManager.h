#pragma once

#include "StateTree.h"

// Preset files on disk: the per-user preset folder, the sorted scan the preset menu lists, and the
// installation of the embedded factory bank.
class PresetManager
{
public:
    static constexpr const char* fileExtension = ".qfrp";
    static constexpr const char* stateType = Varnel2StateTree::rootTypeName;
    static constexpr const char* bankType = "QF_VARNEL2_1_0_0_DEFAULT_PRESET_MEMORY";

    // "Audio/Presets/Quillfen/QF Varnel 2/" under the user's application-data folder.
    static juce::File getPresetFolder();

    // Depth first: the presets of the sorted sub-folders, then the folder's own sorted "*.qfrp" files.
    // Each real folder is visited once (links may form loops) and the depth is bounded.
    static void addPresetFilesFromDirectory (const juce::File& folder, juce::Array<juce::File>& list);

    // Writes every preset of the bank that is missing under the folder; never overwrites a file.
    // Returns how many files were written.
    static int installFactoryPresets (const juce::File& presetFolder, const void* bankData, size_t bankSize);
    static int installFactoryPresets();

    // A name taken from a file or the bank that may become exactly one path component.
    static bool isSinglePathComponent (const juce::String& name);

    static constexpr int maxScanDepth = 16;
};
