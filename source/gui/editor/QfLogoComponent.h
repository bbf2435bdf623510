#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The maker's word-mark, filled in one colour and fitted into the component with its proportions kept.
class QfLogoComponent : public juce::Component
{
public:
    // The word-mark's outline and the box it is drawn in: the layout depends on these proportions.
    static const juce::Rectangle<float>& logoBounds();
    static juce::Path getLogoPath();

    QfLogoComponent();

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Path logo;
    juce::Colour colour;
    juce::AffineTransform transform;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfLogoComponent)
};
