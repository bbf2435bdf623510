#include "Gallery.h"

#include <qf_gui/include_qf_gui.h>

namespace
{
const juce::Colour sheetBackground (0xff3a4a4c);
const juce::Colour labelColour (0xffd8e0e0);

// One cell per case: a rounded card with its drop or inner shadow, captioned.
class ShadowSheet : public juce::Component
{
public:
    struct Case
    {
        juce::String caption;
        int radius, spread;
    };

    ShadowSheet()
    {
        cases = { { "r 0", 0, 0 }, { "r 0 s 4", 0, 4 }, { "r 12", 12, 0 }, { "r 12 s 4", 12, 4 }, { "r 40", 40, 0 }, { "r 40 s 4", 40, 4 } };
        setSize (cellWidth * (int) cases.size(), cellHeight * 3);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (sheetBackground);
        const char* rows[] { "drop, shape kept", "drop, under shape", "inner" };

        for (int row = 0; row < 3; ++row)
            for (size_t column = 0; column < cases.size(); ++column)
            {
                const auto& c = cases[column];
                const auto cell = juce::Rectangle<int> ((int) column * cellWidth, row * cellHeight, cellWidth, cellHeight);
                juce::Path card;
                card.addRoundedRectangle (cell.reduced (34, 30).withTrimmedBottom (10).toFloat(), 8.0f);

                const FigmaShadow shadow { juce::Colours::black.withAlpha (0.6f), { 6, 6 }, c.radius, c.spread };
                if (row == 2)
                {
                    g.setColour (juce::Colour (0xff7d9a9c));
                    g.fillPath (card);
                    shadow.drawInnerShadowForPath (g, card);
                }
                else
                {
                    shadow.drawOuterShadowForPath (g, card, row == 1);
                }

                g.setColour (labelColour);
                g.strokePath (card, juce::PathStrokeType (1.0f));
                g.setFont (11.0f);
                g.drawText (juce::String (rows[row]) + ", " + c.caption, cell.withTrimmedTop (cellHeight - 22),
                            juce::Justification::centred);
            }
    }

private:
    static constexpr int cellWidth = 150, cellHeight = 130;
    std::vector<Case> cases;
};

template <NeuMorphVariant V>
struct ShadedCard : public QfNeuMorphComponent<juce::Component, V>
{
    ShadedCard() : QfNeuMorphComponent<juce::Component, V> ("card") {}

    juce::Path getComponentShape() const override
    {
        juce::Path p;
        p.addRoundedRectangle (this->getLocalBounds().toFloat(), 12.0f);
        return p;
    }
};

// The shading siblings with their own default colours: raised, pressed, both.
class ShadingSheet : public juce::Component
{
public:
    ShadingSheet()
    {
        for (auto* c : std::initializer_list<juce::Component*> { &raised, &pressed, &both })
            addAndMakeVisible (c);
        both.selectNeuToDisplay (NeuMorphVariant::both);
        setSize (540, 200);
        raised.setBounds (40, 40, 120, 120);
        pressed.setBounds (210, 40, 120, 120);
        both.setBounds (380, 40, 120, 120);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff9aa8aa)); }

private:
    ShadedCard<NeuMorphVariant::outer> raised;
    ShadedCard<NeuMorphVariant::inner> pressed;
    ShadedCard<NeuMorphVariant::both> both;
};
} // namespace

QF_GALLERY_PAGE (shadows)
{
    ShadowSheet sheet;
    out.save ("drop_and_inner", sheet, 1.0f);
    out.save ("drop_and_inner", sheet, 2.0f);
}

QF_GALLERY_PAGE (neumorphic_shading)
{
    ShadingSheet sheet;
    out.save ("raised_pressed_both", sheet, 1.0f);
    out.save ("raised_pressed_both", sheet, 2.0f);
}
