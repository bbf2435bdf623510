#include "ControlProbes.h"

#include <EditorFixture.h>
#include <gui/pages/VN2_FftSettingsComponent.h>
#include <gui/widgets/VN2_ChButton.h>
#include <gui/widgets/VN2_Slider_big_DVB.h>
#include <gui/widgets/VN2_SubButton.h>

TEST (EditorControlHints, EnterWritesTheOwnersIdAndExitClearsIt)
{
    EditorRig rig;
    struct Hinted
    {
        const char* kind;
        juce::Component& widget;
        std::function<void (QfParamsManager&, int, int)> setHint;
    };

    const auto hintOf = [] (auto& w) { return [&w] (QfParamsManager& r, int id, int value) { w.setHintParamId (r, id, value); }; };
    const juce::Rectangle<float> at { 100.0f, 60.0f, 80.0f, 60.0f };
    auto& big = rig.make<VN2_Slider_big> (at, "DRIVE");
    auto& dvb = rig.make<VN2_Slider_big_DVB> (at, "RELEASE");
    auto& pill = rig.make<VN2_Button> (at, VN2_Pictograms::engage, juce::String());
    auto& channel = rig.make<VN2_ChButton> (at, VN2_ChButton::SIDE);
    auto& hud = rig.make<VN2_Button_hud> (at, VN2_Pictograms::link, VN2_Button_hud::chamferTopLeft);
    auto& fftHud = rig.make<VN2_Fft_Button_hud> (at, VN2_Pictograms::engage, VN2_Button_hud::chamferTopLeftBottomRight);
    auto& sub = rig.make<VN2_SubButton> (at, "BPM");

    const std::vector<Hinted> all { { "large slider", big, hintOf (big) },   { "large slider DVB", dvb, hintOf (dvb) },
                                    { "pill button", pill, hintOf (pill) },  { "channel button", channel, hintOf (channel) },
                                    { "HUD button", hud, hintOf (hud) },     { "analyser HUD button", fftHud, hintOf (fftHud) },
                                    { "sub button", sub, hintOf (sub) } };

    struct Hint
    {
        int naId, value;
        std::vector<std::string> expected;
    };

    for (const auto& h : all)
        for (const auto& hint : { Hint { ParamData::automatableParamId, 27, { "NA51 = 27", "NA51 = -1" } },
                                  Hint { ParamData::nonAutomatableParamId, 12, { "NA52 = 12", "NA52 = -1" } } })
        {
            SCOPED_TRACE (h.kind);
            GestureRecorder recorder (rig.registry, {}, { hint.naId });
            h.setHint (rig.registry, hint.naId, hint.value);
            MouseDriver mouse (h.widget);
            mouse.enter (mouse.centre());
            mouse.exit (mouse.centre());
            EXPECT_EQ (recorder.lines(), hint.expected);
        }
}
