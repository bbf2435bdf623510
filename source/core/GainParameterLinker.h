#pragma once

#include "DeferredParamLinker.h"

// While NA 8 "LINK IN -> OUT PARAM" is on, a change of INPUT GAIN made in the plug-in moves OUTPUT GAIN by the
// opposite amount. Changes from the host or from the unit are not followed: they already carry both values.
//
// The message carries the change of INPUT GAIN, and OUTPUT GAIN is moved from its value at delivery, so
// several changes before one delivery all count and a write to OUTPUT GAIN in between is kept.
class GainParameterLinker : public DeferredParamLinker,
                            public QfParamsManager::NonAutomatableParamListener
{
public:
    explicit GainParameterLinker (QfParamsManager& registry);
    ~GainParameterLinker() override;

    using DeferredParamLinker::paramGestureChanged;
    using DeferredParamLinker::paramValueChanged;
    void paramValueChanged (AutomatableParamListener* source, int id, float value) override;
    void paramGestureChanged (AutomatableParamListener* source, int id, bool starting) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // OUTPUT GAIN moved against a change of INPUT GAIN, on OUTPUT GAIN's 0.1 dB grid within -10..12 dB.
    static float followingOutputGain (float outputGain, double inputGainChange);

    std::atomic<bool> linked { false };
    float lastInputGain = 0.0f;

protected:
    std::optional<float> resolveValue (int targetId, double carried) override;
};
