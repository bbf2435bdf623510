#include "VN2d_SettingsSwitch.h"
#include "VN2d_LAF_Methods.h"
#include "VN2d_WidgetScale.h"

// Fewer than one position would divide the width by zero or less: such a switch is a one-position switch.
VN2d_SettingsSwitch::VN2d_SettingsSwitch (int numPositions) : positions (juce::jmax (1, numPositions))
{
    for (int i = 0; i < positions; ++i)
    {
        labels.add ("-");
        segments.add ({});
    }
}

VN2d_SettingsSwitch::~VN2d_SettingsSwitch() = default;

void VN2d_SettingsSwitch::defineValuesText (juce::Array<juce::String> newLabels)
{
    labels = std::move (newLabels);
}

void VN2d_SettingsSwitch::setValue (int v)
{
    if (positions >= 2)
        selected = juce::jlimit (-1, positions - 1, v);
    else
        selected = (latching && v != 0) ? 0 : -1;
    repaint();
}

int VN2d_SettingsSwitch::getValue() const
{
    if (! latching)
        return 0;
    if (positions < 2)
        return selected == 0 ? 1 : 0;
    return selected;
}

void VN2d_SettingsSwitch::setLatching (bool shouldLatch)
{
    if (positions >= 2 || shouldLatch)
        return;

    latching = false;
    selected = -1;
    repaint();
    if (onClick)
        onClick();
}

void VN2d_SettingsSwitch::mouseExit (const juce::MouseEvent&)
{
    pressed = -1;
    repaint();
}

void VN2d_SettingsSwitch::mouseDown (const juce::MouseEvent& e)
{
    if (positions < 2)
    {
        pressed = 0;
        selected = (latching && selected != 0) ? 0 : -1;
    }
    else
    {
        const auto px = (float) e.getPosition().x;
        const auto py = (float) e.getPosition().y;
        int hit = -1;
        for (int i = 0; i < positions && hit < 0; ++i)
        {
            const auto& r = segments.getReference (i);
            if (r.getX() <= px && px < r.getRight() && r.getY() <= py && py < r.getBottom())
                hit = i;
        }

        if (hit < 0)
            return;

        pressed = hit;
        selected = hit;
    }

    repaint();
    if (onClick)
        onClick();
}

void VN2d_SettingsSwitch::mouseUp (const juce::MouseEvent&)
{
    pressed = -1;
    repaint();
}

void VN2d_SettingsSwitch::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (VN2d::Colours::darkGrey2);
    g.fillRoundedRectangle (box, boxCorner);
    g.setColour (VN2d::Colours::lightFrame1);
    g.drawRoundedRectangle (box, boxCorner, lineThickness);
    g.setFont (font);

    for (int i = 0; i < positions; ++i)
    {
        const auto& segment = segments.getReference (i);
        // A segment the owner gave no label stays empty.
        const auto label = i < labels.size() ? labels[i] : juce::String();
        const auto textArea = segment.toNearestInt();

        if (i == selected)
        {
            g.setColour (VN2d::Colours::darkRed);
            g.fillRoundedRectangle (segment, segmentCorner);
            g.setColour (VN2d::Colours::white);
        }
        else
        {
            g.setColour (VN2d::Colours::lightGrey);
        }
        g.drawFittedText (label, textArea, juce::Justification::centred, 1, 0.0f);

        if (i == pressed)
        {
            g.setColour (juce::Colour (0x44000000));
            g.drawFittedText (label, textArea, juce::Justification::centred, 1, 0.0f);
        }
    }
}

void VN2d_SettingsSwitch::resized()
{
    scale = VN2d_WidgetScale::ofMetersWindow (*this);
    font = juce::Font ("Helvetica Neue", "Regular", 16.0f * scale);
    lineThickness = scale;
    boxCorner = 5.0f * scale;
    box = getLocalBounds().toFloat().reduced (scale / 2.0f);
    segmentInset = 3.0f * scale + scale / 2.0f;
    segmentCorner = boxCorner - 3.0f * scale;

    // A switch smaller than its insets has empty segments, not negative ones.
    const auto w = juce::jmax (0.0f, ((float) getWidth() - 2.0f * segmentInset) / (float) positions);
    const auto h = juce::jmax (0.0f, (float) getHeight() - 2.0f * segmentInset);
    for (int i = 0; i < positions; ++i)
        segments.set (i, { segmentInset + (float) i * w, segmentInset, w, h });
}
