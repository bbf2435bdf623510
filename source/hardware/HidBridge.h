#pragma once

#include <qf_hid/include_qf_hid.h>
#include <core/HidParamTools.h>
#include "Varnel2Frame.h"
#include "LvlMeasureParameter.h"
#include "KMeterLevelParameter.h"
#include "PeakHoldMeasureParameter.h"

class Varnel2PluginInstance;
class Varnel2ParamsManager;
struct HidBridgeFlags;

// The frame layer of a linked unit. Each complete frame from the unit passes its meter values on, has its controls
// and settings compared with the registry's, and is answered with the plug-in's waiting values and requested
// commands, or not at all when there are none. After every reply the next two frames have only their meters
// read: the unit needs them to take the reply in. The first frame, and the first one after a wholesale
// replacement of the plug-in's values, pushes the plug-in's whole state instead.
//
// Built on the message thread before the report layer is attached to a unit; destroyed there after it is
// detached. The instance owns the flags that suspend it and ask it for a full push.
class Varnel2HidBridge : public HidDevice::Listener,
                         public QfParamsManager::NonAutomatableParamListener
{
public:
    static constexpr int numAutomatable = 40;
    static constexpr int framesSkippedAfterReply = 2;

    Varnel2HidBridge (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry);
    ~Varnel2HidBridge() override;

    // Link thread.
    void hidDeviceReceiveCallback (const char* frame, int size, char* reply, int replyCapacity, int& replyLength) override;
    // Link thread, or the message thread when the plug-in lets the unit go itself.
    void hidConnectionCallback (bool connected) override;
    // Message thread: the limiter meter's peak-hold reset becomes a command for the unit.
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // Before the link runs. The monotonic clock times resends and knob gestures; the wall clock dates replies.
    void setClock (const HidParameterMirror::Clock& clock);
    void setWallClock (Varnel2Frame::WallClock clock);

    // Before the link runs: called on the message thread after the link closed and the instance's connection
    // check was re-armed, only while the instance lives.
    std::function<void()> onLinkClosed;

    // Message thread: drops, or hands over at once, the unit values already queued for the registry (part of
    // HidBridgeFlags::suspend and suspendDelivering).
    void cancelQueuedUnitValues();
    void deliverQueuedUnitValues();

    HidAutomatableParameter& getAutomatableMirror (int id) { return *automatableMirrors[(size_t) id]; }
    HidNonAutomatableParameter* findSettingMirror (int naId);
    LvlMeasureParameter* findMeasure (int naId);
    // The cross-thread setter of a value the unit publishes, or null for an id the bridge does not publish.
    ThreadBarierNonAutomatableParameter* findSetter (int naId);

    std::atomic<bool> peakHoldResetRequest { false };

private:
    struct Setter
    {
        int id;
        std::unique_ptr<ThreadBarierNonAutomatableParameter> setter;
    };

    void buildAutomatableMirrors();
    void buildSettingMirrors();
    void buildMeters();
    void fullPush();
    void decodeMeters();
    void decodeControls();
    bool patchPendingValues();
    bool addCommands();
    // Hands a unit value to its setter; an id without one is skipped, never written into another setting.
    void publish (int naId, const juce::var& value);
    HidNonAutomatableParameter& settingMirror (int naId) { return *findSettingMirror (naId); }
    void writeRestValues();

    Varnel2ParamsManager& registry;
    Varnel2PluginInstance& instance;
    HidBridgeFlags& flags;
    const juce::WeakReference<Varnel2PluginInstance> owner;

    std::array<std::unique_ptr<HidAutomatableParameter>, numAutomatable> automatableMirrors;
    // In the order of the full push and of the patching.
    std::array<std::unique_ptr<HidNonAutomatableParameter>, HidParamTools::numMirroredSettings> settingMirrors;
    std::vector<Setter> setters;
    std::vector<std::unique_ptr<LvlMeasureParameter>> measures; // peaks, peak holds, K-meter levels

    Varnel2Frame::WallClock wallClock = Varnel2Frame::systemWallClock();

    // Link thread only.
    std::array<Varnel2Frame::Byte, Varnel2Frame::bufferSize> frameBuffer {};
    int framesToSkip = 0;

    JUCE_DECLARE_NON_COPYABLE (Varnel2HidBridge)
};
