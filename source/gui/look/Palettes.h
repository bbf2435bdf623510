#pragma once

#include <juce_graphics/juce_graphics.h>

// The two named-colour palettes: the editor's and the meters window's. Plain constants, one copy per including
// file; a variant with another alpha or a gradient between entries is derived where it is drawn.
namespace VN2_Colours
{
const juce::Colour Background { 0xff242424 };
const juce::Colour Text { 0xffd9d9d9 };
const juce::Colour Main_color { 0xff98cfc9 };
const juce::Colour Main_color_dark { 0xff4c7470 };
const juce::Colour Yellow { 0xffc1ab26 };
const juce::Colour LogoColor { 0xffe0e0e0 };
const juce::Colour BoostYellow { 0xffffe11f };
const juce::Colour ButtonHudBkg { 0xff363636 };
const juce::Colour MasterSliderBackground { 0xff101010 };
const juce::Colour ClipperVisualBkg { 0xff363636 };
const juce::Colour LightOutlineColour { 0xcc98cfc9 };
const juce::Colour DarkOutlineColour { 0x4c4c7470 };
const juce::Colour ButtonOnOutline { 0xff242424 };
const juce::Colour ButtonOffOutline { 0x80000000 };
const juce::Colour NeuLightColour { 0x0affffff };
const juce::Colour NeuDarkColour { 0x33000000 };
const juce::Colour NeuInnerLightColourButtonOFF { 0x40ffffff };
const juce::Colour NeuInnerDarkColourButtonOFF { 0x80000000 };
const juce::Colour holdPeakColour { 0xffffffff };
const juce::Colour meterRullerColour { 0xff353434 };
const juce::Colour meterRullerTextColour { 0xffbbbbbb };
const juce::Colour meterLabelTextColour { 0xff606060 };
const juce::Colour grLevelColour { 0xd9ffe11f };
const juce::Colour clipperLevelColour1 { 0xffd00000 };
const juce::Colour clipperLevelColour2 { 0x33d00000 };
const juce::Colour clipDiodeColour1 { 0xffd60000 };
const juce::Colour clipDiodeColour2 { 0x80820000 };
const juce::Colour greenMonitorColour1 { 0xff0a7029 };
const juce::Colour greenMonitorColour2 { 0xff053820 };
const juce::Colour yellowMonitorColour1 { 0xfffad02c };
const juce::Colour yellowMonitorColour2 { 0xff7d6816 };
const juce::Colour redMonitorColour1 { 0xffd60000 };
const juce::Colour redMonitorColour2 { 0xff6b0000 };
} // namespace VN2_Colours

namespace VN2d::Colours
{
// One step below pure white: code comparing with juce::Colours::white must not match it.
const juce::Colour white { 0xfffefefe };
const juce::Colour black { 0xff000000 };
const juce::Colour background { 0xff111111 };
const juce::Colour darkFrame1 { 0xff3b3b3b };
const juce::Colour lightFrame1 { 0xff6a6a6a };
const juce::Colour darkFrame2 { 0xff151515 };
const juce::Colour lightFrame2 { 0xffd8d8d8 };
const juce::Colour lightGrey { 0xff888888 };
const juce::Colour darkGrey { 0xff2b2b2b };
const juce::Colour darkGrey2 { 0xff191919 };
const juce::Colour darkRed { 0xff411a19 };
const juce::Colour lightRed { 0xff4f2828 };
const juce::Colour dbfsRedNeedle { 0xffc72c22 };
} // namespace VN2d::Colours
