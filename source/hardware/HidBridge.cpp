#include "HidBridge.h"
#include <core/PluginInstance.h>

namespace
{
namespace F = Varnel2Frame;
namespace NA = ParamData;

// The order of the full push and of the patching.
constexpr std::array<int, HidParamTools::numMirroredSettings> settingMemberOrder {
    8, 11, 12, 13, 10, 34, 35, 36, 37, 38, 39, 64, 62, 63, 65, 66, 67, 75, 76, 77, 78,
    79, 80, 87, 88, 89, 90, 91, 92, 93, 100, 94, 95, 96, 97, 98, 71, 72, 73, 74, 55, 56
};

// The decoding order: controls read first, then the output gain offset, then the remaining settings.
// Negative entries are setting ids (-naId), others automatable ids.
constexpr std::array<int, 42> controlDecodeOrder {
    1, 2, -8, 39, -12, -13, 3, 4, 10, 11, 13, 15, 16, 19, 20, 21, 22, 23, 24, 25, 26,
    5, 6, 7, 8, 9, 12, 14, 17, 18, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38
};

constexpr std::array<int, 39> settingDecodeOrder {
    34, 35, 36, 37, 38, 39, 11, 10, 64, 62, 63, 65, 66, 67, 75, 76, 77, 78, 79, 80,
    87, 88, 89, 90, 91, 92, 93, 100, 94, 95, 96, 97, 98, 71, 72, 73, 74, 55, 56
};

constexpr std::array<int, 15> setterIds { 9, 18, 19, 24, 25, 26, 27, 28, 85, 86, 99, 102, 103, 104, 105 };

// Publishers in the order of the measures array: peaks (14, 15, 20, 21), peak holds (16, 17, 22, 23), K-meter.
constexpr std::array<int, 4> peakIds { NA::inputPeakLevelCh1, NA::inputPeakLevelCh2, NA::outputPeakLevelCh1, NA::outputPeakLevelCh2 };
constexpr std::array<int, 4> peakHoldIds { NA::inputPeakHoldCh1, NA::inputPeakHoldCh2, NA::outputPeakHoldCh1, NA::outputPeakHoldCh2 };
constexpr std::array<int, 4> kMeterIds { NA::windowKMeterPeakCh1, NA::windowKMeterPeakCh2, NA::windowKMeterAvgCh1, NA::windowKMeterAvgCh2 };
// Their fields, in the same order.
constexpr std::array<int, 4> peakOffsets { F::inputPeakCh1Offset, F::inputPeakCh2Offset, F::outputPeakCh1Offset, F::outputPeakCh2Offset };
constexpr std::array<int, 4> rmsOffsets { F::inputRmsCh1Offset, F::inputRmsCh2Offset, F::outputRmsCh1Offset, F::outputRmsCh2Offset };
constexpr std::array<int, 4> rmsIds { NA::inputRmsLevelCh1, NA::inputRmsLevelCh2, NA::outputRmsLevelCh1, NA::outputRmsLevelCh2 };
constexpr std::array<int, 4> kMeterOffsets { F::kMeterPeakCh1Offset, F::kMeterPeakCh2Offset, F::kMeterAvgCh1Offset, F::kMeterAvgCh2Offset };

// Beyond this a crest factor says nothing a meter can show; it also keeps damaged bytes from making infinities.
constexpr float maxCrestDb = 60.0f;

float crestFactor (float peakDb, float rmsDb) noexcept
{
    return std::pow (10.0f, juce::jlimit (-maxCrestDb, maxCrestDb, peakDb - rmsDb) / 20.0f);
}

// Firmware before 1.3 reports the clipper at half scale.
bool clipperAtHalfScale (const F::Byte* frame) noexcept
{
    return frame[F::firmwareMajorOffset] * 10 + frame[F::firmwareMinorOffset] < 13;
}

float dbAt (const F::Byte* frame, int offset) noexcept
{
    return F::tenthsToDb (F::readInt16 (frame, offset));
}
} // namespace

Varnel2HidBridge::Varnel2HidBridge (Varnel2PluginInstance& owningInstance, Varnel2ParamsManager& r)
    : registry (r), instance (owningInstance), flags (owningInstance.bridgeFlags), owner (&owningInstance)
{
    buildAutomatableMirrors();
    buildSettingMirrors();
    buildMeters();

    if (NA::limiterMeterHoldPeakReset < registry.getNumNonAutomatableParams())
        registry.addNonAutomatableParamListener (this, NA::limiterMeterHoldPeakReset, QfParamsManager::noInitialCallback);

    flags.addQueuedValueHooks ({ this, [this] { cancelQueuedUnitValues(); }, [this] { deliverQueuedUnitValues(); } });
}

void Varnel2HidBridge::buildAutomatableMirrors()
{
    for (int id = 0; id < numAutomatable; ++id)
    {
        auto& mirror = automatableMirrors[(size_t) id];
        mirror = std::make_unique<HidAutomatableParameter> (registry, id, HidParamTools::getLambdaHidIntToFloat (id),
                                                            HidParamTools::getLambdaHidFloatToInt (id),
                                                            HidParamTools::getLambdaUpdateFrame (id),
                                                            HidParamTools::getHidValueRange (id));
        const auto known = id < registry.getNumAutomatableParams();

        if (known)
            registry.addParamListener (mirror.get(), id, QfParamsManager::noInitialCallback);

        mirror->paramInit (known ? registry.getParamValue (id) : 0.0f);
    }
}

void Varnel2HidBridge::buildSettingMirrors()
{
    for (const auto naId : HidParamTools::mirroredSettingIds)
    {
        auto mirror = std::make_unique<HidNonAutomatableParameter> (
            registry, naId, HidParamTools::getNonAutomatableLambdaHidIntToVar (naId),
            HidParamTools::getNonAutomatableLambdaHidVarToInt (naId), HidParamTools::getNonAutomatableLambdaUpdateFrame (naId),
            HidParamTools::getNonAutomatableHidValueRange (naId));
        const auto known = naId < registry.getNumNonAutomatableParams();

        mirror->paramInit (known ? registry.getNonAutomatableParamValue (naId) : juce::var (-1));

        if (known)
            registry.addNonAutomatableParamListener (mirror.get(), naId, QfParamsManager::noInitialCallback);

        const auto slot = std::find (settingMemberOrder.begin(), settingMemberOrder.end(), naId) - settingMemberOrder.begin();
        settingMirrors[(size_t) slot] = std::move (mirror);
    }
}

void Varnel2HidBridge::buildMeters()
{
    for (const auto id : setterIds)
        setters.push_back ({ id, std::make_unique<ThreadBarierNonAutomatableParameter> (registry, id) });

    for (const auto id : peakIds)
        measures.push_back (std::make_unique<LvlMeasureParameter> (registry, id));
    for (const auto id : peakHoldIds)
        measures.push_back (std::make_unique<PeakHoldMeasureParameter> (registry, id));
    for (const auto id : kMeterIds)
        measures.push_back (std::make_unique<KMeterLevelParameter> (registry, id));
}

Varnel2HidBridge::~Varnel2HidBridge()
{
    flags.removeQueuedValueHooks (this);

    for (int id = 0; id < numAutomatable; ++id)
        registry.removeParamListener (automatableMirrors[(size_t) id].get(), id);

    for (auto& mirror : settingMirrors)
        registry.removeNonAutomatableParamListener (mirror.get(), mirror->paramId);

    registry.removeNonAutomatableParamListener (this, NA::limiterMeterHoldPeakReset);

    // Straight into the registry: the setters and publishers that would carry these die with the bridge, and
    // the meters must not freeze on the unit's last levels.
    writeRestValues();
}

void Varnel2HidBridge::writeRestValues()
{
    const auto rest = (double) LvlMeasureParameter::restLevel;

    for (auto& measure : measures)
        registry.setNonAutomatableParamValue (nullptr, measure->getParamId(), rest);
    for (const auto id : rmsIds)
        registry.setNonAutomatableParamValue (nullptr, id, rest);
    for (const auto id : { NA::gainReductionCh1, NA::gainReductionCh2, NA::clipperLevel })
        registry.setNonAutomatableParamValue (nullptr, id, 0.0);
}

void Varnel2HidBridge::setClock (const HidParameterMirror::Clock& clock)
{
    for (auto& mirror : automatableMirrors)
        mirror->setClock (clock);
    for (auto& mirror : settingMirrors)
        mirror->setClock (clock);
}

void Varnel2HidBridge::setWallClock (Varnel2Frame::WallClock clock)
{
    if (clock != nullptr)
        wallClock = std::move (clock);
}

void Varnel2HidBridge::cancelQueuedUnitValues()
{
    for (auto& mirror : automatableMirrors)
        mirror->cancelPendingUpdate();
    for (auto& mirror : settingMirrors)
        mirror->cancelPendingUpdate();
}

void Varnel2HidBridge::deliverQueuedUnitValues()
{
    for (auto& mirror : automatableMirrors)
        mirror->handleUpdateNowIfNeeded();
    for (auto& mirror : settingMirrors)
        mirror->handleUpdateNowIfNeeded();
}

HidNonAutomatableParameter* Varnel2HidBridge::findSettingMirror (int naId)
{
    for (auto& mirror : settingMirrors)
        if (mirror->paramId == naId)
            return mirror.get();
    return nullptr;
}

LvlMeasureParameter* Varnel2HidBridge::findMeasure (int naId)
{
    for (auto& measure : measures)
        if (measure->getParamId() == naId)
            return measure.get();
    return nullptr;
}

ThreadBarierNonAutomatableParameter* Varnel2HidBridge::findSetter (int naId)
{
    for (auto& entry : setters)
        if (entry.id == naId)
            return entry.setter.get();

    return nullptr;
}

void Varnel2HidBridge::publish (int naId, const juce::var& value)
{
    if (auto* setter = findSetter (naId))
        setter->setParamValue (value);
}

void Varnel2HidBridge::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id == NA::limiterMeterHoldPeakReset && (bool) value)
        peakHoldResetRequest.store (true);
}

void Varnel2HidBridge::hidConnectionCallback (bool connected)
{
    // The link thread calls this only while the instance holds the report layer: its setter is alive.
    instance.isConnectedSetter.setParamValue (connected);

    if (connected)
        return;

    // The instance may be going away: the re-arm reaches it only on the message thread and only while it lives.
    juce::MessageManager::callAsync ([weak = owner, handler = onLinkClosed]
                                     {
                                         if (auto* living = weak.get())
                                         {
                                             living->rearmConnectionCheck();
                                             if (handler != nullptr)
                                                 handler();
                                         }
                                     });
}

void Varnel2HidBridge::hidDeviceReceiveCallback (const char* frame, int, char* reply, int replyCapacity, int& replyLength)
{
    HidBridgeFlags::FrameScope scope (flags);

    if (! scope.mayProceed())
        return;

    std::copy_n (reinterpret_cast<const F::Byte*> (frame), F::bufferSize, frameBuffer.begin());

    if (! flags.firstFrameDone.exchange (true))
    {
        fullPush();
    }
    else
    {
        if (! peakHoldResetRequest.load())
            decodeMeters();

        const auto toSkip = framesToSkip--;
        if (toSkip > 0)
            return;
        framesToSkip = 0;

        decodeControls();
        const auto patched = patchPendingValues();
        const auto commanded = addCommands();

        if (! patched && ! commanded)
            return;
    }

    framesToSkip = framesSkippedAfterReply;
    F::writeDateStamp (frameBuffer.data(), wallClock());
    std::copy_n (frameBuffer.begin(), juce::jmin (replyCapacity, F::bufferSize), reinterpret_cast<F::Byte*> (reply));
    replyLength = F::frameSize;
}

void Varnel2HidBridge::fullPush()
{
    for (auto& mirror : automatableMirrors)
        mirror->forcedUpdate (frameBuffer.data());
    for (auto& mirror : settingMirrors)
        mirror->forcedUpdate (frameBuffer.data());
}

bool Varnel2HidBridge::patchPendingValues()
{
    auto any = false;

    for (auto& mirror : automatableMirrors)
        any = mirror->shouldUpdate (frameBuffer.data()) || any;
    for (auto& mirror : settingMirrors)
        any = mirror->shouldUpdate (frameBuffer.data()) || any;

    return any;
}

bool Varnel2HidBridge::addCommands()
{
    auto any = false;

    if (flags.resetKMeterClipsRequest.exchange (false))
    {
        frameBuffer[F::commandByte] |= F::resetKMeterClipsBit;
        any = true;
    }

    if (peakHoldResetRequest.exchange (false))
    {
        frameBuffer[F::commandByte] |= F::resetPeakHoldBit;
        for (auto& measure : measures)
            measure->resetDisplayedLevel();
        any = true;
    }

    return any;
}

void Varnel2HidBridge::decodeControls()
{
    const auto* frame = frameBuffer.data();

    for (const auto entry : controlDecodeOrder)
    {
        if (entry < 0)
            settingMirror (-entry).checkAndSendHidChanges (HidParamTools::readNonAutomatableHidUnitValue (frame, -entry));
        else
            automatableMirrors[(size_t) entry]->checkAndSendHidChanges (HidParamTools::readHidUnitValue (frame, entry));
    }

    publish (NA::outGainOffset, (double) F::tenthsToDb (F::readInt16 (frame, F::outGainOffsetOffset)));

    for (const auto naId : settingDecodeOrder)
        settingMirror (naId).checkAndSendHidChanges (HidParamTools::readNonAutomatableHidUnitValue (frame, naId));
}

void Varnel2HidBridge::decodeMeters()
{
    const auto* frame = frameBuffer.data();
    std::array<float, 4> peaks {}, rms {};

    for (size_t i = 0; i < 4; ++i)
    {
        peaks[i] = dbAt (frame, peakOffsets[i]);
        measures[i]->setParamValue ((double) peaks[i]);
    }

    for (size_t i = 0; i < 4; ++i)
    {
        rms[i] = dbAt (frame, rmsOffsets[i]);
        publish (rmsIds[i], (double) rms[i]);
    }

    for (size_t i = 0; i < 4; ++i)
        measures[4 + i]->setParamValue ((double) peaks[i]);

    publish (NA::gainReductionCh1, (double) F::tenthsToDb (F::readUInt16 (frame, F::gainReductionCh1Offset)));
    publish (NA::gainReductionCh2, (double) F::tenthsToDb (F::readUInt16 (frame, F::gainReductionCh2Offset)));

    auto clipper = (float) juce::jmax (frame[F::clipperCh1Offset], frame[F::clipperCh2Offset]) / 255.0f;
    if (clipperAtHalfScale (frame))
        clipper *= 2.0f;
    publish (NA::clipperLevel, (double) clipper);

    // Index 0, 1: input channels; 2, 3: output channels. A tie keeps channel 1, which is the same value.
    const auto inPeak = juce::jmax (peaks[0], peaks[1]), outPeak = juce::jmax (peaks[2], peaks[3]);
    const auto inRms = juce::jmax (rms[0], rms[1]), outRms = juce::jmax (rms[2], rms[3]);
    publish (NA::windowMeterWidgetRmsIn, (double) inRms);
    publish (NA::windowMeterWidgetRmsOut, (double) outRms);
    publish (NA::windowMeterWidgetCrestFactorIn, (double) crestFactor (inPeak, inRms));
    publish (NA::windowMeterWidgetCrestFactorOut, (double) crestFactor (outPeak, outRms));

    for (size_t i = 0; i < 4; ++i)
        measures[8 + i]->setParamValue ((double) dbAt (frame, kMeterOffsets[i]));

    publish (NA::windowKMeterOverCounterCh1, F::readUInt16 (frame, F::kMeterOverCounterCh1Offset));
    publish (NA::windowKMeterOverCounterCh2, F::readUInt16 (frame, F::kMeterOverCounterCh2Offset));
    publish (NA::windowRtaHwMeasure, juce::var (juce::MemoryBlock (frame + F::thirdOctaveOffset, F::numThirdOctaveBands)));
}
