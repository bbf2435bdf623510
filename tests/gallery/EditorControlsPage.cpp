#include "Gallery.h"

#include <EditorFixture.h>
#include <gui/look/Palettes.h>
#include <gui/widgets/PathPlacement.h>
#include <gui/widgets/VN2_Button_hud.h>
#include <gui/widgets/VN2_ChButton.h>
#include <gui/widgets/VN2_Slider_big_DVB.h>
#include <gui/widgets/VN2_SubButton.h>

using namespace VN2_Pictograms;

namespace
{
// A sheet of the editor's background inside a real editor, so the controls on it take the editor's scale. Controls
// are placed in design units; a disabled one sits in a disabled cell of its own, as inside a disabled panel.
class Sheet : public juce::Component
{
public:
    Sheet (EditorRig& rigToUse, float designWidth, float designHeight) : rig (rigToUse)
    {
        rig.hold (*this, { 0.0f, 30.0f, designWidth, designHeight });
    }

    ~Sheet() override
    {
        // The controls go before the cells that hold some of them.
        controls.clear();
        cells.clear();
    }

    template <typename Widget, typename... Args>
    Widget& add (juce::Rectangle<float> design, bool enabled, const juce::String& name, Args&&... args)
    {
        auto owned = std::make_unique<Widget> (std::forward<Args> (args)...);
        auto& widget = *owned;
        widget.setName (name);
        juce::Component* parent = this;
        auto bounds = rig.scaled (design);

        if (! enabled)
        {
            auto cell = std::make_unique<juce::Component>();
            addAndMakeVisible (*cell);
            // Room around the control for its shading and glow.
            const auto margin = juce::roundToInt (14.0f * rig.scale);
            cell->setBounds (bounds.expanded (margin));
            cell->setEnabled (false);
            parent = cell.get();
            bounds = bounds.withPosition (margin, margin);
            cells.push_back (std::move (cell));
        }

        parent->addAndMakeVisible (widget);
        widget.setBounds (bounds);
        controls.push_back (std::move (owned));
        return widget;
    }

    void caption (const juce::String& text, juce::Rectangle<float> design)
    {
        captions.push_back ({ text, design });
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff36383d));
        g.setColour (VN2_Colours::Text);
        g.setFont (juce::Font (10.0f * rig.scale, juce::Font::bold));
        for (auto& [text, design] : captions)
            g.drawFittedText (text, rig.scaled (design), juce::Justification::centredLeft, 1);
    }

private:
    EditorRig& rig;
    std::vector<std::unique_ptr<juce::Component>> cells;
    std::vector<std::unique_ptr<juce::Component>> controls;
    std::vector<std::pair<juce::String, juce::Rectangle<float>>> captions;
};

void largeSliders (EditorRig& rig, qf_gallery::Output& out)
{
    Sheet sheet (rig, 560.0f, 300.0f);
    struct Column
    {
        const char* caption;
        double value;
        bool enabled;
    };
    const Column columns[] = { { "0 %", 0.0, true }, { "50 %", 5.0, true }, { "100 %", 10.0, true }, { "disabled 50 %", 5.0, false } };

    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i)
        {
            const juce::Rectangle<float> at (20.0f + 135.0f * (float) i, 30.0f + 140.0f * (float) row, 110.0f, 110.0f);
            if (row == 0)
                sheet.caption (columns[i].caption, at.withY (4.0f).withHeight (20.0f));

            VN2_Slider_big* slider = nullptr;
            if (row == 0)
            {
                slider = &sheet.add<VN2_Slider_big> (at, columns[i].enabled, "DRIVE", "DRIVE");
                slider->setTextValueSuffix (" dB");
            }
            else
            {
                auto& dvb = sheet.add<VN2_Slider_big_DVB> (at, columns[i].enabled, "RELEASE", "RELEASE");
                dvb.textFromValueFunction_ALT = [] (double v) { return juce::String (juce::roundToInt (v * 60.0)); };
                dvb.altTextSuffix = " ms";
                slider = &dvb;
            }

            slider->setQfNormalisableRange ({ 0.0, 10.0, 0.1 }, 0.0);
            slider->textFromValueFunction = [] (double v) { return juce::String (v, 1); };
            slider->setValue (columns[i].value, juce::dontSendNotification);
            slider->updateValueText();
            // The suffix shapes the glow: render again with it in place.
            slider->prepareSliderImage();
        }

    out.save ("large_sliders_ui" + juce::String (rig.scale, 0), sheet, 1.0f);
}

void pills (EditorRig& rig, qf_gallery::Output& out)
{
    Sheet sheet (rig, 420.0f, 240.0f);
    struct Row
    {
        const char* caption;
        PictName pict;
        const char* name;
        float width;
    };
    const Row rows[] = { { "engage", engage, "", 26.0f }, { "info", info, "", 26.0f }, { "mid/side", midSide, "", 26.0f },
                         { "link", VN2_Pictograms::link, "", 26.0f }, { "text", none, "LINK", 50.0f },
                         { "engage + name", engage, "ON", 50.0f } };
    const char* columns[] = { "on", "off", "disabled on", "disabled off" };

    for (int c = 0; c < 4; ++c)
        sheet.caption (columns[c], { 110.0f + 75.0f * (float) c, 4.0f, 75.0f, 18.0f });

    for (int r = 0; r < (int) std::size (rows); ++r)
    {
        const auto y = 28.0f + 34.0f * (float) r;
        sheet.caption (rows[r].caption, { 10.0f, y, 95.0f, 24.0f });
        for (int c = 0; c < 4; ++c)
        {
            auto& button = sheet.add<VN2_Button> ({ 110.0f + 75.0f * (float) c, y, rows[r].width, 24.0f }, c < 2, rows[r].name, rows[r].pict,
                                                  juce::String (rows[r].name));
            button.setToggleState (c % 2 == 0, juce::dontSendNotification);
        }
    }

    out.save ("pills_ui" + juce::String (rig.scale, 0), sheet, 1.0f);
}

void channels (EditorRig& rig, qf_gallery::Output& out)
{
    Sheet sheet (rig, 300.0f, 50.0f);
    const VN2_ChButton::ChannelId ids[] = { VN2_ChButton::L, VN2_ChButton::R, VN2_ChButton::MID, VN2_ChButton::SIDE, VN2_ChButton::MONO };
    const float xs[] = { 15.0f, 60.0f, 115.0f, 160.0f, 215.0f };

    for (int i = 0; i < 5; ++i)
    {
        auto& b = sheet.add<VN2_ChButton> ({ xs[i], 13.0f, 45.0f, 22.0f }, true, VN2_ChButton::channelText (ids[i]), ids[i]);
        b.setToggleState (ids[i] == VN2_ChButton::MID, juce::dontSendNotification);
    }

    out.save ("channels_ui" + juce::String (rig.scale, 0), sheet, 1.0f);
}

void huds (EditorRig& rig, qf_gallery::Output& out)
{
    Sheet sheet (rig, 620.0f, 300.0f);
    struct Row
    {
        const char* caption;
        PictName pict;
        const char* name;
    };
    const Row rows[] = { { "label", none, "COLOR" }, { "pictogram + label", midSide, "LINK MS" }, { "pictogram", engage, "" } };
    const char* states[] = { "on", "off", "disabled" };

    for (int v = 0; v < 3; ++v)
        sheet.caption ("variant " + juce::String (v), { 130.0f + 160.0f * (float) v, 4.0f, 150.0f, 18.0f });

    for (int r = 0; r < 3; ++r)
    {
        const auto y = 30.0f + 90.0f * (float) r;

        for (int s = 0; s < 3; ++s)
            sheet.caption (juce::String (rows[r].caption) + ", " + states[s], { 10.0f, y + 28.0f * (float) s, 115.0f, 22.0f });

        for (int v = 0; v < 3; ++v)
            for (int s = 0; s < 3; ++s)
            {
                const juce::Rectangle<float> at (130.0f + 160.0f * (float) v, y + 28.0f * (float) s, 110.0f, 22.0f);
                auto& b = sheet.add<VN2_Button_hud> (at, s != 2, rows[r].name, rows[r].pict, static_cast<VN2_Button_hud::ShapeVariant> (v));
                b.setToggleState (s == 0, juce::dontSendNotification);
            }
    }

    // The glow shows at the first paint of an "on" button: draw once before saving.
    sheet.createComponentSnapshot (sheet.getLocalBounds());
    out.save ("hud_ui" + juce::String (rig.scale, 0), sheet, 1.0f);
}

void subButtonsAndCorner (EditorRig& rig, qf_gallery::Output& out)
{
    Sheet sheet (rig, 260.0f, 50.0f);
    const char* names[] = { "ms", "BPM", "HOST" };
    for (int i = 0; i < 3; ++i)
    {
        auto& b = sheet.add<VN2_SubButton> ({ 15.0f + 50.0f * (float) i, 16.0f, 45.0f, 18.0f }, true, names[i], juce::String());
        b.setRadioGroupId (2);
        b.setToggleState (i == 1, juce::dontSendNotification);
    }
    auto& disabled = sheet.add<VN2_SubButton> ({ 170.0f, 16.0f, 45.0f, 18.0f }, false, "ms", juce::String());
    disabled.setToggleState (true, juce::dontSendNotification);
    out.save ("sub_buttons_ui" + juce::String (rig.scale, 0), sheet, 1.0f);

    auto& corner = rig.editor->resizeCorner;
    out.save ("corner_ui" + juce::String (rig.scale, 0), corner, 4.0f);
}

// Every pictogram fitted into its design box (drawn), the box offset by 4 design units as in a button.
class PictogramSheet : public juce::Component
{
public:
    static constexpr float zoom = 4.0f;

    PictogramSheet() { setSize (4 * 130, 2 * 130); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (VN2_Colours::Background);
        const PictName names[] = { engage, info, midSide, VN2_Pictograms::link, oddColor, evenColor, limiterCanvas, clipperCanvasThinPart };

        for (int i = 0; i < 8; ++i)
        {
            auto cell = juce::Rectangle<float> (130.0f * (float) (i % 4), 130.0f * (float) (i / 4), 130.0f, 130.0f).reduced (5.0f);
            // The small drawings at four times their size; the large canvases at their own.
            const auto small = i < 4;
            const auto k = small ? zoom : 1.0f;
            // PictName 6 has no box: shown in its odd sibling's.
            auto box = designBox (names[i] == evenColor ? oddColor : names[i]);
            box = juce::Rectangle<float> (box.getX() + 4.0f, box.getY() + 4.0f, box.getWidth(), box.getHeight()) * k;
            box = box.withPosition (cell.getX() + 4.0f * k, cell.getY() + 4.0f * k + (small ? 0.0f : 16.0f));

            g.setColour (VN2_Colours::Main_color_dark);
            g.drawRect (box, 1.0f);

            const auto path = load (names[i]);
            const auto fit = PathPlacement::fitCentred (path.getBounds(), box);
            g.setColour (VN2_Colours::Main_color);
            if (small)
                g.fillPath (path, fit);
            else
                g.strokePath (path, juce::PathStrokeType (2.0f), fit);

            g.setColour (VN2_Colours::Text);
            g.setFont (juce::Font (11.0f, juce::Font::bold));
            g.drawText (juce::String (i + 1), cell.removeFromBottom (16.0f), juce::Justification::centredLeft);
        }
    }
};
} // namespace

QF_GALLERY_PAGE (editor_controls)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        EditorRig rig (scale);
        largeSliders (rig, out);
        pills (rig, out);
        channels (rig, out);
        huds (rig, out);
        subButtonsAndCorner (rig, out);
    }

    PictogramSheet pictograms;
    out.save ("pictograms", pictograms, 1.0f);
    out.save ("pictograms", pictograms, 2.0f);
}
