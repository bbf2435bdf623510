#include "Gallery.h"

#include <qf_gui/include_qf_gui.h>

namespace
{
const juce::Colour chartBackground (0xff1c2628);

// A grid and a curve faded at the edges, the top edge left sharp.
class MaskedChart : public juce::Component
{
public:
    MaskedChart()
    {
        setSize (400, 300);
        mask.width = 400;
        mask.height = 300;
        mask.margins = { 4, 4, 4, 4 };
        mask.gradientLengths = { 60, 60, 60, 60 };
        mask.enabled[QfGradientMask::top] = false;
        mask.updateGradients();
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (chartBackground);
        g.setColour (juce::Colour (0xff58767a));
        for (int x = 0; x <= 400; x += 25)
            g.drawVerticalLine (x, 0.0f, 300.0f);
        for (int y = 0; y <= 300; y += 25)
            g.drawHorizontalLine (y, 0.0f, 400.0f);

        juce::Path curve;
        curve.startNewSubPath (0.0f, 250.0f);
        for (int x = 0; x <= 400; x += 4)
            curve.lineTo ((float) x, 150.0f - 110.0f * std::sin ((float) x / 60.0f));
        g.setColour (juce::Colour (0xffe0c060));
        g.strokePath (curve, juce::PathStrokeType (2.0f));

        mask.maskChartsEdgesWithGradient (g, chartBackground);
    }

private:
    QfGradientMask mask;
};

class TextPathLabel : public juce::Component
{
public:
    TextPathLabel()
    {
        setSize (260, 70);
        qf_path_helpers::addTextToPath (text, juce::Font (28.0f, juce::Font::bold), "-12 dB  1.2k", 10.0f, 10.0f,
                                        240.0f, 50.0f, juce::Justification::centred, 1, 0.0f, false);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (chartBackground);
        g.setColour (juce::Colour (0xffe0c060));
        g.fillPath (text);
        g.setColour (juce::Colours::white);
        g.strokePath (text, juce::PathStrokeType (0.8f));
    }

private:
    juce::Path text;
};
} // namespace

QF_GALLERY_PAGE (gradient_mask)
{
    MaskedChart chart;
    out.save ("grid_top_edge_off", chart, 1.0f);
    out.save ("grid_top_edge_off", chart, 2.0f);
}

QF_GALLERY_PAGE (text_path)
{
    TextPathLabel label;
    out.save ("label", label, 1.0f);
    out.save ("label", label, 2.0f);
}
