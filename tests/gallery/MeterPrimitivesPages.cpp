#include "Gallery.h"

#include <gui/look/Palettes.h>
#include <gui/meters/KMeter_MonitorHorizontal.h>
#include <gui/meters/K_MeterDbToDimensionTranslator.h>
#include <gui/meters/K_MeterRullerHorizontal.h>
#include <gui/meters/ThresholdMarkerHorizontal.h>
#include <gui/meters/ThresholdMarkerVertical.h>
#include <gui/meters/VN2_ClipperMonitorHirizontal.h>
#include <gui/meters/VN2_ClipperMonitorVertical.h>
#include <gui/meters/VN2_ClippDiode.h>
#include <gui/meters/VN2_GainMonitorHorizontal.h>
#include <gui/meters/VN2_GainMonitorVertical.h>
#include <gui/meters/VN2_GrMonitorHorizontal.h>
#include <gui/meters/VN2_GrMonitorVertical.h>
#include <gui/meters/VN2_MeterDbToDimensionTranslator.h>
#include <gui/meters/VN2_MeterRullerHorizontal.h>
#include <gui/meters/VN2_MeterRullerVertical.h>

#include <deque>

namespace
{
// A sheet of primitives on their window's background, with captions. It owns what it shows; translators
// are kept apart so they outlive the bars that read them.
class Sheet : public juce::Component
{
public:
    Sheet (int width, int height, juce::Colour backgroundToUse) : background (backgroundToUse) { setSize (width, height); }

    ~Sheet() override
    {
        // Rulers first: their labels live in this sheet.
        for (int i = items.size(); --i >= 0;)
            items.remove (i);
    }

    template <typename T, typename... Args>
    T& add (juce::Rectangle<int> bounds, Args&&... args)
    {
        auto* item = new T (std::forward<Args> (args)...);
        items.add (item);
        addAndMakeVisible (item);
        item->setBounds (bounds);
        return *item;
    }

    VN2_MeterDbToDimensionTranslator& limiterTranslator (int scaleType, float dimension)
    {
        auto& t = limiterTranslators.emplace_back();
        t.scaleType = scaleType;
        t.dimension = dimension;
        return t;
    }

    K_MeterDbToDimensionTranslator& kTranslator (int scaleType)
    {
        auto& t = kTranslators.emplace_back();
        t.scaleType = scaleType;
        t.dimension = 660.0f;
        return t;
    }

    void caption (juce::Rectangle<int> area, const juce::String& text, juce::Justification j = juce::Justification::centredLeft)
    {
        captions.push_back ({ area, text, j });
    }

    // An area on another window's background, for primitives drawn to sit on it.
    void region (juce::Rectangle<int> area, juce::Colour colour) { regions.push_back ({ area, colour }); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (background);
        for (const auto& [area, colour] : regions)
        {
            g.setColour (colour);
            g.fillRect (area);
        }

        g.setColour (juce::Colour (0xff9a9a9a));
        g.setFont (12.0f);
        for (const auto& c : captions)
            g.drawFittedText (c.text, c.area, c.justification, 2);
    }

private:
    struct Caption
    {
        juce::Rectangle<int> area;
        juce::String text;
        juce::Justification justification;
    };

    juce::Colour background;
    std::deque<VN2_MeterDbToDimensionTranslator> limiterTranslators;
    std::deque<K_MeterDbToDimensionTranslator> kTranslators;
    std::vector<Caption> captions;
    std::vector<std::pair<juce::Rectangle<int>, juce::Colour>> regions;
    juce::OwnedArray<juce::Component> items;
};

void saveBothScales (qf_gallery::Output& out, const juce::String& name, juce::Component& sheet)
{
    out.save (name, sheet, 1.0f);
    out.save (name, sheet, 2.0f);
}

const char* scaleName (int scaleType) { return scaleType == 0 ? "full scale (-50 dB)" : "zoomed scale (-24 dB)"; }

// The editor strip: ruler, level bars with their diodes and hold marks, gain reduction, clipper, marker.
void addVerticalGroup (Sheet& sheet, int x, int scaleType)
{
    constexpr int top = 60, height = 300;
    auto& translator = sheet.limiterTranslator (scaleType, (float) height);
    sheet.caption ({ x, 8, 300, 16 }, scaleName (scaleType));

    auto& ruler = sheet.add<VN2_MeterRullerVertical> ({ x, top, 10, height }, translator);
    ruler.scaleType = scaleType;

    const float levels[] { 0.0f, -1.0f, -6.0f, -12.0f, -24.0f, -40.0f };
    int bx = x + 50;
    for (const float level : levels)
    {
        auto& diode = sheet.add<VN2_ClippDiode> ({ bx, top - 14, 20, 8 });
        auto& bar = sheet.add<VN2_GainMonitorVertical> ({ bx, top, 20, height }, translator, diode);
        bar.level = level;
        bar.holdLevel = level + 2.0f;
        if (level >= bar.clipLevel)
            diode.light();
        sheet.caption ({ bx - 6, top + height + 6, 32, 14 }, juce::String ((int) level), juce::Justification::centred);
        bx += 26;
    }

    auto& gr = sheet.add<VN2_GrMonitorVertical> ({ bx + 4, top, 10, height }, translator);
    gr.gainReduction = -6.0f;
    sheet.caption ({ bx - 2, top + height + 6, 22, 28 }, "GR\n-6", juce::Justification::centredTop);
    auto& clipper = sheet.add<VN2_ClipperMonitorVertical> ({ bx + 24, top, 10, height });
    clipper.clipperLevel = 0.5f;
    sheet.caption ({ bx + 18, top + height + 6, 22, 28 }, "CL\n0.5", juce::Justification::centredTop);

    auto& marker = sheet.add<ThresholdMarkerVertical> ({ x + 46, top + juce::roundToInt (translator.get_Dimension_from_dB (-3.0f)) - 5,
                                                         bx - x - 46, 10 });
    marker.state = 1;
    sheet.caption ({ x, top + height + 38, 300, 16 }, "threshold -3 dB, hovered; holds 2 dB above each level");
}

// The meters window's limiter panel: level bars with holds, gain reduction and clipper, ruler underneath.
void addHorizontalGroup (Sheet& sheet, int y, int scaleType)
{
    constexpr int x = 40, width = 670;
    auto& translator = sheet.limiterTranslator (scaleType, (float) width);
    sheet.caption ({ x, y, 400, 16 }, scaleName (scaleType));

    int by = y + 22;
    for (const float level : { 0.0f, -6.0f, -12.0f, -40.0f })
    {
        auto& diode = sheet.add<VN2_ClippDiode> ({ x + width + 8, by + 10, 8, 20 });
        auto& bar = sheet.add<VN2_GainMonitorHorizontal> ({ x, by, width, 40 }, translator, diode);
        bar.level = level;
        bar.holdLevel = level + 2.0f;
        if (level >= bar.clipLevel)
            diode.light();
        sheet.caption ({ x + width + 22, by, 60, 40 }, juce::String ((int) level) + " dB");
        by += 46;
    }

    auto& gr = sheet.add<VN2_GrMonitorHorizontal> ({ x, by, width, 12 }, translator);
    gr.gainReduction = -6.0f;
    sheet.caption ({ x + width + 22, by - 2, 80, 16 }, "GR -6 dB");
    by += 16;
    auto& clipper = sheet.add<VN2_ClipperMonitorHirizontal> ({ x, by, width, 12 });
    clipper.clipperLevel = 0.5f;
    sheet.caption ({ x + width + 22, by - 2, 80, 16 }, "clipper 0.5");
    by += 16;

    auto& ruler = sheet.add<VN2_MeterRullerHorizontal> ({ x, by, width, 10 }, translator);
    ruler.scaleType = scaleType;

    auto& marker = sheet.add<ThresholdMarkerHorizontal> ({ x + width - juce::roundToInt (translator.get_Dimension_from_dB (-3.0f)) - 5,
                                                           y + 18, 10, by - y - 18 });
    marker.state = 2;
}
} // namespace

QF_GALLERY_PAGE (meter_bars_vertical)
{
    Sheet sheet (660, 430, VN2_Colours::Background);
    addVerticalGroup (sheet, 20, 0);
    addVerticalGroup (sheet, 350, 1);
    saveBothScales (out, "limiter", sheet);
}

QF_GALLERY_PAGE (meter_bars_horizontal)
{
    Sheet sheet (820, 620, VN2d::Colours::background);
    addHorizontalGroup (sheet, 10, 0);
    addHorizontalGroup (sheet, 320, 1);
    saveBothScales (out, "limiter", sheet);
}

QF_GALLERY_PAGE (meter_kbars)
{
    Sheet sheet (780, 560, VN2d::Colours::background);
    const char* names[] { "K-12", "K-14", "K-20" };
    int y = 10;
    for (int scaleType = 0; scaleType < 3; ++scaleType)
    {
        auto& translator = sheet.kTranslator (scaleType);
        sheet.caption ({ 60, y, 400, 16 }, juce::String (names[scaleType]) + ": standard colours, then main colours; level +"
                                               + juce::String ((int) translator.top() - 4) + ", hold at the top");
        auto& ruler = sheet.add<K_MeterRullerHorizontal> ({ 60, y + 20, 660, 140 }, translator);
        ruler.scaleType = scaleType;

        for (int row = 0; row < 2; ++row)
        {
            // Above and below the label band, as the K-meter panel lays its bars over the ruler.
            auto& diode = sheet.add<VN2_ClippDiode> ({ 730, y + 26 + row * 90, 8, 30 });
            auto& bar = sheet.add<KMeter_MonitorHorizontal> ({ 60, y + 26 + row * 90, 660, 30 }, translator, diode);
            bar.useStandardColours = row == 0;
            bar.level = translator.top() - 4.0f;
            bar.holdLevel = translator.top();
            bar.resized();
        }
        y += 180;
    }
    saveBothScales (out, "kbars", sheet);
}

QF_GALLERY_PAGE (meter_markers_and_diodes)
{
    Sheet sheet (460, 150, VN2_Colours::Background);
    const char* states[] { "idle", "hover", "pressed" };
    for (int state = 0; state < 3; ++state)
    {
        const int x = 30 + state * 110;
        sheet.caption ({ x, 10, 100, 16 }, states[state]);
        sheet.add<ThresholdMarkerVertical> ({ x, 40, 80, 12 }).state = state;
        sheet.add<ThresholdMarkerHorizontal> ({ x + 34, 70, 12, 60 }).state = state;
    }

    sheet.caption ({ 360, 10, 100, 16 }, "diodes");
    sheet.add<VN2_ClippDiode> ({ 370, 50, 20, 8 });
    sheet.add<VN2_ClippDiode> ({ 370, 100, 20, 8 }).light();
    sheet.caption ({ 400, 44, 60, 20 }, "unlit");
    sheet.caption ({ 400, 94, 60, 20 }, "lit");
    saveBothScales (out, "states", sheet);
}

QF_GALLERY_PAGE (meter_rulers)
{
    Sheet sheet (780, 760, VN2d::Colours::background);
    // The vertical rulers belong to the editor strip and are drawn for its background.
    sheet.region ({ 0, 0, 220, 380 }, VN2_Colours::Background);
    for (int scaleType = 0; scaleType < 2; ++scaleType)
    {
        auto& t = sheet.limiterTranslator (scaleType, 300.0f);
        sheet.caption ({ 20 + scaleType * 90, 10, 90, 30 }, scaleType == 0 ? "vertical full" : "vertical zoomed");
        sheet.add<VN2_MeterRullerVertical> ({ 30 + scaleType * 90, 60, 12, 300 }, t).scaleType = scaleType;

        auto& th = sheet.limiterTranslator (scaleType, 670.0f);
        sheet.caption ({ 40, 390 + scaleType * 60, 300, 16 }, scaleType == 0 ? "horizontal full" : "horizontal zoomed");
        sheet.add<VN2_MeterRullerHorizontal> ({ 40, 410 + scaleType * 60, 670, 10 }, th).scaleType = scaleType;
    }

    const char* names[] { "K-12", "K-14", "K-20" };
    for (int scaleType = 0; scaleType < 3; ++scaleType)
    {
        auto& t = sheet.kTranslator (scaleType);
        sheet.caption ({ 40, 540 + scaleType * 75, 200, 16 }, names[scaleType]);
        sheet.add<K_MeterRullerHorizontal> ({ 60, 556 + scaleType * 75, 660, 50 }, t).scaleType = scaleType;
    }
    saveBothScales (out, "rulers", sheet);
}
