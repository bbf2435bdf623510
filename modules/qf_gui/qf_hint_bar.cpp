qf_hint_bar::qf_hint_bar (QfParamsManager& registry, int watchedParamId) : params (registry), paramId (watchedParamId)
{
    setInterceptsMouseClicks (false, false);

    params.addNonAutomatableParamListener (this, paramId, QfParamsManager::initialCallback);

    textArea.editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
    textArea.renderText();
    textArea.editor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    textArea.renderText();
    addAndMakeVisible (textArea);
}

qf_hint_bar::~qf_hint_bar()
{
    params.removeNonAutomatableParamListener (this, paramId);
}

void qf_hint_bar::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

float qf_hint_bar::findFontHeight() const
{
    auto height = baseFontHeight;

    if (auto* editor = findParentComponentOfClass<QfPluginEditor>())
        if (editor->scaleParamIndex >= 0)
            height *= (float) (double) editor->getEditorParamValue (editor->scaleParamIndex);

    if (! std::isfinite (height))
        height = baseFontHeight;

    return juce::jlimit (0.1f, 10000.0f, height);
}

void qf_hint_bar::resized()
{
    textArea.setBounds (getLocalBounds());
    textArea.baseFont = juce::Font (findFontHeight());
    textArea.defineTokens();
    textArea.renderText();
    hintBarResized();
}

void qf_hint_bar::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id != paramId)
        return;

    textArea.editor.setText (value.toString(), false);
    textArea.renderText();
    repaint();
}
