#pragma once

#include <qf_gui/include_qf_gui.h>

#include "VN2_Pictograms.h"

// The flat head-up-display toggle of the control pages: a box with chamfered corners outlined in the accent
// colour, with an optional pictogram and a label (its component name), glowing when on. Its look is rendered
// into two images at twice its size once its size settles; a paint draws one of them. While a resize goes on it
// shows a stretched snapshot and renders once, 100 ms after the last change.
class VN2_Button_hud : public QfNeuMorphComponent<Qf_ComponentWithHint<juce::Button>, NeuMorphVariant::outer>,
                       public juce::Timer
{
public:
    enum ShapeVariant : int
    {
        chamferTopLeftBottomRight = 0,
        chamferBottomRight = 1,
        chamferTopLeft = 2
    };

    VN2_Button_hud (VN2_Pictograms::PictName pictogramName, ShapeVariant variant);
    ~VN2_Button_hud() override;

    void enablementChanged() override;
    void parentHierarchyChanged() override;
    void resized() override;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    juce::Path getComponentShape() const override;
    void timerCallback() override;

    // Reads the scale and the outline thickness from where this button lives.
    virtual void updateScale();

    // Renders both images from the present size, name and pictogram.
    void prepareHudImage();

    const ShapeVariant shapeVariant;
    juce::Image resizeSnapshot;
    juce::Image offImage;
    juce::Image onImage;
    const VN2_Pictograms::PictName pictName;
    std::unique_ptr<juce::Path> pictogram;
    juce::AffineTransform pictogramTransform;
    juce::Rectangle<int> textArea;
    float scale = 1.0f;
    float outlineThickness = 1.0f;

    // Set before a resize that must show a new caption at once: that resize renders now, without the snapshot
    // and the 100 ms wait, and clears the flag.
    bool redrawNow = false;

    // How many renders and resize snapshots were made: a resize burst must cost one of each.
    int renderCount = 0;
    int snapshotCount = 0;

private:
    void applyEnablementAlpha();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_Button_hud)
};
