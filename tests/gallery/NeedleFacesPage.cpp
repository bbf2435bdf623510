#include "Gallery.h"

#include <gui/look/Palettes.h>
#include <gui/meters/VN2_DbfsMeterComponent.h>
#include <gui/meters/VN2_PpmMeterComponent.h>
#include <gui/meters/VN2_Vu1MeterComponent.h>
#include <gui/meters/VN2_Vu2MeterComponent.h>

namespace
{
// The two needle faces in their states, each under a caption, on the meters window's background.
class NeedleFacesSheet : public juce::Component
{
public:
    static constexpr int faceWidth = 380, gap = 16, captionHeight = 18;

    struct State
    {
        const char* caption;
        std::function<void (VN2_AnalogMeterInterface&)> set;
        bool rendered = true;
    };

    template <typename Face>
    void addRow (const std::vector<State>& states)
    {
        const auto row = rows++;
        for (size_t i = 0; i < states.size(); ++i)
        {
            auto face = std::make_unique<Face>();
            addAndMakeVisible (*face);
            const auto height = juce::roundToInt (face->getAspectRatio() * (float) faceWidth);
            face->setBounds (gap + (int) i * (faceWidth + gap), gap + row * (rowHeight + gap) + captionHeight, faceWidth, height);
            if (states[i].rendered)
                face->prepareMeterFace();
            else
                face->useFaceSnapshot (true);
            states[i].set (*face);
            captions.push_back ({ face->getBounds().withY (face->getY() - captionHeight).withHeight (captionHeight), states[i].caption });
            faces.push_back (std::move (face));
            columns = juce::jmax (columns, (int) states.size());
        }
        setSize (gap + columns * (faceWidth + gap), gap + rows * (rowHeight + gap));
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (VN2d::Colours::background);
        g.setColour (VN2d::Colours::lightGrey);
        g.setFont (juce::Font (12.0f, juce::Font::bold));
        for (const auto& [area, text] : captions)
            g.drawText (text, area, juce::Justification::centredLeft, true);
    }

private:
    static constexpr int rowHeight = captionHeight + 231;
    int rows = 0, columns = 0;
    std::vector<std::unique_ptr<VN2_AnalogMeterInterface>> faces;
    std::vector<std::pair<juce::Rectangle<int>, juce::String>> captions;
};

void level (VN2_AnalogMeterInterface& face, float db, float refOffset = 0.0f)
{
    face.levelDb = db;
    face.refOffsetDb = refOffset;
    face.updateMeter();
}
} // namespace

QF_GALLERY_PAGE (needle_faces)
{
    NeedleFacesSheet sheet;
    const auto dbfs = [] (float peak, float hold, float rms, bool show)
    {
        return [=] (VN2_AnalogMeterInterface& face)
        {
            face.showPeakHold (show);
            face.showRms (show);
            face.showValues (show);
            face.setPeakHold (hold);
            face.setRmsLevel (rms);
            level (face, peak);
        };
    };
    sheet.addRow<VN2_DbfsMeterComponent> ({
        { "dBFS at rest", dbfs (-181.0f, -181.0f, -181.0f, true) },
        { "dBFS -20 dB, hold -14.0, RMS -23.4", dbfs (-20.0f, -14.0f, -23.4f, true) },
        { "dBFS -20 dB, hold, RMS and texts off", dbfs (-20.0f, -14.0f, -23.4f, false) },
        { "dBFS right end (+9 dB), hold +3.2", dbfs (9.0f, 3.24f, 0.04f, true) },
        { "dBFS snapshot before first render", dbfs (-20.0f, -14.0f, -23.4f, true), false },
    });
    sheet.addRow<VN2_PpmMeterComponent> ({
        { "PPM at rest", [] (auto& face) { level (face, -181.0f); } },
        { "PPM -20 dBFS, REF LEVEL -20: \"4\"", [] (auto& face) { level (face, -20.0f, 20.0f); } },
        { "PPM +8 dB re reference: \"6\"", [] (auto& face) { level (face, 8.0f); } },
        { "PPM right end", [] (auto& face) { level (face, 30.0f); } },
        { "PPM snapshot before first render", [] (auto& face) { level (face, -4.0f); }, false },
    });

    // The VU faces: the reference level is the dBFS that reads 0 VU.
    const auto vuRow = [&sheet] (auto faceType, const char* name)
    {
        using Face = typename decltype (faceType)::type;
        const auto caption = [name] (const char* what) { return juce::String (name) + " " + what; };
        const auto at = [] (float db, float referenceDb) { return [=] (auto& f) { level (f, db, -referenceDb); }; };
        // The sheet copies each caption before these go.
        const juce::String c[] = { caption ("at rest"), caption ("0 dBFS, reference 0: 0 VU"), caption ("+4 dBFS, reference +4: 0 VU"),
                                   caption ("pinned beyond +3 VU"), caption ("snapshot before first render") };
        sheet.addRow<Face> ({
            { c[0].toRawUTF8(), at (VN2_AnalogMeterInterface::noValueDb, 0.0f) },
            { c[1].toRawUTF8(), at (0.0f, 0.0f) },
            { c[2].toRawUTF8(), at (4.0f, 4.0f) },
            { c[3].toRawUTF8(), at (9.0f, 0.0f) },
            { c[4].toRawUTF8(), at (-3.0f, 0.0f), false },
        });
    };
    vuRow (std::type_identity<VN2_Vu1MeterComponent> {}, "VU1");
    vuRow (std::type_identity<VN2_Vu2MeterComponent> {}, "VU2");

    out.save ("states", sheet, 1.0f);
    out.save ("states", sheet, 2.0f);

    // Each face alone at 2x, to read its details.
    VN2_DbfsMeterComponent dbfsFace;
    dbfsFace.setSize (380, 228);
    dbfsFace.prepareMeterFace();
    dbfs (-20.0f, -14.0f, -23.4f, true) (dbfsFace);
    out.save ("dbfs", dbfsFace, 2.0f);

    VN2_PpmMeterComponent ppmFace;
    ppmFace.setSize (380, 231);
    ppmFace.prepareMeterFace();
    level (ppmFace, 0.0f);
    out.save ("ppm", ppmFace, 2.0f);

    VN2_Vu1MeterComponent vu1;
    vu1.setSize (380, 228);
    vu1.prepareMeterFace();
    level (vu1, -7.0f);
    out.save ("vu1", vu1, 2.0f);

    VN2_Vu2MeterComponent vu2;
    vu2.setSize (380, 210);
    vu2.prepareMeterFace();
    level (vu2, -7.0f);
    out.save ("vu2", vu2, 2.0f);
}
