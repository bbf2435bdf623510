#include "VN2_Signature.h"

#include <core/PluginVersion.h>
#include <gui/look/Palettes.h>
#include <gui/widgets/EditorLayout.h>

VN2_Signature::VN2_Signature()
{
    caption.setText (captionFor (pluginVersion), juce::dontSendNotification);
    caption.setColour (juce::Label::textColourId, VN2_Colours::LogoColor);
    caption.setJustificationType (juce::Justification::centred);
    caption.setEditable (false, false, false);
    caption.setWantsKeyboardFocus (false);

    addAndMakeVisible (logo);
    addAndMakeVisible (caption);
    setInterceptsMouseClicks (false, false);
}

void VN2_Signature::resized()
{
    scale = EditorLayout::of (*this).uiScale;
    const auto W = getWidth();

    const auto fitted = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                            .appliedTo (QfLogoComponent::logoBounds(), juce::Rectangle<float> (0.0f, 0.0f, (float) W, 10.0f * (float) W));
    const auto logoHeight = (int) std::ceil (fitted.getHeight());

    logo.setBounds (0, 0, W, logoHeight);
    caption.setBounds (0, logo.getBottom() + juce::roundToInt (3.0f * scale), W, juce::roundToInt (17.0f * scale));
    caption.setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, 12.0f * scale), juce::Font::bold));
}
