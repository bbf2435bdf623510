#include "VN2_AnalogMeterInterface.h"

#include <gui/meterswindow/VN2_MetersWindowComponent.h>

VN2_AnalogMeterInterface::VN2_AnalogMeterInterface (juce::Font font, float minDbIn, float maxDbIn, float startAngleIn,
                                                    float endAngleIn)
    : minDb (minDbIn),
      maxDb (maxDbIn),
      dbRange (maxDbIn - minDbIn),
      startAngle (startAngleIn),
      endAngle (endAngleIn),
      angleRange (endAngleIn - startAngleIn),
      faceFont (std::move (font)),
      needleAngle (startAngleIn)
{
    setOpaque (false);
}

VN2_AnalogMeterInterface::~VN2_AnalogMeterInterface() = default;

void VN2_AnalogMeterInterface::triggerReset()
{
    levelDb = noValueDb;
}

void VN2_AnalogMeterInterface::useFaceSnapshot (bool on)
{
    if (on)
        faceSnapshot = faceImage.isValid() ? faceImage.createCopy() : juce::Image();

    useSnapshot = on;
}

float VN2_AnalogMeterInterface::amplitudeToDb (float amplitude) noexcept
{
    // A NaN sample must not slip through the clamp.
    if (! (amplitude >= 1.0e-9f))
        amplitude = 1.0e-9f;

    return 20.0f * std::log10 (juce::jmin (amplitude, 1.0e9f));
}

float VN2_AnalogMeterInterface::peakOfNewest (const juce::AudioBuffer<float>& window, int channel, int numSamples) noexcept
{
    if (channel < 0 || channel >= window.getNumChannels() || window.hasBeenCleared() || numSamples <= 0)
        return 0.0f;

    const auto total = window.getNumSamples();
    const auto count = juce::jmin (numSamples, total);
    const auto* samples = window.getReadPointer (channel, total - count);
    float peak = 0.0f;

    for (int i = 0; i < count; ++i)
        peak = juce::jmax (peak, std::abs (samples[i]));

    return peak;
}

void VN2_AnalogMeterInterface::fallStep (float& shown, float& target, float& divisor, float floorDb) noexcept
{
    shown = target;

    if (target > floorDb)
    {
        if (target - floorDb > 0.001f)
            target -= (target - floorDb) / divisor;
        else
            target = floorDb;
    }

    if (divisor >= 11.0f)
        divisor /= 1.1f;
}

float VN2_AnalogMeterInterface::findWindowScale() const
{
    if (auto* window = findParentComponentOfClass<VN2_MetersWindowComponent>())
    {
        const auto value = (double) window->getRegistry().getNonAutomatableParamValue (ParamData::windowMeterSizeScale);
        // A broken setting must not collapse or blow up the face.
        if (std::isfinite (value) && value > 0.0)
            return (float) value;
    }

    return 1.0f;
}

const juce::Image& VN2_AnalogMeterInterface::HalfSizeCache::of (const juce::Image& image)
{
    if (source.getPixelData() != image.getPixelData())
    {
        source = image;
        half = image.rescaled (juce::jmax (1, image.getWidth() / 2), juce::jmax (1, image.getHeight() / 2),
                               juce::Graphics::highResamplingQuality);
    }
    return half;
}

void VN2_AnalogMeterInterface::paintFaceImage (juce::Graphics& g, const juce::Image& image, const juce::Image& snapshot,
                                               HalfSizeCache& cache) const
{
    if (useSnapshot)
    {
        if (snapshot.isValid())
            g.drawImageTransformed (snapshot, juce::AffineTransform::scale ((float) getWidth() / (float) snapshot.getWidth()));
        return;
    }

    if (! image.isValid())
        return;

    if (std::abs (g.getInternalContext().getPhysicalPixelScaleFactor() - 1.0f) < 1.0e-4f)
        g.drawImageAt (cache.of (image), 0, 0);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale (0.5f));
}

float VN2_AnalogMeterInterface::linearAngle (float db) const noexcept
{
    return startAngle + (juce::jlimit (minDb, maxDb, db) - minDb) * angleRange / dbRange;
}
