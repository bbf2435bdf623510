#pragma once

// The kit's editor base with a small list of editor-only values (layout scale and the like).
class QfPluginEditor : public juce::AudioProcessorEditor
{
public:
    class EditorParamListener
    {
    public:
        virtual ~EditorParamListener() = default;
        virtual void editorParamValueChanged (int id, juce::var value) = 0;
    };

    struct EditorParamData
    {
        juce::var value;
        std::vector<EditorParamListener*> listeners;
    };

    explicit QfPluginEditor (juce::AudioProcessor& processor);
    ~QfPluginEditor() override;

    void addEditorParam (const juce::var& initialValue);
    void addEditorParamListener (EditorParamListener* listener, int id);
    void removeEditorParamListener (EditorParamListener* listener, int id);
    virtual void setEditorParamValue (EditorParamListener* source, int id, juce::var value);

    juce::var getEditorParamValue (int id) const;
    int getNumEditorParams() const { return (int) editorParams.size(); }

    // Which editor param holds the user-interface scale: -1 until the editor has added its params. Kit widgets
    // that know no product editor find the scale through it.
    int scaleParamIndex = -1;

protected:
    std::vector<std::unique_ptr<EditorParamData>> editorParams;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfPluginEditor)
};
