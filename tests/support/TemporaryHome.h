#pragma once

#include <qf_core/include_qf_core.h>
#include <cstdlib>
#include <optional>
#include <string>

// Shared by the tests, the benchmarks and the fuzz targets (no test framework needed).
//
// Points HOME at a fresh folder for the life of the object, so the settings file (and anything else kept under
// the user's folders) of every plug-in built meanwhile lands there. The previous HOME comes back afterwards.
class TemporaryHome
{
public:
    TemporaryHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qf-home-", {}, false))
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

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qf-folder-", {}, false);

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};
