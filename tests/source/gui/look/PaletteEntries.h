#pragma once

// Both palettes, every entry by name, in declaration order; expands in whichever unit includes it.
#define QF_PALETTE_ENTRY(ns, name) { #ns "::" #name, ns::name }
#define QF_PALETTE_ENTRIES                                                                                             \
    std::vector<std::pair<std::string, juce::Colour>>                                                                  \
    {                                                                                                                  \
        QF_PALETTE_ENTRY (VN2_Colours, Background), QF_PALETTE_ENTRY (VN2_Colours, Text),                              \
            QF_PALETTE_ENTRY (VN2_Colours, Main_color), QF_PALETTE_ENTRY (VN2_Colours, Main_color_dark),               \
            QF_PALETTE_ENTRY (VN2_Colours, Yellow), QF_PALETTE_ENTRY (VN2_Colours, LogoColor),                         \
            QF_PALETTE_ENTRY (VN2_Colours, BoostYellow), QF_PALETTE_ENTRY (VN2_Colours, ButtonHudBkg),                 \
            QF_PALETTE_ENTRY (VN2_Colours, MasterSliderBackground), QF_PALETTE_ENTRY (VN2_Colours, ClipperVisualBkg),  \
            QF_PALETTE_ENTRY (VN2_Colours, LightOutlineColour), QF_PALETTE_ENTRY (VN2_Colours, DarkOutlineColour),     \
            QF_PALETTE_ENTRY (VN2_Colours, ButtonOnOutline), QF_PALETTE_ENTRY (VN2_Colours, ButtonOffOutline),         \
            QF_PALETTE_ENTRY (VN2_Colours, NeuLightColour), QF_PALETTE_ENTRY (VN2_Colours, NeuDarkColour),             \
            QF_PALETTE_ENTRY (VN2_Colours, NeuInnerLightColourButtonOFF),                                              \
            QF_PALETTE_ENTRY (VN2_Colours, NeuInnerDarkColourButtonOFF), QF_PALETTE_ENTRY (VN2_Colours, holdPeakColour), \
            QF_PALETTE_ENTRY (VN2_Colours, meterRullerColour), QF_PALETTE_ENTRY (VN2_Colours, meterRullerTextColour),  \
            QF_PALETTE_ENTRY (VN2_Colours, meterLabelTextColour), QF_PALETTE_ENTRY (VN2_Colours, grLevelColour),       \
            QF_PALETTE_ENTRY (VN2_Colours, clipperLevelColour1), QF_PALETTE_ENTRY (VN2_Colours, clipperLevelColour2),  \
            QF_PALETTE_ENTRY (VN2_Colours, clipDiodeColour1), QF_PALETTE_ENTRY (VN2_Colours, clipDiodeColour2),        \
            QF_PALETTE_ENTRY (VN2_Colours, greenMonitorColour1), QF_PALETTE_ENTRY (VN2_Colours, greenMonitorColour2),  \
            QF_PALETTE_ENTRY (VN2_Colours, yellowMonitorColour1), QF_PALETTE_ENTRY (VN2_Colours, yellowMonitorColour2), \
            QF_PALETTE_ENTRY (VN2_Colours, redMonitorColour1), QF_PALETTE_ENTRY (VN2_Colours, redMonitorColour2),      \
            QF_PALETTE_ENTRY (VN2d::Colours, white), QF_PALETTE_ENTRY (VN2d::Colours, black),                          \
            QF_PALETTE_ENTRY (VN2d::Colours, background), QF_PALETTE_ENTRY (VN2d::Colours, darkFrame1),                \
            QF_PALETTE_ENTRY (VN2d::Colours, lightFrame1), QF_PALETTE_ENTRY (VN2d::Colours, darkFrame2),               \
            QF_PALETTE_ENTRY (VN2d::Colours, lightFrame2), QF_PALETTE_ENTRY (VN2d::Colours, lightGrey),                \
            QF_PALETTE_ENTRY (VN2d::Colours, darkGrey), QF_PALETTE_ENTRY (VN2d::Colours, darkGrey2),                   \
            QF_PALETTE_ENTRY (VN2d::Colours, darkRed), QF_PALETTE_ENTRY (VN2d::Colours, lightRed),                     \
            QF_PALETTE_ENTRY (VN2d::Colours, dbfsRedNeedle)                                                            \
    }
