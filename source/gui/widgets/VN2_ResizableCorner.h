#pragma once

#include <qf_gui/include_qf_gui.h>

// The drag handle at the editor's bottom-right corner. It resizes the editor through the editor's constrainer,
// holds editor param 0 (resizing) true for the length of a press, and a press closes the analyser settings
// window (NA 107).
class VN2_ResizableCorner : public juce::ResizableCornerComponent
{
public:
    VN2_ResizableCorner (juce::Component* componentToResize, juce::ComponentBoundsConstrainer* constrainer,
                         QfParamsManager& registry);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void setResizingFlag (bool resizing);

    QfParamsManager& registry;
    juce::ComponentBoundsConstrainer* const constrainer;
    juce::Path triangle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ResizableCorner)
};
