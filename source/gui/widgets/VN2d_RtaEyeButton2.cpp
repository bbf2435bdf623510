#include "VN2d_RtaEyeButton2.h"
#include "VN2d_IconPaths.h"

void VN2d_RtaEyeButton2::RtaEyeButton::paintButton (juce::Graphics& g, bool, bool down)
{
    paintEye (g, down || getToggleState());
}

VN2d_RtaEyeButton2::VN2d_RtaEyeButton2()
{
    eye.setOpaque (false);
    eye.setClickingTogglesState (true);
    eye.onClick = [this]
    {
        if (onClick)
            onClick();
    };
    addAndMakeVisible (eye);
}

VN2d_RtaEyeButton2::~VN2d_RtaEyeButton2() = default;

void VN2d_RtaEyeButton2::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto f = juce::roundToInt (0.75f * (float) H);
    margin = juce::roundToInt ((float) (H - f) / 2.0f);
    eye.setBounds (W - f - margin, margin, f, f);

    const auto m = (float) margin;
    tab = VN2d_IconPaths::rtaTab ((float) W, (float) H, m);

    shadowRadius = juce::jmax (1, juce::roundToInt (1.15f * m));
    shadow = {};
    if (W <= 0 || H <= 0)
        return;

    // Rendered at twice the size and drawn down, so the blur's edge stays smooth on any screen.
    juce::Image large (juce::Image::ARGB, 2 * W, 2 * H, true);
    {
        juce::Graphics g (large);
        auto doubled = tab;
        doubled.applyTransform (juce::AffineTransform::scale (2.0f));
        const FigmaShadow figma { VN2d::Colours::background, {}, shadowRadius, 0 };
        figma.drawOuterShadowForPath (g, doubled, true);
    }
    shadow = juce::Image (juce::Image::ARGB, W, H, true);
    juce::Graphics g (shadow);
    g.drawImageTransformed (large, juce::AffineTransform::scale (0.5f));
}

void VN2d_RtaEyeButton2::paint (juce::Graphics& g)
{
    if (shadow.isValid())
        g.drawImageAt (shadow, 0, 0);
    g.setColour (VN2d::Colours::background);
    g.fillPath (tab);
}
