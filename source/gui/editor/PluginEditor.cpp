#include "PluginEditor.h"
#include <core/CommandIds.h>

Varnel2AudioProcessorEditor::Varnel2AudioProcessorEditor (Varnel2PluginInstance& owner, Varnel2ParamsManager& params)
    : QfPluginEditor (owner),
      menuBar (owner, params),
      instance (owner)
{
    addAndMakeVisible (menuBar);
    menuBar.setAlwaysOnTop (true);

    signature.setText (signatureFor (JucePlugin_VersionString), juce::dontSendNotification);
    signature.setJustificationType (juce::Justification::centred);
    signature.setColour (juce::Label::textColourId, juce::Colour (0xffe0e0e0));
    signature.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (signature);

    // Joined while the editor is being built, so a command sent right after its creation finds it.
    instance.addCommandListener (this);

    setSize (designWidth, designHeight);
}

Varnel2AudioProcessorEditor::~Varnel2AudioProcessorEditor()
{
    // Only the visible analysers work: with the editor gone none of its views is visible.
    instance.colourFftProcessor.setActive (false);
    instance.sideChainFftProcessor.setActive (false);

    if (auto* view = instance.oscProcessor.view)
        view->setVisualOn (false);

    instance.removeCommandListener (this);
}

void Varnel2AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff36383d));
}

void Varnel2AudioProcessorEditor::resized()
{
    const auto scale = (float) getWidth() / (float) designWidth;
    const auto scaled = [scale] (int x, int y, int w, int h)
    {
        return juce::Rectangle<int> (juce::roundToInt ((float) x * scale), juce::roundToInt ((float) y * scale),
                                     juce::roundToInt ((float) w * scale), juce::roundToInt ((float) h * scale));
    };

    menuBar.setBounds (0, 0, getWidth(), juce::roundToInt (25.0f * scale));
    signature.setBounds (scaled (20, 469, 180, 58));
}

bool Varnel2AudioProcessorEditor::commandListenerCallback (QfCommand* command)
{
    if (command == nullptr || command->id != Ids::qfVarnel2::setVersionToInitial)
        return false;

    signature.setText (signatureFor ("1.0.0"), juce::dontSendNotification);
    return true;
}
