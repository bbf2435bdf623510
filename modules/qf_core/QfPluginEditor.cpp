QfPluginEditor::QfPluginEditor (juce::AudioProcessor& processor)
    : juce::AudioProcessorEditor (processor)
{
    // A host with the editor open uses the plug-in, active or not: what the user does reaches it.
    if (auto* instance = dynamic_cast<QfPluginInstance*> (&processor))
        instance->hostLink.editorOpened();
}

QfPluginEditor::~QfPluginEditor()
{
    // The derived editor's parts are gone: closing the link settles nothing into them.
    if (auto* instance = dynamic_cast<QfPluginInstance*> (&processor))
        instance->hostLink.editorClosed();
}

void QfPluginEditor::addEditorParam (const juce::var& initialValue)
{
    auto data = std::make_unique<EditorParamData>();
    data->value = initialValue;
    editorParams.push_back (std::move (data));
}

void QfPluginEditor::addEditorParamListener (EditorParamListener* listener, int id)
{
    if (listener == nullptr || ! juce::isPositiveAndBelow (id, getNumEditorParams()))
        return;

    qf_listener_list::appendOnce (editorParams[(size_t) id]->listeners, listener);
}

void QfPluginEditor::removeEditorParamListener (EditorParamListener* listener, int id)
{
    if (! juce::isPositiveAndBelow (id, getNumEditorParams()))
        return;

    qf_listener_list::removeAll (editorParams[(size_t) id]->listeners, listener);
}

void QfPluginEditor::setEditorParamValue (EditorParamListener* source, int id, juce::var value)
{
    if (! juce::isPositiveAndBelow (id, getNumEditorParams()))
        return;

    auto& data = *editorParams[(size_t) id];
    data.value = std::move (value);

    for (size_t i = 0; i < data.listeners.size(); ++i)
        if (data.listeners[i] != source)
            data.listeners[i]->editorParamValueChanged (id, data.value);
}

juce::var QfPluginEditor::getEditorParamValue (int id) const
{
    return juce::isPositiveAndBelow (id, getNumEditorParams()) ? editorParams[(size_t) id]->value : juce::var();
}
