#pragma once

#include "ParamsManager.h"
#include "HidBridgeFlags.h"

// The product's audio processor: the registry first, then the framework base with stereo "Input"/"Output",
// then the command queue, whose first listener is the registry.
class Varnel2PluginInstance : public QfPluginInstance,
                              public CommandManager,
                              public QfParamsManager::NonAutomatableParamListener
{
public:
    Varnel2PluginInstance();
    ~Varnel2PluginInstance() override;

    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    // The host's save and restore of the state tree; the one program's pair does the same.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    // The preset menu's commands: the save, load and first-generation import dialogs.
    void commandFallback (std::unique_ptr<QfCommand> command) override;

    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // Reads one preset file and applies it. A file that is there but cannot be taken as a preset gets the
    // one alert; a missing, unreadable or empty file is ignored. NA 7 is left to the caller.
    void loadPresetFromFile (const juce::File& file);

    // The completions of the three dialogs; an empty file is a cancelled dialog.
    void savePresetChosen (const juce::File& chosen);
    void loadPresetChosen (const juce::File& chosen);
    void importLegacyPreset (const juce::File& chosen);

    static void addPresetFilesFromDirectory (const juce::File& folder, juce::Array<juce::File>& list);

    // How the instance talks to the user. Tests install their own, so that no window opens.
    struct Dialogs
    {
        struct ChooserRequest
        {
            juce::String title;
            juce::File folder;
            int flags = 0;
        };

        // Launches the chooser asynchronously; the completion receives the chosen file, or none when cancelled.
        std::function<void (juce::FileChooser&, const ChooserRequest&, std::function<void (const juce::File&)>)> launchChooser;
        std::function<void (const juce::String& title, const juce::String& message)> showAlert;
        std::function<void (const juce::String& title, const juce::String& message, std::function<void (bool)> answer)> askToReplace;

        static Dialogs native();
    };

    static constexpr const char* unreadablePresetTitle = "The preset file could not be opened.";
    static constexpr const char* unreadablePresetMessage =
        "It could be corrupt, from another Quillfen plug-in, or it was written by an incompatible version of this plug-in.";

    Varnel2ParamsManager& varnelParamsManager;

    // Shared with the hardware link's frame layer, which reads it on the link thread.
    HidBridgeFlags bridgeFlags;

    Dialogs dialogs = Dialogs::native();

    // The one file dialog a command keeps alive; a new dialog replaces it.
    std::unique_ptr<juce::FileChooser> fileChooser;

    // The open meters window, which the instance creates but does not own.
    juce::Component::SafePointer<juce::Component> metersWindow;

private:
    void launchPresetChooser (const Dialogs::ChooserRequest& request, void (Varnel2PluginInstance::*completion) (const juce::File&));
    void writePreset (const juce::File& target);
    void closeMetersWindow();

    JUCE_DECLARE_WEAK_REFERENCEABLE (Varnel2PluginInstance)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Varnel2PluginInstance)
};
