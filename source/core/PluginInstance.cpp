#include "PluginInstance.h"
#include "CommandIds.h"
#include "LegacyPresetImport.h"
#include "PresetManager.h"
#include "StateTree.h"

namespace
{
// A file larger than the guard lets through cannot hold a state: it is never read into memory.
bool isTooLargeToRead (const juce::File& file)
{
    return file.getSize() > (juce::int64) qf_value_tree_guard::Limits {}.maxBytes;
}
} // namespace

Varnel2PluginInstance::Varnel2PluginInstance()
    : QfPluginInstance (new Varnel2ParamsManager (*this), BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      varnelParamsManager (static_cast<Varnel2ParamsManager&> (*paramsManager))
{
    // First listener, so the editor and its menu bar, added later, are offered each command before it.
    addCommandListener (&varnelParamsManager);

    varnelParamsManager.addNonAutomatableParamListener (this, ParamData::windowMeterOpened, QfParamsManager::initialCallback);

    PresetManager::installFactoryPresets();
}

Varnel2PluginInstance::~Varnel2PluginInstance()
{
    lockMessageThreadForTeardown();
    closeMetersWindow();
    removeCommandListener (&varnelParamsManager);
    varnelParamsManager.removeNonAutomatableParamListener (this, ParamData::windowMeterOpened);
    fileChooser.reset();
}

void Varnel2PluginInstance::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    // Audio passes through in place; the measurement feed and the channel audition hook in here.
}

bool Varnel2PluginInstance::hasEditor() const
{
    // The editor arrives with the editor shell; until then the host shows its generic controls.
    return false;
}

juce::AudioProcessorEditor* Varnel2PluginInstance::createEditor()
{
    return nullptr;
}

void Varnel2PluginInstance::getStateInformation (juce::MemoryBlock& destData)
{
    // Hosts save from their own threads; the registry belongs to the message thread.
    const juce::MessageManagerLock lock;

    // A restore's settings may still wait for the message thread to turn: the save must hold them.
    varnelParamsManager.deliverPendingSettings();
    Varnel2StateTree::write (varnelParamsManager, destData);
}

void Varnel2PluginInstance::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    getStateInformation (destData);
}

void Varnel2PluginInstance::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::MessageManagerLock lock;

    // The reader holds the unit link off around a valid state and asks for a full push afterwards; foreign
    // or damaged data touches nothing, the link included.
    if (data != nullptr && sizeInBytes > 0)
        varnelParamsManager.setStateInformation (data, (size_t) sizeInBytes, false);
}

void Varnel2PluginInstance::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    setStateInformation (data, sizeInBytes);
}

void Varnel2PluginInstance::nonAutomatableParamValueChanged (int id, juce::var value)
{
    // Whoever clears the setting (a restore or preset included) closes the window with it.
    if (id == ParamData::windowMeterOpened && ! (bool) value)
        closeMetersWindow();
}

void Varnel2PluginInstance::closeMetersWindow()
{
    if (auto* window = metersWindow.getComponent())
        delete window;

    metersWindow = nullptr;
}

void Varnel2PluginInstance::commandFallback (std::unique_ptr<QfCommand> command)
{
    if (command == nullptr)
        return;

    using namespace Ids::qfVarnel2;
    using Browser = juce::FileBrowserComponent;
    constexpr int openFlags = Browser::openMode | Browser::canSelectFiles;

    if (command->id == saveHiddenPreset)
        launchPresetChooser ({ "Save preset...", PresetManager::getPresetFolder(), Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting },
                             &Varnel2PluginInstance::savePresetChosen);
    else if (command->id == loadHiddenPreset)
        launchPresetChooser ({ "Load preset...", PresetManager::getPresetFolder(), openFlags }, &Varnel2PluginInstance::loadPresetChosen);
    else if (command->id == loadVarnel1Preset)
        launchPresetChooser ({ "Load Varnel 1.0 preset...", juce::File::getSpecialLocation (juce::File::userDesktopDirectory), openFlags },
                             &Varnel2PluginInstance::importLegacyPreset);
}

void Varnel2PluginInstance::launchPresetChooser (const Dialogs::ChooserRequest& request, void (Varnel2PluginInstance::*completion) (const juce::File&))
{
    // A dialog still open is closed by its replacement. The chooser lives in this instance, so its
    // completion never outlives it.
    fileChooser = std::make_unique<juce::FileChooser> (request.title, request.folder, juce::String ("*") + PresetManager::fileExtension);

    if (dialogs.launchChooser)
        dialogs.launchChooser (*fileChooser, request, [this, completion] (const juce::File& chosen) { (this->*completion) (chosen); });
}

void Varnel2PluginInstance::savePresetChosen (const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty())
        return;

    const auto target = chosen.withFileExtension (PresetManager::fileExtension);

    // The dialog asked before replacing the name it was given, not the one the extension turns it into.
    if (target != chosen && target.exists() && dialogs.askToReplace)
    {
        dialogs.askToReplace ("Replace the existing preset?",
                              "A preset named \"" + target.getFileName() + "\" already exists in this folder. "
                                  "Saving replaces it.",
                              [weak = juce::WeakReference<Varnel2PluginInstance> (this), target] (bool replace)
                              {
                                  if (replace && weak != nullptr)
                                      weak->writePreset (target);
                              });
        return;
    }

    writePreset (target);
}

void Varnel2PluginInstance::writePreset (const juce::File& target)
{
    juce::MemoryBlock state;
    getStateInformation (state);

    // A save that failed must not look as if it had worked.
    if (! target.replaceWithData (state.getData(), state.getSize()) && dialogs.showAlert)
        dialogs.showAlert ("The preset could not be saved.",
                           "The file \"" + target.getFullPathName() + "\" could not be written. "
                               "Check that the folder exists and can be written to.");
}

void Varnel2PluginInstance::loadPresetChosen (const juce::File& chosen)
{
    if (chosen.getFullPathName().isNotEmpty())
        loadPresetFromFile (chosen);
}

void Varnel2PluginInstance::loadPresetFromFile (const juce::File& file)
{
    const auto showUnreadable = [this]
    {
        if (dialogs.showAlert)
            dialogs.showAlert (unreadablePresetTitle, unreadablePresetMessage);
    };

    if (! file.existsAsFile())
        return;

    if (isTooLargeToRead (file))
        return showUnreadable();

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || bytes.isEmpty())
        return;

    const auto tree = Varnel2StateTree::parse (bytes.getData(), bytes.getSize());

    if (! tree.hasType (Varnel2StateTree::rootType))
        return showUnreadable();

    varnelParamsManager.restoreState (tree, true);
}

void Varnel2PluginInstance::importLegacyPreset (const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty() || ! chosen.existsAsFile() || isTooLargeToRead (chosen))
        return;

    juce::MemoryBlock bytes;
    if (! chosen.loadFileAsData (bytes))
        return;

    if (const auto table = LegacyPresetImport::read (bytes.getData(), bytes.getSize(), varnelParamsManager.getOutGainOffset()))
        LegacyPresetImport::apply (varnelParamsManager, *table);
}

void Varnel2PluginInstance::addPresetFilesFromDirectory (const juce::File& folder, juce::Array<juce::File>& list)
{
    PresetManager::addPresetFilesFromDirectory (folder, list);
}

Varnel2PluginInstance::Dialogs Varnel2PluginInstance::Dialogs::native()
{
    Dialogs d;

    d.launchChooser = [] (juce::FileChooser& chooser, const ChooserRequest& request, std::function<void (const juce::File&)> completion)
    { chooser.launchAsync (request.flags, [completion] (const juce::FileChooser& closed) { completion (closed.getResult()); }); };

    d.showAlert = [] (const juce::String& title, const juce::String& message)
    { juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message); };

    d.askToReplace = [] (const juce::String& title, const juce::String& message, std::function<void (bool)> answer)
    {
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, title, message, "Replace", "Cancel", nullptr,
                                            juce::ModalCallbackFunction::create ([answer] (int result) { answer (result != 0); }));
    };

    return d;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host may build the instance on its own thread while the framework runs a private message thread.
    const juce::MessageManagerLock lock;
    return new Varnel2PluginInstance();
}
