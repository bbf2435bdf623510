#pragma once

#include <qf_core/include_qf_core.h>
#include <cstdlib>
#include <optional>
#include <unistd.h>
#include <string>

// Shared by the tests, the benchmarks and the fuzz targets (no test framework needed).
//
// Points HOME at a fresh folder for the life of the object, so the settings file (and anything else kept under
// the user's folders) of every plug-in built meanwhile lands there. The previous HOME comes back afterwards.
// Test programs run side by side (ctest -j): a folder name that only this process could have chosen, so two
// programs never share, and then delete, each other's folder.
inline juce::File uniqueTemporaryFolder (const char* prefix)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getChildFile (juce::String (prefix) + juce::String ((int) ::getpid()) + "-" + juce::Uuid().toDashedString());
}

class TemporaryHome
{
public:
    TemporaryHome()
        : folder (uniqueTemporaryFolder ("qf-home-"))
    {
        folder.createDirectory();

        if (const char* previous = std::getenv ("HOME"))
            previousHome = previous;

        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        // A write still waiting belongs to this folder.
        if (auto* settings = QfSettingsFile::getInstanceWithoutCreating())
            settings->handleUpdateNowIfNeeded();

        if (previousHome.has_value())
            ::setenv ("HOME", previousHome->c_str(), 1);
        else
            ::unsetenv ("HOME");

        folder.deleteRecursively();
    }

    juce::File settingsFile() const { return folder.getChildFile (".config/Quillfen/QF_Varnel_2_0.qfs"); }

    const juce::File folder;

private:
    std::optional<std::string> previousHome;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};

// A fresh folder for the life of the object.
struct TemporaryFolder
{
    TemporaryFolder() { folder.createDirectory(); }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File folder = uniqueTemporaryFolder ("qf-folder-");

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};
