#include "VN2_ResizableCorner.h"

#include "EditorLayout.h"
#include <core/ParameterTools.h>
#include <gui/editor/PluginEditor.h>

VN2_ResizableCorner::VN2_ResizableCorner (juce::Component* componentToResize,
                                          juce::ComponentBoundsConstrainer* constrainerToUse, QfParamsManager& registryToWrite)
    : juce::ResizableCornerComponent (componentToResize, constrainerToUse),
      registry (registryToWrite),
      constrainer (constrainerToUse)
{
}

void VN2_ResizableCorner::setResizingFlag (bool resizing)
{
    if (auto* editor = EditorLayout::findEditor (*this))
        editor->setEditorParamValue (nullptr, Varnel2AudioProcessorEditor::resizingParam, resizing);
}

void VN2_ResizableCorner::mouseDown (const juce::MouseEvent& event)
{
    registry.setNonAutomatableParamValue (nullptr, ParamData::fftSettingsWindowOpen, false);
    juce::ResizableCornerComponent::mouseDown (event);
    setResizingFlag (true);
}

void VN2_ResizableCorner::mouseDrag (const juce::MouseEvent& event)
{
    juce::ResizableCornerComponent::mouseDrag (event);
}

void VN2_ResizableCorner::mouseUp (const juce::MouseEvent&)
{
    if (constrainer != nullptr)
        constrainer->resizeEnd();

    setResizingFlag (false);
}

void VN2_ResizableCorner::resized()
{
    triangle.clear();
    triangle.addTriangle (0.0f, (float) getHeight(), (float) getWidth(), (float) getHeight(), (float) getWidth(), 0.0f);
}

void VN2_ResizableCorner::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::red);
    g.fillPath (triangle);
}
