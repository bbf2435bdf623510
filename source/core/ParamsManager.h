#pragma once

#include "ParameterTools.h"
#include "UndoManager.h"
#include "GainParameterLinker.h"
#include "ColorParamsLinker.h"
#include "SCPanelActivityParamLinker.h"

#include <bitset>

class Varnel2PluginInstance;

// The product's registry: the 40 host parameters and the 109 non-automatable parameters of the tables, 32
// snapshots of the automatable values, a clipboard, the undo history, the linkers, one cross-thread setter per
// non-automatable parameter, and three settings kept in the per-user settings file.
// Everything here runs on the message thread.
class Varnel2ParamsManager : public QfParamsManager,
                             public CommandListener,
                             private juce::AsyncUpdater
{
public:
    using Row = std::array<float, ParamData::numAutomatableParams>;

    static constexpr const char* settingsTreeType = "Varnel_2_0";

    // Called before the instance's processor base exists: only the reference is kept during construction.
    explicit Varnel2ParamsManager (Varnel2PluginInstance& owner);
    ~Varnel2ParamsManager() override;

    void setParamValue (AutomatableParamListener* source, int id, float value) override;
    void setNonAutomatableParamValue (NonAutomatableParamListener* source, int id, juce::var value) override;

    // Takes "copy", "undo" and "redo"; anything else is left to the next listener.
    bool commandListenerCallback (QfCommand* command) override;

    // One value inside a gesture of its own, with no source, so that the host records it.
    void applyWithGesture (int id, float value);

    // Drops the linkers' derived values that are still waiting: the values they came from are being replaced.
    void discardPendingLinkerValues();

    // Message thread, outside any registry call-back: runs now what earlier writes left for a later turn (the
    // snapshot recall, the linked controls' writes), so that a host tearing the plug-in down right after finds
    // none of it still queued.
    void settleDerivedEdits();

    // The state reader, for the host's restore and for preset files. A preset leaves the settings that belong
    // to the running instance alone, and the live levels too unless NA 48 asks to recall them. Bytes that are
    // damaged or hold another kind of tree change nothing.
    void setStateInformation (const void* data, size_t sizeInBytes, bool isPreset);
    void restoreState (const juce::ValueTree& tree, bool isPreset);

    // Delivers at once the settings a restore handed over that still wait for their turn, in their order, so a
    // save that follows a restore before the message thread turns holds the restored settings.
    void deliverPendingSettings();

    // Scope of a write that replaces the control values as a whole (recall, restore, preset, undo, paste, reset,
    // import). The gain link is held off so OUTPUT GAIN is put back rather than moved; linker values still
    // waiting are dropped; the colour linker may be suspended (when both channels are written) and the hardware
    // link held off, with a full push to the unit afterwards. Scopes may nest.
    class WholesaleReplacement
    {
    public:
        enum HardwareLink
        {
            holdHardwareLink,
            leaveHardwareLink
        };

        enum ColourLink
        {
            suspendColourLink,
            followColourLink
        };

        WholesaleReplacement (Varnel2ParamsManager& registry, HardwareLink, ColourLink);
        ~WholesaleReplacement();

        // NA 8 "LINK IN -> OUT PARAM" when the scope ends; by default its value when the scope began.
        juce::var linkAfterwards;

    private:
        Varnel2ParamsManager& registry;
        const HardwareLink hardwareLink;
        const ColourLink colourLink;
        bool colourWasSuspended = false;

        JUCE_DECLARE_NON_COPYABLE (WholesaleReplacement)
    };

    static juce::NormalisableRange<double> getRangeForId (int id);
    double getDefaultValueForId (int id) const;
    static juce::StringArray getChoicesForId (int id);
    static juce::var getInitValueForNonAutomatableParam (int id);

    // The settings file key of a non-automatable parameter: its name with underscores for spaces.
    static juce::Identifier getSettingsKey (int naId);

    // OUTPUT GAIN's text shows the unit's output offset (NA 9), which hosts may ask for from any thread.
    double getOutGainOffset() const noexcept { return outGainOffsetCopy.load(); }

protected:
    Varnel2PluginInstance& pluginInstance;

public:
    QfSettingsFile* const settingsFile;
    Varnel2UndoManager undoManager;
    Row clipboard {};
    std::array<Row, ParamData::numSnapshots> snapshots {};
    bool isClipboardFilled = false;
    int currentSnapshot = 0;
    std::vector<std::unique_ptr<ThreadBarierNonAutomatableParameter>> naParamBarriers;
    std::unique_ptr<GainParameterLinker> gainLinker;
    std::unique_ptr<ColorParamsLinker> colorLinker;
    std::unique_ptr<SCPanelActivityParamLinker> scPanelLinker;
    // Set by the state reader: a P 0 write then selects a snapshot without recalling it.
    bool isRestoringState = false;

private:
    // The snapshot recall, one turn after the P 0 writes that asked for it.
    void handleAsyncUpdate() override;

    void readSnapshotNode (const juce::ValueTree& node);

    // The settings a restore takes back, by restore class; the last ones are kept for the end.
    struct RestoredSettings
    {
        juce::var savedLink;
        std::array<std::pair<int, juce::var>, 4> last;
    };
    void readSettingsNode (const juce::ValueTree& node, bool isPreset, RestoredSettings& restored);

    // A stored setting in the kind the parameter is known by; a non-finite number gives the initial value.
    // The unit's serial keeps its 64-bit integer, and the current value when what is stored is none.
    static juce::var sanitiseSetting (int naId, const juce::var& stored, const juce::var& current);

    // A setting for its cross-thread setter, which delivers it on a later turn of the message thread.
    void handOver (int naId, const juce::var& value);

    std::unique_ptr<QfDawParameter> createHostParameter (int id);
    void installOutputGainText (QfDawParameter& parameter);
    // The initial value of a non-automatable parameter, from the settings file for the three it keeps.
    juce::var loadInitialValue (int naId) const;

    std::atomic<double> outGainOffsetCopy { 0.0 };
    int hardwareHoldDepth = 0;
    // A snapshot selection holds the unit link until its recall has run.
    bool recallHoldsLink = false;

    // The settings handed over since the last early delivery, each once, in their first order.
    std::vector<int> handOverOrder;
    std::bitset<ParamData::numNonAutomatableParams> handedOver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Varnel2ParamsManager)
};
