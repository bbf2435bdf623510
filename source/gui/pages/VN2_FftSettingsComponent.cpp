#include "VN2_FftSettingsComponent.h"

VN2_FftSettingsComponent::VN2_FftSettingsComponent (QfParamsManager& registryToRead) : registry (registryToRead)
{
    for (auto* button : { &firstSwitch, &secondSwitch })
        addAndMakeVisible (*button);
}

float VN2_FftSettingsComponent::getScale() const
{
    return (float) (double) registry.getNonAutomatableParamValue (ParamData::editorSize);
}

void VN2_FftSettingsComponent::resized()
{
    const auto s = getScale();
    const auto scaled = [s] (float x, float y, float w, float h)
    { return juce::Rectangle<float> (x, y, w, h).transformedBy (juce::AffineTransform::scale (s)).toNearestInt(); };

    firstSwitch.setBounds (scaled (20.0f, 20.0f, 60.0f, 20.0f));
    secondSwitch.setBounds (scaled (20.0f, 50.0f, 60.0f, 20.0f));
}
