#include <gtest/gtest.h>
#include "PaletteEntries.h"
#include "PaletteSecondUnit.h"
#include <gui/look/Palettes.h>

TEST (Palettes, EveryEntryHasItsValueInEveryUnit)
{
    // The values as the look is designed, written out rather than read from the header.
    const std::vector<std::pair<std::string, juce::uint32>> designed {
        { "VN2_Colours::Background", 0xff242424 }, { "VN2_Colours::Text", 0xffd9d9d9 },
        { "VN2_Colours::Main_color", 0xff98cfc9 }, { "VN2_Colours::Main_color_dark", 0xff4c7470 },
        { "VN2_Colours::Yellow", 0xffc1ab26 }, { "VN2_Colours::LogoColor", 0xffe0e0e0 },
        { "VN2_Colours::BoostYellow", 0xffffe11f }, { "VN2_Colours::ButtonHudBkg", 0xff363636 },
        { "VN2_Colours::MasterSliderBackground", 0xff101010 }, { "VN2_Colours::ClipperVisualBkg", 0xff363636 },
        { "VN2_Colours::LightOutlineColour", 0xcc98cfc9 }, { "VN2_Colours::DarkOutlineColour", 0x4c4c7470 },
        { "VN2_Colours::ButtonOnOutline", 0xff242424 }, { "VN2_Colours::ButtonOffOutline", 0x80000000 },
        { "VN2_Colours::NeuLightColour", 0x0affffff }, { "VN2_Colours::NeuDarkColour", 0x33000000 },
        { "VN2_Colours::NeuInnerLightColourButtonOFF", 0x40ffffff }, { "VN2_Colours::NeuInnerDarkColourButtonOFF", 0x80000000 },
        { "VN2_Colours::holdPeakColour", 0xffffffff }, { "VN2_Colours::meterRullerColour", 0xff353434 },
        { "VN2_Colours::meterRullerTextColour", 0xffbbbbbb }, { "VN2_Colours::meterLabelTextColour", 0xff606060 },
        { "VN2_Colours::grLevelColour", 0xd9ffe11f }, { "VN2_Colours::clipperLevelColour1", 0xffd00000 },
        { "VN2_Colours::clipperLevelColour2", 0x33d00000 }, { "VN2_Colours::clipDiodeColour1", 0xffd60000 },
        { "VN2_Colours::clipDiodeColour2", 0x80820000 }, { "VN2_Colours::greenMonitorColour1", 0xff0a7029 },
        { "VN2_Colours::greenMonitorColour2", 0xff053820 }, { "VN2_Colours::yellowMonitorColour1", 0xfffad02c },
        { "VN2_Colours::yellowMonitorColour2", 0xff7d6816 }, { "VN2_Colours::redMonitorColour1", 0xffd60000 },
        { "VN2_Colours::redMonitorColour2", 0xff6b0000 },
        { "VN2d::Colours::white", 0xfffefefe }, { "VN2d::Colours::black", 0xff000000 },
        { "VN2d::Colours::background", 0xff111111 }, { "VN2d::Colours::darkFrame1", 0xff3b3b3b },
        { "VN2d::Colours::lightFrame1", 0xff6a6a6a }, { "VN2d::Colours::darkFrame2", 0xff151515 },
        { "VN2d::Colours::lightFrame2", 0xffd8d8d8 }, { "VN2d::Colours::lightGrey", 0xff888888 },
        { "VN2d::Colours::darkGrey", 0xff2b2b2b }, { "VN2d::Colours::darkGrey2", 0xff191919 },
        { "VN2d::Colours::darkRed", 0xff411a19 }, { "VN2d::Colours::lightRed", 0xff4f2828 },
        { "VN2d::Colours::dbfsRedNeedle", 0xffc72c22 },
    };

    const auto here = QF_PALETTE_ENTRIES;
    const auto there = paletteSeenFromSecondUnit();
    ASSERT_EQ (here.size(), designed.size());
    ASSERT_EQ (there.size(), designed.size());

    for (size_t i = 0; i < designed.size(); ++i)
    {
        SCOPED_TRACE (designed[i].first);
        EXPECT_EQ (here[i].first, designed[i].first);
        EXPECT_EQ (here[i].second.getARGB(), designed[i].second);
        EXPECT_EQ (there[i].second.getARGB(), designed[i].second);
    }
}

TEST (Palettes, TheMetersWindowWhiteIsNotPureWhite)
{
    EXPECT_NE (VN2d::Colours::white, juce::Colours::white);
    EXPECT_EQ (juce::Colours::white.getARGB(), 0xffffffffu);
    // Equal values under different names stay apart.
    EXPECT_EQ (VN2_Colours::ButtonOnOutline, VN2_Colours::Background);
    EXPECT_EQ (VN2_Colours::ClipperVisualBkg, VN2_Colours::ButtonHudBkg);
}
