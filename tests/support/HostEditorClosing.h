#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// How a host closes the editor: the processor hears of it first, then the editor is deleted.
inline void closeEditor (juce::AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    if (editor == nullptr)
        return;

    processor.editorBeingDeleted (editor.get());
    editor.reset();
}
