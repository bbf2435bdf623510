#include "VN2d_RtaRuller_new.h"

const std::array<const char*, VN2d_RtaRuller_new::bandCount> VN2d_RtaRuller_new::bandNames {
    "25",  "32",  "40",  "50",  "63",  "80", "100", "125", "160", "200", "250", "315", "400", "500", "630",
    "800", "1k", "1k2", "1k6", "2k", "2k5", "3k2", "4k", "5k", "6k3", "8k", "10k", "12k", "16k", "20k"
};

namespace
{
const char* const levelNames[] = { "0", "-15", "-30", "-45", "-60" };
} // namespace

VN2d_RtaRuller_new::VN2d_RtaRuller_new()
{
    labelFont = juce::Font (14.0f, juce::Font::plain);
    minLevelDb = -60.0f;
    maxLevelDb = 0.0f;
}

float VN2d_RtaRuller_new::levelStep() const
{
    return ((float) juce::roundToInt (rulerHeight - 32.0f) - 9.0f) / 4.0f;
}

float VN2d_RtaRuller_new::gridY (int mark) const
{
    return 9.0f + (float) mark * levelStep();
}

juce::Rectangle<float> VN2d_RtaRuller_new::bandLabelBox (int band) const
{
    const auto top = band % 2 == 0 ? juce::roundToInt (rulerHeight - 32.0f) : juce::roundToInt (rulerHeight - 20.0f);
    return { (float) juce::roundToInt (35.0f + 23.0f * (float) band), (float) top, 33.0f, 20.0f };
}

juce::Rectangle<float> VN2d_RtaRuller_new::levelLabelBox (int mark, bool rightEdge) const
{
    return { rightEdge ? rulerWidth - 38.0f : 0.0f, gridY (mark) - 10.0f, 38.0f, 20.0f };
}

void VN2d_RtaRuller_new::updateTextPath (juce::Path& path)
{
    path.clear();

    const auto add = [&] (const char* text, juce::Rectangle<float> box, juce::Justification justification)
    {
        qf_path_helpers::addTextToPath (path, labelFont, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                                        justification, 1, 0.0f, false);
    };

    for (int band = 0; band < bandCount; ++band)
        add (bandNames[(size_t) band], bandLabelBox (band), juce::Justification::centred);

    for (int mark = 0; mark < 5; ++mark)
    {
        add (levelNames[mark], levelLabelBox (mark, false), juce::Justification::centredRight);
        add (levelNames[mark], levelLabelBox (mark, true), juce::Justification::centredLeft);
    }
}

void VN2d_RtaRuller_new::updateLinesPath (juce::Path& path)
{
    path.clear();

    for (int mark = 0; mark < 5; ++mark)
        path.addRectangle (40.0f, gridY (mark) - 0.5f, rulerWidth - 80.0f, 1.0f);
}
