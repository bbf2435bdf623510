#include "QfFftDefault_LAF.h"

#include "QfFftSlider.h"

bool QfFftDefault_LAF::isLight (juce::Colour c)
{
    const auto r = c.getFloatRed(), g = c.getFloatGreen(), b = c.getFloatBlue();
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b) >= 0.5f;
}

void QfFftDefault_LAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const bool enabled = button.isEnabled();

    if (button.getName() == "POWER")
    {
        const auto u = (float) juce::roundToInt (h / 7.0f);
        drawTickBox (g, button, 2.0f, 2.0f + u, w - 4.0f, h - 4.0f - 2.0f * u, button.getToggleState(), enabled,
                     highlighted, down);
        g.setColour (powerCaptionColour);
        g.setFont (juce::Font (juce::jmax (0.1f, u / 1.1f)));
        g.drawFittedText (button.getName(), 0, 0, (int) w, (int) u, juce::Justification::centred, 10);
        return;
    }

    drawTickBox (g, button, 2.0f, 2.0f, w - 4.0f, h - 4.0f, button.getToggleState(), enabled, highlighted, down);
    g.setColour (isLight (tickColour) ? juce::Colours::black : juce::Colours::white);
    g.setFont (juce::Font (juce::jmax (0.1f, (h - 14.0f) / 1.1f)));
    g.drawFittedText (button.getName(), 7, 7, (int) w - 14, (int) h - 14, juce::Justification::centred, 10);
}

void QfFftDefault_LAF::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                    bool ticked, bool, bool highlighted, bool down)
{
    const juce::Rectangle<float> box (x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h));
    g.setColour (component.findColour (juce::ToggleButton::tickDisabledColourId));
    g.drawRect (box, 2.0f);

    tickColour = component.findColour (juce::ToggleButton::tickColourId);

    const auto inset = [&box] (float by)
    {
        return juce::Rectangle<float> (box.getX() + by, box.getY() + by, juce::jmax (0.0f, box.getWidth() - 2.0f * by),
                                       juce::jmax (0.0f, box.getHeight() - 2.0f * by));
    };

    const auto cover = [&g] (juce::Rectangle<float> area, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRect (area);
    };

    if (down)
    {
        const auto inner = inset (5.0f);
        cover (inner, tickColour);
        cover (inner, juce::Colours::black.withAlpha ((juce::uint8) (ticked ? 0x1a : 0x80)));
        cover (inner, juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
    }
    else if (ticked)
    {
        const auto inner = inset (4.5f);
        cover (inner, tickColour);

        if (highlighted)
            cover (inner, juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
    }
    else
    {
        const auto inner = inset (4.0f);
        cover (inner, tickColour);
        cover (inner, juce::Colours::black.withAlpha ((juce::uint8) 0x80));

        if (highlighted)
            cover (inner, juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
    }
}

void QfFftDefault_LAF::drawNeedle (juce::Graphics& g, juce::Point<float> centre, float radius, float angle)
{
    juce::Path needle;
    needle.addRectangle (centre.x - 0.5f, centre.y - radius, 1.0f, radius - radius / 6.0f);
    g.fillPath (needle, juce::AffineTransform::rotation (angle, centre.x, centre.y));
}

void QfFftDefault_LAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                         float startAngle, float endAngle, juce::Slider& slider)
{
    const auto sliderHeight = slider.getHeight();
    const auto captionHeight = juce::roundToInt ((float) sliderHeight / 7.0f);
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.setFont (juce::Font (juce::jmax (0.1f, (float) captionHeight / 1.1f)));
    g.drawFittedText (slider.getName(), x, 0, slider.getWidth(), captionHeight, juce::Justification::centred, 1);

    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (10.0f);
    const auto radius = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;

    if (radius <= 0.0f)
        return;

    const auto centre = area.getCentre();
    juce::Path disc;
    disc.addEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));

    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (disc);

    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
    g.setColour (slider.isEnabled() ? fill : fill.withAlpha ((juce::uint8) 0xbf));
    g.fillPath (disc);

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (disc, juce::PathStrokeType (radius / 5.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    if (auto* knob = dynamic_cast<QfFftSlider*> (&slider))
    {
        // Painting never moves the needle: the knob's frame step does.
        knob->followValue();

        if (knob->trailStep != 0.0f)
        {
            const auto strength = std::abs (knob->trailStep) > 0.01f
                                      ? 1.0f
                                      : juce::jlimit (0.0f, 1.0f, (std::abs (knob->trailStep) - QfFftSlider::arrivalStep) / 0.009f);

            for (int i = 0; i < 100; ++i)
            {
                g.setColour (thumb.withMultipliedAlpha (juce::jlimit (0.0f, 1.0f, strength * (float) i / 100.0f)));
                drawNeedle (g, centre, radius, knob->trailStart + (float) i * knob->trailStep / 10.0f);
            }
        }

        g.setColour (thumb);
        drawNeedle (g, centre, radius, knob->getTargetAngle());
        return;
    }

    g.setColour (thumb);
    drawNeedle (g, centre, radius, startAngle + position * (endAngle - startAngle));
}

juce::Label* QfFftDefault_LAF::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, 0.5f * (float) slider.getTextBoxHeight())));
    return label;
}

juce::Slider::SliderLayout QfFftDefault_LAF::getSliderLayout (juce::Slider& slider)
{
    const auto w = slider.getWidth(), h = slider.getHeight();
    const auto boxWidth = juce::roundToInt ((float) w / 1.25f);
    const auto boxHeight = juce::roundToInt ((float) h / 5.5f);
    const auto c = juce::jmin (h, juce::roundToInt ((float) h / 7.0f));

    juce::Slider::SliderLayout layout;
    layout.textBoxBounds = { (w - boxWidth) / 2, h - boxHeight - juce::roundToInt ((float) h / 20.0f), boxWidth, boxHeight };
    layout.sliderBounds = { 0, c, w, h - c - juce::jmin (h - c, boxHeight) };
    return layout;
}
