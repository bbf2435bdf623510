#pragma once

#include "DbToDimensionTranslator.h"
#include "MeterImageCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Draws the scale marks of a group of bars through their shared translator. Its labels live in a companion
// component that the ruler puts into its own parent, beside itself, so they may overhang the ruler.
class VN2_MeterRuller : public juce::Component
{
public:
    class RullerTextComponent : public juce::Component
    {
    public:
        RullerTextComponent (const int& rullerScaleType, DbToDimensionTranslator& translatorToUse)
            : scaleType (&rullerScaleType), translator (translatorToUse)
        {
            setInterceptsMouseClicks (false, false);
        }

        // The labels are laid out once per scale, length and size, and blitted from then on.
        void paint (juce::Graphics& g) final;
        virtual void paintRuller (juce::Graphics& g) = 0;

        const int* scaleType;
        DbToDimensionTranslator& translator;
        int textHeight = 14;
        int textWidth = 30;

    protected:
        float fontHeight() const { return (float) textHeight * 10.0f / 12.0f; }

    private:
        MeterImageCache labels;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RullerTextComponent)
    };

    explicit VN2_MeterRuller (DbToDimensionTranslator& translatorToUse) : translator (translatorToUse) {}
    ~VN2_MeterRuller() override;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    // The labels follow the ruler when only its position changes.
    void moved() override { placeText(); }

    int scaleType = 1;
    float scale = 1.0f;
    float lineLength = 120.0f;
    std::unique_ptr<RullerTextComponent> textComponent;
    DbToDimensionTranslator& translator;

protected:
    // A mark of the given thickness across the ruler: a horizontal line at y, or a vertical one at x.
    static void drawMark (juce::Graphics& g, bool vertical, float at, float length, float thickness)
    {
        if (vertical)
            g.fillRect (juce::Rectangle<float> (at - thickness / 2.0f, 0.0f, thickness, length));
        else
            g.fillRect (juce::Rectangle<float> (0.0f, at - thickness / 2.0f, length, thickness));
    }

    // Puts the labels where the ruler's layout wants them, in the parent's coordinates.
    virtual void placeText() = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_MeterRuller)
};
