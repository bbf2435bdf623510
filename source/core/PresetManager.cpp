#include "PresetManager.h"

#include <BinaryData.h>
#include <filesystem>
#include <set>

juce::File PresetManager::getPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Audio/Presets/Quillfen/QF Varnel 2");
}

namespace
{
void sortByPathIgnoringCase (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });
}

std::string canonicalPath (const juce::File& folder)
{
    std::error_code error;
    const auto path = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
    return error ? folder.getFullPathName().toStdString() : path.string();
}

void scan (const juce::File& folder, juce::Array<juce::File>& list, std::set<std::string>& visited, int depth)
{
    if (depth > PresetManager::maxScanDepth || ! folder.isDirectory() || ! visited.insert (canonicalPath (folder)).second)
        return;

    auto folders = folder.findChildFiles (juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::yes);
    sortByPathIgnoringCase (folders);
    for (const auto& sub : folders)
        scan (sub, list, visited, depth + 1);

    auto files = folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + PresetManager::fileExtension);
    sortByPathIgnoringCase (files);
    list.addArray (files);
}
} // namespace

void PresetManager::addPresetFilesFromDirectory (const juce::File& folder, juce::Array<juce::File>& list)
{
    std::set<std::string> visited;
    scan (folder, list, visited, 0);
}

bool PresetManager::isSinglePathComponent (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\")
           && name.getNumBytesAsUTF8() <= 200;
}

int PresetManager::installFactoryPresets (const juce::File& presetFolder, const void* bankData, size_t bankSize)
{
    const auto bank = qf_value_tree_guard::read (bankData, bankSize);
    if (! bank.hasType (bankType))
        return 0;

    int written = 0;
    for (const auto& preset : bank)
    {
        const auto name = Varnel2StateTree::toText (preset.getProperty ("PRESET_NAME"));
        const auto group = Varnel2StateTree::toText (preset.getProperty ("PARENT_PATH"));

        if (! isSinglePathComponent (name) || ! isSinglePathComponent (group))
            continue;

        const auto file = presetFolder.getChildFile (group).getChildFile (name + fileExtension);
        if (file.exists())
            continue;

        juce::MemoryOutputStream bytes;
        preset.writeToStream (bytes);

        // Written beside the target and moved into place, so an interrupted write leaves no broken file behind
        // that later installations would take for the user's.
        if (file.getParentDirectory().createDirectory() && file.replaceWithData (bytes.getData(), bytes.getDataSize()))
            ++written;
    }
    return written;
}

int PresetManager::installFactoryPresets()
{
    return installFactoryPresets (getPresetFolder(), BinaryData::factory_bank_bin, (size_t) BinaryData::factory_bank_binSize);
}
