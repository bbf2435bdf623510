#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The clipper page's trim picture: a thin dark sine and, while the clipper is engaged, the sine driven by the
// trim drawn lit over it. Its owner writes the fields and asks for a rebuild (active only needs a repaint);
// several writes in one turn of the message loop cost one rebuild.
class ClipTrimAnimPict : public juce::Component, public juce::AsyncUpdater
{
public:
    ClipTrimAnimPict();
    ~ClipTrimAnimPict() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleAsyncUpdate() override;

    juce::Rectangle<float> drawingArea;
    // In unit coordinates (x over one period, y the signal).
    std::vector<juce::Path> curves;
    float scale = 1.0f;
    float trimProportion = 0.0f;
    bool active = false;

    int rebuildCount = 0;

protected:
    // The axis along the middle; curves are then drawn through the returned mapping from unit coordinates,
    // a full-scale value reaching heightFraction of the drawing area's height above the middle.
    juce::AffineTransform paintAxis (juce::Graphics& g, float heightFraction) const;
    void strokeCurve (juce::Graphics& g, const juce::Path& curve, const juce::AffineTransform& toPixels,
                      juce::Colour colour, float thickness) const;
    void rebuilt();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipTrimAnimPict)
};
