#pragma once

#include <qf_core/include_qf_core.h>

// The vocabulary of every control and setting: ids, names, ranges, defaults and initial values.
namespace ParamData
{
constexpr int numAutomatableParams = 40;
constexpr int numNonAutomatableParams = 109;
constexpr int numSnapshots = 32;
constexpr int numThirdOctaveBands = 31;
constexpr int snapshotLabelsStart = 109;
constexpr int thirdOctaveLabelsStart = 141;

extern const char* const paramName[numAutomatableParams];
extern const char* const naParamName[172];

enum class ParamKind
{
    boolean,
    choice,
    continuous
};

// How a state restore treats a non-automatable parameter.
enum class RestoreClass
{
    restored,
    hostOnly,
    reset,
    kept,
    last
};

struct AutomatableRow
{
    ParamKind kind;
    double start, end, step;
    double defaultValue; // plain value; choice index for choice and bool
};

// The typed initial value of a non-automatable parameter, kept as plain data so the table stays constant.
struct NaInit
{
    enum class Type
    {
        boolean,
        integer,
        number,
        text
    };

    Type type;
    double value;
    const char* str;

    static constexpr NaInit boolean (bool b) { return { Type::boolean, b ? 1.0 : 0.0, nullptr }; }
    static constexpr NaInit integer (int i) { return { Type::integer, (double) i, nullptr }; }
    static constexpr NaInit number (double d) { return { Type::number, d, nullptr }; }
    static constexpr NaInit text (const char* s) { return { Type::text, 0.0, s }; }

    juce::var toVar() const;
};

struct NonAutomatableRow
{
    NaInit initial;
    RestoreClass restore;
    bool inSettingsFile;
    bool mirroredOnUnit;
};

extern const AutomatableRow automatableRows[numAutomatableParams];
extern const NonAutomatableRow nonAutomatableRows[numNonAutomatableParams];

enum NotAutomatableParamEnum
{
    isConnected = 0,
    connectedDevSn = 1,
    shouldBeConnected = 2,
    snapshotVisible = 3,
    canUndo = 4,
    canRedo = 5,
    canPaste = 6,
    selectedPreset = 7,
    linkInOutParam = 8,
    outGainOffset = 9,
    releaseSource = 10,
    hiResolutionMeters = 11,
    selectedColor = 12,
    colorFocus = 13,
    inputPeakLevelCh1 = 14,
    inputPeakLevelCh2 = 15,
    inputPeakHoldCh1 = 16,
    inputPeakHoldCh2 = 17,
    inputRmsLevelCh1 = 18,
    inputRmsLevelCh2 = 19,
    outputPeakLevelCh1 = 20,
    outputPeakLevelCh2 = 21,
    outputPeakHoldCh1 = 22,
    outputPeakHoldCh2 = 23,
    outputRmsLevelCh1 = 24,
    outputRmsLevelCh2 = 25,
    gainReductionCh1 = 26,
    gainReductionCh2 = 27,
    clipperLevel = 28,
    limiterMeterHoldPeakReset = 29,
    contentView = 30,
    editorSize = 31,
    auditionId = 32,
    scPanelActive = 33,
    verticalMeterType = 34,
    showThreshold = 35,
    showPeaks = 36,
    peakFallRate = 37,
    peakFallTime = 38,
    rms3dbCorrection = 39,
    analyserResolution = 40,
    analyserSpeed = 41,
    analyserSlope = 42,
    analyserZoom = 43,
    analyserFreeze = 44,
    analyserOnOff = 45,
    analyserChannel = 46,
    releaseMsBpmTempSaver = 47,
    recallLevelsFromPreset = 48,
    hintsVisible = 49,
    hintDescription = 50,
    automatableParamId = 51,
    nonAutomatableParamId = 52,
    isMouseOverEditor = 53,
    windowMeterType = 54,
    windowMeterSourceVu = 55,
    windowMeterSourceHd = 56,
    windowMeterOpened = 57,
    windowMeterSizeScale = 58,
    windowMeterScreenPositionX = 59,
    windowMeterScreenPositionY = 60,
    windowMeterShowRemote = 61,
    vu1WindowMeterReferenceLevel = 62,
    vu2WindowMeterReferenceLevel = 63,
    ppmWindowMeterReferenceLevel = 64,
    dbfsWindowMeterShowHoldPeakNeedle = 65,
    dbfsWindowMeterShowRmsNeedle = 66,
    dbfsWindowMeterShowTextValues = 67,
    windowMeterLufsPlay = 68,
    windowMeterLufsAutoPlay = 69,
    windowMeterLufsPropertyButton = 70,
    windowMeterLufsTarget = 71,
    windowMeterLufsShortMin = 72,
    windowMeterLufsShortMax = 73,
    windowMeterLufsDbtpLimit = 74,
    windowMeterLufsUnit = 75,
    windowMeterLufsEbuScale = 76,
    windowMeterLufsShowRelativeValuesLu = 77,
    windowMeterLufsIntegrationTime = 78,
    windowMeterLufsHoldAllWarnings = 79,
    windowKMeterScale = 80,
    windowKMeterPeakCh1 = 81,
    windowKMeterPeakCh2 = 82,
    windowKMeterAvgCh1 = 83,
    windowKMeterAvgCh2 = 84,
    windowKMeterOverCounterCh1 = 85,
    windowKMeterOverCounterCh2 = 86,
    windowKMeterShowPeaks = 87,
    windowKMeterPeakHoldTime = 88,
    windowKMeterAvgType = 89,
    windowKMeterShowOverCounter = 90,
    windowKMeterShow20DbfsMark = 91,
    windowKMeterUseStandardColours = 92,
    windowKMeterAlwaysShowWidget = 93,
    windowRtaReturnRate = 94,
    windowRtaUseStandardColours = 95,
    windowRtaShowPeaks = 96,
    windowRtaPeakHoldTime = 97,
    windowRtaAlwaysShowWidget = 98,
    windowRtaHwMeasure = 99,
    windowVscopeAlwaysShowWidget = 100,
    windowMeterWidgetMode = 101,
    windowMeterWidgetRmsIn = 102,
    windowMeterWidgetRmsOut = 103,
    windowMeterWidgetCrestFactorIn = 104,
    windowMeterWidgetCrestFactorOut = 105,
    audioProcessorSampleRate = 106,
    fftSettingsWindowOpen = 107,
    processorReadyToPlay = 108,
};

enum AutomatableParamEnum
{
    snapshot = 0,
    engage,
    msMatrixEngage,
    colorEngage,
    clipperEngage,
    inputGain,
    outputGain,
    attack,
    width,
    release,
    iRelease,
    grRangeEnable,
    grRange,
    hpfEnable,
    hpfFreq,
    mfEnable,
    mfFreq,
    clipper,
    clipperTrim,
    softClipEnable,
    hardClipEnable,
    firstColorEnableCh1,
    secondColorEnableCh1,
    firstColorEnableCh2,
    secondColorEnableCh2,
    secondColorModeCh1,
    secondColorModeCh2,
    firstColorDriveCh1,
    firstColorFreqCh1,
    firstColorMixCh1,
    secondColorDriveCh1,
    secondColorFreqCh1,
    secondColorMixCh1,
    firstColorDriveCh2,
    firstColorFreqCh2,
    firstColorMixCh2,
    secondColorDriveCh2,
    secondColorFreqCh2,
    secondColorMixCh2,
    colorLinkMS
};

enum WindowMeterSource
{
    hardwareInput = 0,
    hardwareOutput = 1,
    software = 2
};

enum K_MeterScale
{
    k12 = 0,
    k14 = 1,
    k20 = 2
};

enum WindowMeterWidgetMode
{
    rmsLevel = 0,
    crestFactor = 1,
    ioGain = 2
};

// A plain value from outside (host state, preset, legacy file): a non-finite value gives the fallback, then
// the value is clamped to the range; discrete parameters are rounded to an index, and with snapToStep every
// value is rounded to its step. Ids outside the table give the fallback.
double sanitisePlainValue (int id, double value, double fallback, bool snapToStep);

// The settings file key of a parameter: its name with every space replaced by an underscore.
juce::String settingsKeyForName (const juce::String& name);
} // namespace ParamData
