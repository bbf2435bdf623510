#include "Gallery.h"

#include <EditorFixture.h>
#include <gui/look/Palettes.h>
#include <gui/widgets/VN2_MasterSlider.h>

namespace
{
// Both master bars at the start, middle and end of their ranges, inside a real editor so they take its scale.
class MasterSliderSheet : public juce::Component
{
public:
    explicit MasterSliderSheet (EditorRig& rig)
    {
        struct Row
        {
            const char* caption;
            double lo, hi, value;
        };

        const Row rows[] = {
            { "INPUT 0 dB (start)", 0.0, 20.0, 0.0 },    { "INPUT 10 dB (middle)", 0.0, 20.0, 10.0 },
            { "INPUT 20 dB (end)", 0.0, 20.0, 20.0 },    { "OUTPUT -10 dB (start)", -10.0, 12.0, -10.0 },
            { "OUTPUT 1 dB (middle)", -10.0, 12.0, 1.0 }, { "OUTPUT 12 dB (end)", -10.0, 12.0, 12.0 },
        };

        // Placed first, so the bars inside find the editor when they are laid out.
        rig.hold (*this, { 0.0f, 0.0f, 300.0f, 20.0f + 30.0f * (float) std::size (rows) });

        for (size_t i = 0; i < std::size (rows); ++i)
        {
            auto bar = std::make_unique<VN2_MasterSlider> (juce::String());
            bar->setQfNormalisableRange ({ rows[i].lo, rows[i].hi, 0.1 }, 0.0);
            bar->setValue (rows[i].value, juce::dontSendNotification);
            addAndMakeVisible (*bar);
            bar->setBounds (rig.scaled ({ 130.0f, 20.0f + 30.0f * (float) i, 160.0f, 10.0f }));
            captions.add (rows[i].caption);
            bars.push_back (std::move (bar));
        }

        scale = rig.scale;
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (VN2_Colours::Background);
        g.setColour (VN2_Colours::Text);
        g.setFont (juce::Font (9.0f * scale, juce::Font::bold));

        for (size_t i = 0; i < bars.size(); ++i)
        {
            const auto captionArea = bars[i]->getBounds().withX (juce::roundToInt (6.0f * scale))
                                         .withWidth (juce::roundToInt (120.0f * scale))
                                         .expanded (0, juce::roundToInt (4.0f * scale));
            g.drawText (captions[(int) i], captionArea, juce::Justification::centredLeft, true);
        }
    }

private:
    std::vector<std::unique_ptr<VN2_MasterSlider>> bars;
    juce::StringArray captions;
    float scale = 1.0f;
};
} // namespace

QF_GALLERY_PAGE (master_slider)
{
    {
        EditorRig rig (1.0f);
        MasterSliderSheet sheet (rig);
        out.save ("uiscale1", sheet, 1.0f);
        out.save ("uiscale1", sheet, 2.0f);
    }
    {
        EditorRig rig (2.0f);
        MasterSliderSheet sheet (rig);
        out.save ("uiscale2", sheet, 1.0f);
    }
}
