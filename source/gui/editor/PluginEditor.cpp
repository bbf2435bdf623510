#include "PluginEditor.h"
#include <core/CommandIds.h>

Varnel2AudioProcessorEditor::Varnel2AudioProcessorEditor (Varnel2PluginInstance& owner, Varnel2ParamsManager& params)
    : QfPluginEditor (owner),
      menuBar (owner, params),
      instance (owner),
      registry (params)
{
    setLookAndFeel (&lookAndFeel);

    // Before the first layout, which writes them.
    addEditorParam (false);
    addEditorParam (1.0);
    addEditorParam (10.0);
    addEditorParam (1.0);
    addEditorParam (1);
    scaleParamIndex = uiScaleParam;

    addAndMakeVisible (menuBar);
    menuBar.setAlwaysOnTop (true);

    signature.setText (signatureFor (JucePlugin_VersionString), juce::dontSendNotification);
    signature.setJustificationType (juce::Justification::centred);
    signature.setColour (juce::Label::textColourId, juce::Colour (0xffe0e0e0));
    signature.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (signature);

    // The limits and the proportions of the bare design: the host's resizing and the corner's obey them.
    setResizeLimits (492, 272, 1970, 1090);
    getConstrainer()->setFixedAspectRatio ((double) ((float) designWidth / (float) designHeight));

    resizeCorner = std::make_unique<VN2_ResizableCorner> (this, getConstrainer(), registry);
    addAndMakeVisible (*resizeCorner);
    resizeCorner->setAlwaysOnTop (true);
    resizeCorner->addMouseListener (this, false);

    // Joined while the editor is being built, so a command sent right after its creation finds it.
    instance.addCommandListener (this);

    setSize (designWidth, designHeight);
}

Varnel2AudioProcessorEditor::~Varnel2AudioProcessorEditor()
{
    setLookAndFeel (nullptr);

    // Only the visible analysers work: with the editor gone none of its views is visible.
    instance.colourFftProcessor.setActive (false);
    instance.sideChainFftProcessor.setActive (false);

    if (auto* view = instance.oscProcessor.view)
        view->setVisualOn (false);

    instance.removeCommandListener (this);
    resizeCorner->removeMouseListener (this);
}

void Varnel2AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff36383d));
}

void Varnel2AudioProcessorEditor::resized()
{
    const auto scale = (float) getWidth() / (float) designWidth;

    // Written before any child is laid out, so each child's layout reads the values of the new size.
    setEditorParamValue (nullptr, uiScaleParam, (double) scale);
    setEditorParamValue (nullptr, cornerRadiusParam, 10.0 * (double) scale);
    setEditorParamValue (nullptr, outlineThicknessParam, (double) scale);
    registry.setNonAutomatableParamValue (nullptr, ParamData::editorSize, (double) scale);

    const auto scaled = [scale] (int x, int y, int w, int h)
    {
        return juce::Rectangle<int> (juce::roundToInt ((float) x * scale), juce::roundToInt ((float) y * scale),
                                     juce::roundToInt ((float) w * scale), juce::roundToInt ((float) h * scale));
    };

    menuBar.setBounds (0, 0, getWidth(), juce::roundToInt (25.0f * scale));
    signature.setBounds (scaled (20, 469, 180, 58));

    if (resizeCorner != nullptr)
    {
        const auto n = juce::roundToInt (20.0f * scale);
        resizeCorner->setBounds (getWidth() - n, getHeight() - n, n, n);
    }
}

bool Varnel2AudioProcessorEditor::commandListenerCallback (QfCommand* command)
{
    if (command == nullptr || command->id != Ids::qfVarnel2::setVersionToInitial)
        return false;

    signature.setText (signatureFor ("1.0.0"), juce::dontSendNotification);
    return true;
}
