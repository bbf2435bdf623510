/*
 * Shared body of the reference-level pages: the base meter with the two given faces, plus a slider
 * and a caption for a level kept in one non-automatable parameter. The slider only writes the
 * parameter. The page learns the value back through its listener, which sets the slider's text and
 * gives each face an offset of minus the level. Other ids pass on to the base meter. Both controls
 * are visible only with the remote controls.
 */
#include "VN2d_RefLevelMeter.h"

#include <gui/look/Palettes.h>

VN2d_RefLevelMeter::VN2d_RefLevelMeter (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry, int refId,
                                        std::unique_ptr<VN2_AnalogMeterInterface> left,
                                        std::unique_ptr<VN2_AnalogMeterInterface> right)
    : QF_VuMeter (instance, registry), refParamId (refId)
{
    setFaces (std::move (left), std::move (right));

    // The range runs from minRefDb to maxRefDb; values written and read back are rounded to whole
    // dB, so a slider at 7.4 stores 7.
    refLevelSlider.setQfNormalisableRange ({ (double) minRefDb, (double) maxRefDb, 1.0, 1.0 }, 0.0);
    // No source: the page takes its own change like anybody else's.
    refLevelSlider.onValueChange = [this]
    { params.setNonAutomatableParamValue (nullptr, refParamId, juce::roundToInt (refLevelSlider.getValue())); };
    addAndMakeVisible (refLevelSlider);

    refLevelLabel.setEditable (false, false);
    refLevelLabel.setColour (juce::Label::textColourId, VN2d::Colours::white);
    for (auto id : { juce::Label::backgroundColourId, juce::Label::outlineColourId, juce::Label::backgroundWhenEditingColourId,
                     juce::Label::textWhenEditingColourId, juce::Label::outlineWhenEditingColourId })
        refLevelLabel.setColour (id, juce::Colours::transparentBlack);
    refLevelLabel.setJustificationType (juce::Justification::centred);
    refLevelLabel.setText ("REF LEVEL", juce::dontSendNotification);
    addAndMakeVisible (refLevelLabel);

    registerListeners ({ refParamId });
}

VN2d_RefLevelMeter::~VN2d_RefLevelMeter()
{
    params.removeNonAutomatableParamListener (this, refParamId);
}

void VN2d_RefLevelMeter::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id != refParamId)
        return QF_VuMeter::nonAutomatableParamValueChanged (id, value);

    const auto v = juce::roundToInt ((double) value);
    // The slider is set without notification, so its onValueChange does not write the value back
    // to the parameter.
    refLevelSlider.setValueAndText ((double) v, juce::dontSendNotification);
    // Example: a reference of +8 dB gives every face refOffsetDb = -8.
    for (auto& face : faces)
        face->refOffsetDb = (float) -v;
}

void VN2d_RefLevelMeter::showRemoteControls (bool show)
{
    QF_VuMeter::showRemoteControls (show);
    refLevelSlider.setVisible (show);
    refLevelLabel.setVisible (show);
}

void VN2d_RefLevelMeter::resized()
{
    QF_VuMeter::resized();

    const auto W = getWidth();
    const auto sliderX = W - r (90.0f) - r (17.0f);
    refLevelSlider.setBounds (sliderX, r (17.0f), r (90.0f), r (60.0f));
    // The caption is placed 100 design units left of the slider and is r (90) wide, so it ends
    // about 10 units before the slider.
    refLevelLabel.setBounds (juce::roundToInt ((float) sliderX - 100.0f * scale), r (17.0f), r (90.0f), r (60.0f));
    // jlimit keeps the font height positive when the scale is zero or tiny.
    refLevelLabel.setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, 18.0f * scale)));
}
