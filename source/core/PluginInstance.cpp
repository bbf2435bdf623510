/*
 * Builds the plugin instance that links the Varnel2 parameter registry to the audio engines, the
 * meters window, the USB unit and preset files. The constructor registers the instance as a
 * listener on chosen registry settings, and each change sets atomics that processBlock reads on
 * the audio thread to decide which meters and analysers get the signal. Values the audio thread
 * produces wait in setters until deliverRealtimeValues hands them to the registry on the message
 * thread. A timer looks for a free unit and links it through a bridge wrapper until the link
 * holds. State saves, restores and preset commands all run through the registry with the message
 * thread locked.
 */
#include "PluginInstance.h"
#include "CommandIds.h"
#include "LegacyPresetImport.h"
#include "PresetManager.h"
#include "StateTree.h"

#include <gui/editor/PluginEditor.h>
#include <gui/meterswindow/VN2_MetersWindow.h>
#include <hardware/HidBridge.h>
#include <hardware/HidBridgeWrapper.h>
#include <hardware/HidConnection.h>

namespace
{
// What the instance reacts to, in the order it registers (and answers the immediate call-backs).
constexpr std::array<int, 7> reactionSettings { ParamData::windowMeterType, ParamData::windowMeterSourceVu,
                                                ParamData::windowMeterSourceHd, ParamData::windowMeterOpened,
                                                ParamData::releaseSource, ParamData::contentView, ParamData::scPanelActive };
// These are automatable switches, so unlike the settings above they are registered with
// addParamListener and answered in paramValueChanged.
constexpr std::array<int, 3> reactionControls { ParamData::engage, ParamData::colorEngage, ParamData::clipperEngage };
// Kept apart from reactionSettings, but registered and removed the same way, as non-automatable
// listeners.
constexpr std::array<int, 2> loudnessSettings { ParamData::windowMeterLufsPlay, ParamData::windowMeterLufsAutoPlay };

// A file larger than the guard lets through cannot hold a state: it is never read into memory.
bool isTooLargeToRead (const juce::File& file)
{
    // The cast puts both sides in the same signed 64-bit type; getSize reports 0 for a file that
    // is missing.
    return file.getSize() > (juce::int64) qf_value_tree_guard::Limits {}.maxBytes;
}
} // namespace

// The registry built for the base class is a Varnel2ParamsManager, so the static_cast that follows
// stays valid for the instance's whole life.
Varnel2PluginInstance::Varnel2PluginInstance()
    : QfPluginInstance (new Varnel2ParamsManager (*this), BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      varnelParamsManager (static_cast<Varnel2ParamsManager&> (*paramsManager)),
      isConnectedSetter (varnelParamsManager, ParamData::isConnected),
      readyToPlaySetter (varnelParamsManager, ParamData::processorReadyToPlay),
      channelAudition (varnelParamsManager),
      releaseSetter (varnelParamsManager, ParamData::release),
      lufsPlaySetter (varnelParamsManager, ParamData::windowMeterLufsPlay)
{
    // The timer, disconnectHardware and the destructor reach the shared connection only when this
    // reference was taken.
    holdsLinkReference = Varnel2HidConnection::addReference() != nullptr;

    // First listener, so the editor and its menu bar, added later, are offered each command before it.
    addCommandListener (&varnelParamsManager);

    // Each registration with initialCallback answers at once, so meterFeedMode, the tempo flag,
    // the content view engines and the loudness atomics are set before the constructor returns and
    // before any audio block runs.
    for (const auto id : reactionSettings)
        varnelParamsManager.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
    for (const auto id : reactionControls)
        varnelParamsManager.addParamListener (this, id, QfParamsManager::initialCallback);
    for (const auto id : loudnessSettings)
        varnelParamsManager.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);

    // The timer keeps trying to link a unit every connectionCheckMs until timerCallback stops it
    // on a successful link.
    startTimer (connectionCheckMs);
    realtimeDrain.start();

    PresetManager::installFactoryPresets();
}

// Teardown runs close to the reverse of construction: work that writes to the registry (the drain,
// the host link, the window, the bridge) stops before the listeners come off.
Varnel2PluginInstance::~Varnel2PluginInstance()
{
    lockMessageThreadForTeardown();
    realtimeDrain.stop();
    hostLink.stop();
    closeMetersWindow();

    // disconnectHardware starts the timer again on its way out, so stopTimer has to follow it here
    // or a callback could fire on a half-destroyed instance.
    disconnectHardware();
    stopTimer();

    // Released only when the constructor actually got a reference, which keeps the shared
    // connection's count balanced.
    if (holdsLinkReference)
        Varnel2HidConnection::releaseReference();

    removeCommandListener (&varnelParamsManager);

    for (const auto id : reactionSettings)
        varnelParamsManager.removeNonAutomatableParamListener (this, id);
    for (const auto id : reactionControls)
        varnelParamsManager.removeParamListener (this, id);
    for (const auto id : loudnessSettings)
        varnelParamsManager.removeNonAutomatableParamListener (this, id);

    // The chooser's completion calls back into this instance, so the chooser goes with it.
    fileChooser.reset();
}

//==============================================================================
int Varnel2PluginInstance::firstInputChannels() const
{
    // With no input bus the count is 0, which makes the bypass path clear every output channel.
    return getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
}

// Every engine is sized for the same rate and block size so processBlock can feed any of them in
// any block without allocating.
void Varnel2PluginInstance::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const auto channels = getTotalNumOutputChannels();

    oscProcessor.prepareToPlay (sampleRate);
    rmsProcessor.prepareToPlay (sampleRate, maximumBlockSize, channels);
    vscopeProcessor.prepareToPlay (sampleRate, maximumBlockSize, channels);
    kmeterProcessor.prepareToPlay (sampleRate, maximumBlockSize, channels);

    // One layout, holding an entry for the first input bus's channels, is shared by all four FFT
    // engines.
    QfFftBufferSetLayout layout ((int) sampleRate, maximumBlockSize);
    layout.appendLayout (true, firstInputChannels());

    for (auto* engine : { &rtaFftProcessor, &analyserFftProcessor, &sideChainFftProcessor, &colourFftProcessor })
        engine->prepareToPlay (sampleRate, layout);

    // Builds the true-peak oversampler for the rate and block size too.
    lufsCalculator.prepareToPlay (sampleRate, maximumBlockSize, channels);

    // Hosts prepare on any thread: both reach the registry on the message thread.
    varnelParamsManager.naParamBarriers[(size_t) ParamData::audioProcessorSampleRate]->setParamValue (sampleRate);
    // Both values go through the registry's barriers and setters instead of being written
    // directly, because this call may come on a host thread.
    readyToPlaySetter.setParamValue (true);

    hostLink.activated();
}

void Varnel2PluginInstance::releaseResources()
{
    readyToPlaySetter.setParamValue (false);

    // Hosts deactivate on any thread, some on their audio thread while their GUI thread (ours too, with an editor
    // open) waits for it: only the host's main thread waits, briefly. What the audio left (a tempo's release
    // gesture, a host value) and what it sets off (a snapshot recall, linked controls) reaches the host before
    // the link closes, from a message queued ahead of the lock a host's disconnect takes.
    hostLink.deactivated();
}

// Called before the host link changes state: values the audio thread left behind reach the
// registry first, then edits derived from them are settled, so nothing waiting is lost across the
// change.
void Varnel2PluginInstance::settleBeforeHostLinkChanges()
{
    deliverRealtimeValues();
    varnelParamsManager.settleDerivedEdits();
}

// Reports to the host link even for empty blocks, then feeds the analysers, runs the audition, and
// passes the block to whichever meter engine meterFeedMode picks.
void Varnel2PluginInstance::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();
    // Placed before the empty-block check so a host that sends zero-length blocks still counts as
    // processing.
    hostLink.processingRan();

    if (numSamples <= 0)
        return;

    // The analysers show the signal as it arrives, before any audition.
    colourFftProcessor.addBufferSet (&buffer, numSamples);
    sideChainFftProcessor.addBufferSet (&buffer, numSamples);
    analyserFftProcessor.addBufferSet (&buffer, numSamples);
    oscProcessor.addBuffer (buffer);

    channelAudition.process (buffer);

    // Each atomic is read once per block so a setting that changes mid-block cannot send half a
    // block one way and half another.
    const auto mode = meterFeedMode.load();
    const auto followTempo = releaseFollowsHostTempo.load();
    const auto autoPlay = mode == feedLoudness && lufsAutoPlay.load();

    // The play head is only asked when the tempo or loudness auto-play needs it, sparing the call
    // in most blocks.
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;

    if (followTempo || autoPlay)
        if (auto* playHead = getPlayHead())
            position = playHead->getPosition();

    if (followTempo)
        deriveReleaseFromTempo (position);

    switch (mode)
    {
        // Every meter mode except loudness also feeds rmsProcessor alongside its own engine.
        case feedRms:
            rmsProcessor.addBuffer (buffer);
            break;

        case feedKMeter:
            kmeterProcessor.addBuffer (buffer);
            rmsProcessor.addBuffer (buffer);
            break;

        case feedVectorscope:
            vscopeProcessor.addBuffer (buffer);
            rmsProcessor.addBuffer (buffer);
            break;

        case feedLoudness:
            if (autoPlay)
                autoPlayLoudness (position);

            // Paused (2), the measurement takes in nothing but the true peak, which the page shows throughout:
            // what plays meanwhile (an audition, a scrub, talkback) is no part of the programme, and a resume
            // carries on from where the pause began.
            if (lufsPlayState.load() == 2)
                lufsCalculator.updateTruePeak (buffer);
            else
                lufsCalculator.addBuffer (buffer);
            break;

        case feedRta:
            rtaFftProcessor.addBufferSet (&buffer, numSamples);
            rmsProcessor.addBuffer (buffer);
            break;

        default:
            break;
    }
}

// Audio passes through untouched on channels that have an input; only the channels beyond the
// input count are silenced.
void Varnel2PluginInstance::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    hostLink.processingRan();

    // Outputs with no input to carry would otherwise hold whatever the host left in them.
    const auto outputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    // For example a mono input on a stereo output gives firstInputChannels 1 and outputs 2, so
    // only channel 1 is cleared.
    for (int channel = firstInputChannels(); channel < outputs; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

// Turns a host tempo into a release time of one beat in milliseconds, using only the whole part of
// the tempo.
int Varnel2PluginInstance::releaseForTempo (double bpm) noexcept
{
    // A play head that reports nonsense is ignored rather than turned into a release.
    if (! std::isfinite (bpm) || bpm < 0.0 || bpm > maxPlausibleBpm)
        return -1;

    // The fraction is dropped so small tempo wobble around one whole value gives the same release.
    const auto whole = (int) std::floor (bpm);

    // A tempo below 1 BPM (0.4, say) would divide by zero or give a very long beat, so the longest
    // release is used.
    if (whole < 1)
        return maxReleaseMs;

    // For 120.7 BPM: whole is 120, ms is 60000 / 120 = 500, rounded to 500 and kept within 1 to
    // maxReleaseMs.
    const auto ms = 60000.0f / (float) whole;
    return juce::jlimit (1, maxReleaseMs, (int) std::floor (ms + 0.5f));
}

// Runs on the audio thread; sends a new release only when the whole tempo changes, so a steady
// tempo does not push the same value every block.
void Varnel2PluginInstance::deriveReleaseFromTempo (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    if (! position.hasValue())
        return;

    const auto bpm = position->getBpm();

    if (! bpm.hasValue())
        return;

    const auto release = releaseForTempo (*bpm);

    if (release < 0)
        return;

    // Compared on the whole tempo, matching releaseForTempo, so 120.2 followed by 120.9 sends
    // nothing new.
    const auto whole = (int) std::floor (*bpm);

    if (whole == lastHostBpm)
        return;

    lastHostBpm = whole;
    // The setter holds the value for deliverRealtimeValues to pass on from the message thread.
    releaseSetter.setParamValueFromRealtimeThread ((float) release);
}

// Follows the host transport: playing moves the loudness state to 1, stopping after play moves it
// to 2; a state already correct sends nothing.
void Varnel2PluginInstance::autoPlayLoudness (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    if (! position.hasValue())
        return;

    const auto state = lufsPlayState.load();

    // The atomic changes at once so the loudness branch of this same block already sees the new
    // state, while the request reaches the registry later.
    if (position->getIsPlaying() && state != 1)
    {
        lufsPlayState.store (1);
        lufsPlayRequest.set (1);
    }
    else if (! position->getIsPlaying() && state == 1)
    {
        lufsPlayState.store (2);
        lufsPlayRequest.set (2);
    }
}

// Runs on the message thread and hands everything the audio thread left waiting to the registry.
void Varnel2PluginInstance::deliverRealtimeValues()
{
    varnelParamsManager.deliverPendingHostValues();
    releaseSetter.deliverPending();

    // take empties the request, so each play or pause the audio thread posts reaches the registry
    // once; deliverNow pushes it out at once instead of leaving it waiting.
    if (const auto play = lufsPlayRequest.take())
    {
        lufsPlaySetter.setParamValue (*play);
        lufsPlaySetter.deliverNow();
    }
}

//==============================================================================
juce::AudioProcessorEditor* Varnel2PluginInstance::createEditor()
{
    // The editor has to exist before the parked command is sent, so its listeners can receive it.
    auto* editor = new Varnel2AudioProcessorEditor (*this, varnelParamsManager);

    // Delivered on a later turn, once the editor's menu bar listens.
    if (parkedCommand != nullptr)
        sendCommand (std::move (parkedCommand));

    // Opening the editor sets the analysers again from the current view and switches.
    applyContentViewToEngines();
    return editor;
}

// Only the engine that belongs to the current view may run, and only while its switches are on; a
// view outside 0 to 2 leaves the engines as they are.
void Varnel2PluginInstance::applyContentViewToEngines()
{
    const auto engaged = isOn (ParamData::engage);

    switch (contentView())
    {
        case 0:
            setOscilloscopeViewOn (false);
            sideChainFftProcessor.setActive (false);
            // In view 0 the colour analyser needs both the main engage and its own colour switch
            // on.
            colourFftProcessor.setActive (engaged && isOn (ParamData::colorEngage));
            break;

        case 1:
            setOscilloscopeViewOn (false);
            colourFftProcessor.setActive (false);
            sideChainFftProcessor.setActive (engaged);
            break;

        case 2:
            sideChainFftProcessor.setActive (false);
            colourFftProcessor.setActive (false);
            setOscilloscopeViewOn (engaged && isOn (ParamData::clipperEngage));
            break;

        default:
            break;
    }
}

// The view is present only while it is shown, so a missing view makes this do nothing.
void Varnel2PluginInstance::setOscilloscopeViewOn (bool on)
{
    if (oscProcessor.view != nullptr)
        oscProcessor.view->setVisualOn (on);
}

int Varnel2PluginInstance::contentView() const
{
    return (int) varnelParamsManager.getNonAutomatableParamValue (ParamData::contentView);
}

bool Varnel2PluginInstance::isOn (int automatableId) const
{
    // Automatable switches are floats; anything above half counts as on.
    return varnelParamsManager.getParamValue (automatableId) > 0.5f;
}

//==============================================================================
void Varnel2PluginInstance::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::windowMeterType:
        case ParamData::windowMeterSourceVu:
        case ParamData::windowMeterSourceHd:
            updateMeterFeedMode();
            break;

        case ParamData::windowMeterOpened:
            // Whoever clears the setting (a restore or preset included) closes the window with it.
            if ((bool) value)
                openMetersWindow();
            else
                closeMetersWindow();
            // Opening or closing the window changes the feed too: a closed window gives feedNone
            // whatever its meter type.
            updateMeterFeedMode();
            break;

        case ParamData::releaseSource:
            // Only source 2 makes the release follow the host tempo; any other value stops it.
            releaseFollowsHostTempo.store ((int) value == 2);
            break;

        case ParamData::contentView:
            contentViewChanged ((int) value);
            break;

        case ParamData::scPanelActive:
            scPanelChanged ((bool) value);
            break;

        case ParamData::windowMeterLufsPlay:
            lufsPlayState.store ((int) value);
            break;

        case ParamData::windowMeterLufsAutoPlay:
            lufsAutoPlay.store ((bool) value);
            break;

        default:
            break;
    }
}

// A colour or clipper switch only matters in its own view, so changes in another view leave the
// engines alone.
void Varnel2PluginInstance::paramValueChanged (int id, float value)
{
    const auto view = contentView();

    switch (id)
    {
        case ParamData::engage:
            engageChanged (value > 0.5f);
            break;

        case ParamData::colorEngage:
            if (view == 0)
                colourFftProcessor.setActive (value > 0.5f && isOn (ParamData::engage));
            break;

        case ParamData::clipperEngage:
            if (view == 2)
                setOscilloscopeViewOn (value > 0.5f && isOn (ParamData::engage));
            break;

        default:
            break;
    }
}

// Each engine runs only when its view is current, the main engage is on, its own switch is on and
// an editor is active. For example, view 1 with engage and the side-chain panel on but no editor
// leaves the side-chain analyser off.
void Varnel2PluginInstance::contentViewChanged (int view)
{
    const auto engaged = isOn (ParamData::engage);
    const auto editor = isEditorActive();

    colourFftProcessor.setActive (view == 0 && engaged && isOn (ParamData::colorEngage) && editor);
    sideChainFftProcessor.setActive (view == 1 && engaged
                                     && (bool) varnelParamsManager.getNonAutomatableParamValue (ParamData::scPanelActive) && editor);
    setOscilloscopeViewOn (view == 2 && engaged && isOn (ParamData::clipperEngage) && editor);
}

// The side-chain panel only affects the analyser while view 1 is shown.
void Varnel2PluginInstance::scPanelChanged (bool panelOn)
{
    if (contentView() == 1)
        sideChainFftProcessor.setActive (panelOn && isEditorActive());
}

// Sets all three engines from the new engage state; in view 1 the side-chain analyser follows
// engage alone.
void Varnel2PluginInstance::engageChanged (bool engaged)
{
    const auto view = contentView();

    colourFftProcessor.setActive (engaged && view == 0 && isOn (ParamData::colorEngage));
    sideChainFftProcessor.setActive (engaged && view == 1);
    setOscilloscopeViewOn (engaged && view == 2 && isOn (ParamData::clipperEngage));
}

// Picks which engine processBlock feeds from the window's state, its meter type and the VU and HD
// sources.
void Varnel2PluginInstance::updateMeterFeedMode()
{
    const auto& registry = varnelParamsManager;

    if (! (bool) registry.getNonAutomatableParamValue (ParamData::windowMeterOpened))
    {
        meterFeedMode.store (feedNone);
        return;
    }

    // For example type 3 with VU source 2 gives feedRms; with any other VU source the meter reads
    // from the unit; an unknown type leaves the mode as it was.
    const auto type = (int) registry.getNonAutomatableParamValue (ParamData::windowMeterType);
    const auto vuFromSoftware = (int) registry.getNonAutomatableParamValue (ParamData::windowMeterSourceVu) == 2;
    const auto hdFromSoftware = (int) registry.getNonAutomatableParamValue (ParamData::windowMeterSourceHd) == 2;

    switch (type)
    {
        case 0: meterFeedMode.store (feedFromUnit); break;
        case 1: meterFeedMode.store (feedLoudness); break;
        case 2:
        case 3:
        case 4:
        case 5: meterFeedMode.store (vuFromSoftware ? feedRms : feedFromUnit); break;
        case 6: meterFeedMode.store (hdFromSoftware ? feedKMeter : feedFromUnit); break;
        case 7: meterFeedMode.store (hdFromSoftware ? feedRta : feedFromUnit); break;
        case 8: meterFeedMode.store (feedVectorscope); break;
        default: break;
    }
}

//==============================================================================
juce::Rectangle<int> Varnel2PluginInstance::metersWindowBounds (const juce::var& scale, const juce::var& x, const juce::var& y,
                                                                const juce::Array<juce::Rectangle<int>>& displayAreas,
                                                                juce::Rectangle<int> centreArea)
{
    if (displayAreas.isEmpty())
        return {};

    // A scale that is not a number (a string, say) falls back to 1.0, as does a non-finite one;
    // others are clamped to the window's scale limits.
    auto s = scale.isDouble() || scale.isInt() || scale.isInt64() ? (double) scale : 1.0;
    s = std::isfinite (s) ? juce::jlimit (minMetersWindowScale, maxMetersWindowScale, s) : 1.0;

    const auto sf = (float) s;
    const auto width = juce::roundToInt ((float) metersWindowWidth * sf);
    const auto height = juce::roundToInt ((float) metersWindowHeight * sf);

    constexpr int noPosition = 0x7fffffff;
    // noPosition on either axis means no position is stored, so the window is centred.
    const auto px = (int) x, py = (int) y;

    if (px != noPosition && py != noPosition)
    {
        const juce::Rectangle<int> placed (px, py, width, height);

        // Overlapping any display by even one pixel is enough to keep the stored position, so a
        // window left on a display that has since gone is moved back into view.
        for (const auto& area : displayAreas)
            if (area.intersects (placed))
                return placed;
    }

    if (centreArea.isEmpty())
        centreArea = displayAreas.getReference (0);

    return juce::Rectangle<int> (width, height).withCentre (centreArea.getCentre());
}

// Opens the meters window once, placed from the stored scale and position, centred over the editor
// if it is showing.
void Varnel2PluginInstance::openMetersWindow()
{
    // The writers never send a second true; should one arrive, the instance still keeps one window.
    if (metersWindow != nullptr)
        return;

    juce::Array<juce::Rectangle<int>> areas;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        areas.add (display.userArea);

    juce::Rectangle<int> centreArea;
    if (auto* editor = getActiveEditor(); editor != nullptr && editor->isShowing())
        centreArea = editor->getScreenBounds();
    else if (const auto* main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        centreArea = main->userArea;

    const auto& registry = varnelParamsManager;
    const auto bounds = metersWindowBounds (registry.getNonAutomatableParamValue (ParamData::windowMeterSizeScale),
                                            registry.getNonAutomatableParamValue (ParamData::windowMeterScreenPositionX),
                                            registry.getNonAutomatableParamValue (ParamData::windowMeterScreenPositionY),
                                            areas, centreArea);

    // Without a display there is nowhere to put it.
    if (bounds.isEmpty())
        return;

    auto* window = new VN2_MetersWindow (*this, varnelParamsManager, bounds);
    metersWindow = window;

    // The limits come from the same scale bounds metersWindowBounds clamps to, so a restored scale
    // always fits them.
    window->borderConstrainer.setSizeLimits (juce::roundToInt (metersWindowWidth * minMetersWindowScale),
                                             juce::roundToInt (metersWindowHeight * minMetersWindowScale),
                                             juce::roundToInt (metersWindowWidth * maxMetersWindowScale),
                                             juce::roundToInt (metersWindowHeight * maxMetersWindowScale));
    window->setBounds (bounds);
    // Already on top: set after it is shown, the window would be built again on Linux.
    window->setVisible (true);
}

// Deleting the window leads back into this method through the registry, so the pointer is cleared
// first and the second call finds nothing to delete.
void Varnel2PluginInstance::closeMetersWindow()
{
    // Deleting the window makes its content write NA 57 false, which comes back here: forget it first.
    auto* window = metersWindow.getComponent();
    metersWindow = nullptr;

    // A window that is closing itself is already on its way out.
    if (auto* own = dynamic_cast<VN2_MetersWindow*> (window); own != nullptr && own->isClosing())
        return;

    delete window;
}

//==============================================================================
void Varnel2PluginInstance::timerCallback()
{
    auto& registry = varnelParamsManager;

    if (! (bool) registry.getNonAutomatableParamValue (ParamData::shouldBeConnected))
        return;

    // Stopped for the whole attempt; after a successful link it stays stopped until
    // disconnectHardware starts it.
    stopTimer();

    if ((bool) registry.getNonAutomatableParamValue (ParamData::isConnected))
        return startTimer (connectionCheckMs);

    auto* connection = holdsLinkReference ? Varnel2HidConnection::get() : nullptr;

    if (connection == nullptr || connection->manager == nullptr)
        return startTimer (connectionCheckMs);

    auto& manager = *connection->manager;

    const auto storedSerial = (juce::int64) registry.getNonAutomatableParamValue (ParamData::connectedDevSn);
    const auto rows = manager.getConnectionList();

    const auto isFree = [] (const Varnel2HidManager::ConnectionStatus& row) { return row.status == Varnel2HidManager::statusFree; };
    int chosen = -1;

    // A remembered serial links only to that unit, and only while it is free.
    if (storedSerial != 0)
    {
        for (size_t i = 0; i < rows->size() && chosen < 0; ++i)
            if ((*rows)[i].serialNumber == storedSerial && isFree ((*rows)[i]))
                chosen = (int) i;
    }
    else
    {
        // With no remembered serial, a unit is picked on its own only when exactly one row has no
        // listener; with two or more, the choice is left to the user.
        const auto unclaimed = std::count_if (rows->begin(), rows->end(), [] (const auto& row) { return row.listener == nullptr; });

        if (unclaimed == 1)
            for (size_t i = 0; i < rows->size() && chosen < 0; ++i)
                if ((*rows)[i].listener == nullptr && isFree ((*rows)[i]))
                    chosen = (int) i;
    }

    // A bridge writes the meters' rest values when it goes, so one is built only for a unit to link.
    std::unique_ptr<Varnel2HidBridgeWrapper> wrapper;
    if (chosen >= 0)
    {
        auto bridge = std::make_unique<Varnel2HidBridge> (*this, registry);
        if (prepareBridge != nullptr)
            prepareBridge (*bridge);
        wrapper = std::make_unique<Varnel2HidBridgeWrapper> (std::move (bridge));
    }

    // The wrapper exists only when a row was chosen, so chosen is a valid index whenever connect
    // is reached.
    if (wrapper != nullptr && manager.connect (wrapper.get(), chosen))
    {
        if (storedSerial == 0)
            registry.setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, (*rows)[(size_t) chosen].serialNumber);

        // The last link's report layer may still be known to the manager under a unit that has gone.
        if (hidBridgeWrapper != nullptr)
            manager.disconnect (hidBridgeWrapper.get());

        // The new wrapper replaces the old one only after the manager has dropped it.
        hidBridgeWrapper = std::move (wrapper);
        return;
    }

    // A free unit that could not be picked on its own prompts the device selector; with a
    // remembered serial the timer just keeps waiting for that unit.
    if (storedSerial == 0 && std::any_of (rows->begin(), rows->end(), isFree))
        sendCommand (std::make_unique<QfCommand> (Ids::qfVarnel2::showDeviceSelector));

    startTimer (connectionCheckMs);
}

// Unlinks the unit if one is linked and starts the timer again so a unit can be linked later.
void Varnel2PluginInstance::disconnectHardware()
{
    if (hidBridgeWrapper != nullptr)
    {
        // Once this returns the link thread no longer calls the report layer.
        if (auto* connection = holdsLinkReference ? Varnel2HidConnection::get() : nullptr; connection != nullptr && connection->manager != nullptr)
            connection->manager->disconnect (hidBridgeWrapper.get());

        // The wrapper is freed only after the manager has disconnected it, when the link thread no
        // longer reaches it.
        hidBridgeWrapper.reset();
    }

    startTimer (connectionCheckMs);
}

//==============================================================================
void Varnel2PluginInstance::getStateInformation (juce::MemoryBlock& destData)
{
    // Hosts save from their own threads; the registry belongs to the message thread.
    const juce::MessageManagerLock lock;

    // What the host set last and a restore's settings may still wait for the message thread to turn: the save
    // must hold them, whichever thread the host saves from and whether or not an editor is open.
    varnelParamsManager.deliverPendingHostValues();
    // Settings a restore left waiting go into the registry before the tree is written from it.
    varnelParamsManager.deliverPendingSettings();
    Varnel2StateTree::write (varnelParamsManager, destData);
}

// Program state and full state are the same bytes.
void Varnel2PluginInstance::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    getStateInformation (destData);
}

// Runs under the message thread lock because the registry belongs to that thread; empty or null
// data is ignored.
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

// Handles commands no listener took; ids not listed here are dropped.
void Varnel2PluginInstance::commandFallback (std::unique_ptr<QfCommand> command)
{
    if (command == nullptr)
        return;

    using namespace Ids::qfVarnel2;
    using Browser = juce::FileBrowserComponent;
    constexpr int openFlags = Browser::openMode | Browser::canSelectFiles;

    if (command->id == resetPreset)
        resetToDefaults();
    else if (command->id == paste)
        pasteClipboard (false);
    else if (command->id == pasteToAll)
        pasteClipboard (true);
    else if (command->id == revertHardwareSettings)
    {
        // Revert and clip reset need a linked unit; without a bridge wrapper they do nothing.
        if (hidBridgeWrapper != nullptr)
            hidBridgeWrapper->requestRevert();
    }
    else if (command->id == showDeviceSelector)
        parkedCommand = std::move (command);
    else if (command->id == resetKMeterClips)
    {
        if (hidBridgeWrapper != nullptr)
            bridgeFlags.resetKMeterClipsRequest.store (true);
    }
    else if (command->id == saveHiddenPreset)
        launchPresetChooser ({ "Save preset...", PresetManager::getPresetFolder(), Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting },
                             &Varnel2PluginInstance::savePresetChosen);
    else if (command->id == loadHiddenPreset)
        launchPresetChooser ({ "Load preset...", PresetManager::getPresetFolder(), openFlags }, &Varnel2PluginInstance::loadPresetChosen);
    else if (command->id == loadVarnel1Preset)
        launchPresetChooser ({ "Load Varnel 1.0 preset...", juce::File::getSpecialLocation (juce::File::userDesktopDirectory), openFlags },
                             &Varnel2PluginInstance::importLegacyPreset);
}

// Puts every automatable parameter after snapshot back to its default; snapshot itself and the ids
// before it keep their values.
void Varnel2PluginInstance::resetToDefaults()
{
    auto& registry = varnelParamsManager;
    {
        // Holds the unit link and the gain link off; the unit gets the whole set once it ends.
        const Varnel2ParamsManager::WholesaleReplacement replacement (registry, Varnel2ParamsManager::WholesaleReplacement::holdHardwareLink,
                                                                      Varnel2ParamsManager::WholesaleReplacement::suspendColourLink);

        // Each value goes out with a gesture so the host records it as an edit.
        for (int id = ParamData::snapshot + 1; id < ParamData::numAutomatableParams; ++id)
            registry.applyWithGesture (id, (float) registry.getDefaultValueForId (id));
    }

    // Written after the replacement scope closes, once the held links have been released.
    registry.setNonAutomatableParamValue (nullptr, ParamData::selectedPreset, "Default");
}

// Pastes the clipboard into the current snapshot, or with intoAllSnapshots into every snapshot row
// as well as the live value.
void Varnel2PluginInstance::pasteClipboard (bool intoAllSnapshots)
{
    auto& registry = varnelParamsManager;

    // Even with nothing to paste the unit is sent the whole set again.
    const Varnel2ParamsManager::WholesaleReplacement replacement (registry, Varnel2ParamsManager::WholesaleReplacement::holdHardwareLink,
                                                                  Varnel2ParamsManager::WholesaleReplacement::suspendColourLink);

    if (! registry.isClipboardFilled)
        return;

    // Copied once before the loop, so values written during the loop cannot change what gets
    // pasted.
    const auto clipboard = registry.clipboard;

    for (int id = ParamData::snapshot + 1; id < ParamData::numAutomatableParams; ++id)
    {
        if (! intoAllSnapshots)
        {
            registry.applyWithGesture (id, clipboard[(size_t) id]);
            continue;
        }

        // Every stored snapshot row gets the value, then the live value is set, all inside one
        // gesture per parameter.
        registry.beginParamGesture (nullptr, id);
        for (auto& row : registry.snapshots)
            row[(size_t) id] = clipboard[(size_t) id];
        registry.setParamValue (nullptr, id, clipboard[(size_t) id]);
        registry.endParamGesture (nullptr, id);
    }
}

// Shows a preset file dialog filtered to the preset extension and calls the given member function
// with the chosen file.
void Varnel2PluginInstance::launchPresetChooser (const Dialogs::ChooserRequest& request, void (Varnel2PluginInstance::*completion) (const juce::File&))
{
    // A dialog still open is closed by its replacement. The chooser lives in this instance, so its
    // completion never outlives it.
    fileChooser = std::make_unique<juce::FileChooser> (request.title, request.folder, juce::String ("*") + PresetManager::fileExtension);

    // With no launcher set, nothing is shown and the completion never runs.
    if (dialogs.launchChooser)
        dialogs.launchChooser (*fileChooser, request, [this, completion] (const juce::File& chosen) { (this->*completion) (chosen); });
}

// An empty path means the dialog was cancelled.
void Varnel2PluginInstance::savePresetChosen (const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty())
        return;

    // For example a chosen name of Mix is saved as Mix with the preset extension added.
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

// Writes the same bytes a host save would, through getStateInformation.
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

// Reads a preset file into the registry, showing the unreadable-preset alert and returning false
// on a missing or too large file, a failed or empty read, or a tree whose root is not the state
// type.
bool Varnel2PluginInstance::loadPresetFromFile (const juce::File& file)
{
    const auto refuse = [this]
    {
        if (dialogs.showAlert)
            dialogs.showAlert (unreadablePresetTitle, unreadablePresetMessage);
        return false;
    };

    if (! file.existsAsFile() || isTooLargeToRead (file))
        return refuse();

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || bytes.isEmpty())
        return refuse();

    const auto tree = Varnel2StateTree::parse (bytes.getData(), bytes.getSize());

    if (! tree.hasType (Varnel2StateTree::rootType))
        return refuse();

    // Returns true only once the tree has been handed to the registry.
    varnelParamsManager.restoreState (tree, true);
    return true;
}

// Imports an older preset; any failure to read or convert returns without a message or any change.
void Varnel2PluginInstance::importLegacyPreset (const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty() || ! chosen.existsAsFile() || isTooLargeToRead (chosen))
        return;

    juce::MemoryBlock bytes;
    if (! chosen.loadFileAsData (bytes))
        return;

    // apply runs only when read returns a table, so a file that does not convert leaves the
    // registry as it was.
    if (const auto table = LegacyPresetImport::read (bytes.getData(), bytes.getSize(), varnelParamsManager.getOutGainOffset()))
        LegacyPresetImport::apply (varnelParamsManager, *table);
}

void Varnel2PluginInstance::addPresetFilesFromDirectory (const juce::File& folder, juce::Array<juce::File>& list)
{
    PresetManager::addPresetFilesFromDirectory (folder, list);
}

// Builds dialog callbacks that use the framework's asynchronous file chooser and alert windows.
Varnel2PluginInstance::Dialogs Varnel2PluginInstance::Dialogs::native()
{
    Dialogs d;

    d.launchChooser = [] (juce::FileChooser& chooser, const ChooserRequest& request, std::function<void (const juce::File&)> completion)
    { chooser.launchAsync (request.flags, [completion] (const juce::FileChooser& closed) { completion (closed.getResult()); }); };

    d.showAlert = [] (const juce::String& title, const juce::String& message)
    { juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message); };

    d.askToReplace = [] (const juce::String& title, const juce::String& message, std::function<void (bool)> answer)
    {
        // The Replace button gives a non-zero result, which becomes true for the answer.
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, title, message, "Replace", "Cancel", nullptr,
                                            juce::ModalCallbackFunction::create ([answer] (int result) { answer (result != 0); }));
    };

    return d;
}

// Entry point the plugin wrapper calls to create each instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host may build the instance on its own thread while the framework runs a private message thread.
    const juce::MessageManagerLock lock;
    return new Varnel2PluginInstance();
}
