#pragma once

#include "ParamsManager.h"
#include "HidBridgeFlags.h"
#include "ChannelAudition.h"

#include <qf_meters/include_qf_meters.h>

class Varnel2HidBridge;
class Varnel2HidBridgeWrapper;

// The product's audio processor: the registry first, then the framework base with stereo "Input"/"Output",
// then the command queue, whose first listener is the registry, and the connection check's timer.
class Varnel2PluginInstance : public QfPluginInstance,
                              public CommandManager,
                              public juce::Timer,
                              public QfParamsManager::NonAutomatableParamListener,
                              public QfParamsManager::AutomatableParamListener
{
public:
    Varnel2PluginInstance();
    ~Varnel2PluginInstance() override;

    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using QfPluginInstance::processBlock;
    using QfPluginInstance::processBlockBypassed;

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    // The host's save and restore of the state tree; the one program's pair does the same.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    // Whole-set changes, requests for the unit, the parked device selector and the preset dialogs.
    void commandFallback (std::unique_ptr<QfCommand> command) override;

    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float value) override;

    // The connection check: links the stored or the only free unit, or asks the user to choose.
    void timerCallback() override;

    // Lets the unit go (when one is linked) and re-arms the connection check.
    void disconnectHardware();
    // The connection check runs again after its usual interval (a link was lost).
    void rearmConnectionCheck() { startTimer (connectionCheckMs); }
    static constexpr int connectionCheckMs = 1000;

    // Reads one preset file and applies it; true when it did. A file that cannot be taken as a preset (missing,
    // empty, unreadable, too large, not this product's state) gets the one alert and changes nothing. NA 7 is
    // left to the caller.
    bool loadPresetFromFile (const juce::File& file);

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

    // The meters window's size for a scale of 1, and the limits of its scale.
    static constexpr int metersWindowWidth = 800, metersWindowHeight = 480;
    static constexpr double minMetersWindowScale = 0.5, maxMetersWindowScale = 2.0;

    // Meter feed modes: which meter engine the audio callback feeds.
    enum MeterFeedMode
    {
        feedNone = 0,
        feedFromUnit = 1,
        feedRms = 2,
        feedKMeter = 3,
        feedVectorscope = 4,
        feedLoudness = 5,
        feedRta = 6
    };

    static constexpr int maxReleaseMs = 2000;
    // A tempo above this is taken for a broken play head, not music.
    static constexpr double maxPlausibleBpm = 10000.0;

    // The release in milliseconds for a host tempo, or -1 when the tempo is to be ignored.
    static int releaseForTempo (double bpm) noexcept;

    Varnel2ParamsManager& varnelParamsManager;

    // Shared with the frame layer of the linked unit, which reads it on the link thread: declared before the
    // report layer, so it outlives every bridge.
    HidBridgeFlags bridgeFlags;

    std::unique_ptr<Varnel2HidBridgeWrapper> hidBridgeWrapper;
    ThreadBarierNonAutomatableParameter isConnectedSetter;
    ThreadBarierNonAutomatableParameter readyToPlaySetter;
    std::unique_ptr<QfCommand> parkedCommand;

    QfFftProcessor colourFftProcessor;
    QfFftProcessor sideChainFftProcessor;
    QfFftProcessor analyserFftProcessor;
    QfFftProcessor rtaFftProcessor;
    QF_OSC_Processor oscProcessor;
    QF_RmsProcessor rmsProcessor;
    QF_VScopeProcessor vscopeProcessor;
    QF_KMeterProcessor kmeterProcessor;
    VN2_LufsCalculator lufsCalculator;

    std::atomic<int> meterFeedMode { feedNone };
    ChannelAudition channelAudition;
    std::atomic<bool> releaseFollowsHostTempo { false };
    ThreadBarierParameter releaseSetter;
    int lastHostBpm = -1; // audio thread only
    std::atomic<bool> lufsAutoPlay { false };
    ThreadBarierNonAutomatableParameter lufsPlaySetter;
    QfPendingValue<int> lufsPlayRequest; // from the audio thread, for lufsPlaySetter
    std::atomic<int> lufsPlayState { 0 };

    // Message thread, at a steady rate: what the audio thread left in atomics (host automation, the tempo's
    // release, the transport's loudness play state) enters the registry. Runs from construction on.
    void deliverRealtimeValues();
    // The same steady turn opens the host link once processing runs again after a stop.
    QfMessageThreadDrain realtimeDrain { [this]
                                         {
                                             deliverRealtimeValues();
                                             hostLink.poll();
                                         } };

    // The one file dialog a command keeps alive; a new dialog replaces it.
    std::unique_ptr<juce::FileChooser> fileChooser;

    // The open meters window, which the instance creates but does not own.
    juce::Component::SafePointer<juce::Component> metersWindow;

    Dialogs dialogs = Dialogs::native();

    // Tests: called with each new bridge before its unit is linked (to give it a clock they step).
    std::function<void (Varnel2HidBridge&)> prepareBridge;

    // The meters window's bounds for a scale and a stored position, in the given display areas; centred on
    // centreArea when the position is missing or lies off every area. Empty when there is no display.
    static juce::Rectangle<int> metersWindowBounds (const juce::var& scale, const juce::var& x, const juce::var& y,
                                                    const juce::Array<juce::Rectangle<int>>& displayAreas,
                                                    juce::Rectangle<int> centreArea);

protected:
    void settleBeforeHostLinkChanges() override;

private:
    void updateMeterFeedMode();
    void openMetersWindow();
    void closeMetersWindow();
    void contentViewChanged (int view);
    void scPanelChanged (bool panelOn);
    void engageChanged (bool engaged);
    void applyContentViewToEngines();
    void setOscilloscopeViewOn (bool on);
    int contentView() const;
    bool isOn (int automatableId) const;
    bool isEditorActive() const { return getActiveEditor() != nullptr; }

    // Whole-set changes: the unit's link held off, then a full push.
    void resetToDefaults();
    void pasteClipboard (bool intoAllSnapshots);

    void deriveReleaseFromTempo (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;
    void autoPlayLoudness (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;

    void launchPresetChooser (const Dialogs::ChooserRequest& request, void (Varnel2PluginInstance::*completion) (const juce::File&));
    void writePreset (const juce::File& target);

    int firstInputChannels() const;

    bool holdsLinkReference = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Varnel2PluginInstance)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Varnel2PluginInstance)
};
