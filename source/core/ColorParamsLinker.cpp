#include "ColorParamsLinker.h"
#include "ParameterTools.h"

using namespace ParamData;

const std::array<ColorParamsLinker::Partners, 9> ColorParamsLinker::partners { {
    { firstColorEnableCh1, firstColorEnableCh2 },
    { secondColorEnableCh1, secondColorEnableCh2 },
    { secondColorModeCh1, secondColorModeCh2 },
    { firstColorDriveCh1, firstColorDriveCh2 },
    { firstColorFreqCh1, firstColorFreqCh2 },
    { firstColorMixCh1, firstColorMixCh2 },
    { secondColorDriveCh1, secondColorDriveCh2 },
    { secondColorFreqCh1, secondColorFreqCh2 },
    { secondColorMixCh1, secondColorMixCh2 },
} };

ColorParamsLinker::ColorParamsLinker (QfParamsManager& registryIn)
    : DeferredParamLinker (registryIn)
{
    registry.addParamListener (this, msMatrixEngage, QfParamsManager::noInitialCallback);
    registry.addParamListener (this, colorLinkMS, QfParamsManager::noInitialCallback);

    // Only the state of the link: copying now would post this instance's defaults over a state that the host
    // is about to restore.
    linked = channelsShouldBeLinked();

    for (int id = firstColorEnableCh1; id <= secondColorMixCh2; ++id)
        registry.addParamListener (this, id, QfParamsManager::noInitialCallback);
}

ColorParamsLinker::~ColorParamsLinker()
{
    registry.removeParamListener (this, msMatrixEngage);
    registry.removeParamListener (this, colorLinkMS);

    for (int id = firstColorEnableCh1; id <= secondColorMixCh2; ++id)
        registry.removeParamListener (this, id);
}

int ColorParamsLinker::partnerOf (int id)
{
    for (const auto& p : partners)
    {
        if (p.channel1 == id)
            return p.channel2;

        if (p.channel2 == id)
            return p.channel1;
    }

    return -1;
}

bool ColorParamsLinker::channelsShouldBeLinked() const
{
    return ! (registry.getParamValue (msMatrixEngage) > 0.5f) || registry.getParamValue (colorLinkMS) >= 0.5f;
}

void ColorParamsLinker::setSuspended (bool shouldBeSuspended)
{
    suspended = shouldBeSuspended;

    if (! shouldBeSuspended)
        linked = channelsShouldBeLinked();
}

void ColorParamsLinker::paramValueChanged (AutomatableParamListener* source, int id, float value)
{
    if (suspended)
        return;

    if (id == msMatrixEngage || id == colorLinkMS)
    {
        const auto nowLinked = channelsShouldBeLinked();

        if (! linked.exchange (nowLinked) && nowLinked)
            copyValuesAfterLinked();

        return;
    }

    const auto partner = partnerOf (id);

    if (partner >= 0 && linked && source != this && ! isHostSource (source) && ! isHardwareSource (source))
        postValue (partner, (double) value);
}

void ColorParamsLinker::paramGestureChanged (AutomatableParamListener* source, int id, bool starting)
{
    const auto partner = partnerOf (id);

    // While suspended both channels are being written anyway: forwarding would only give the host empty gestures.
    if (partner >= 0)
        forwardGesture (id, partner, starting, linked && ! suspended && source != this && ! isHardwareSource (source));
}

void ColorParamsLinker::copyValuesAfterLinked()
{
    const bool fromChannel2 = (int) registry.getNonAutomatableParamValue (selectedColor) == 1;

    for (const auto& p : partners)
    {
        const auto source = fromChannel2 ? p.channel2 : p.channel1;
        const auto target = fromChannel2 ? p.channel1 : p.channel2;
        postGesture (target, true);
        postValue (target, (double) registry.getParamValue (source));
        postGesture (target, false);
    }
}

std::optional<float> ColorParamsLinker::resolveValue (int targetId, double)
{
    const auto source = partnerOf (targetId);

    if (source < 0 || ! linked)
        return std::nullopt;

    return registry.getParamValue (source);
}
