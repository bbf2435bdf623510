#include "VN2_Button_hud.h"

#include "EditorLayout.h"
#include "PathPlacement.h"
#include <gui/look/Palettes.h>

VN2_Button_hud::VN2_Button_hud (VN2_Pictograms::PictName pictogramName, ShapeVariant variant)
    : QfNeuMorphComponent (juce::String()), shapeVariant (variant), pictName (pictogramName)
{
    // Both shadows in the accent colour: the sibling shows as a glow around the button.
    outerNeu->lightShadow.colour = VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x33);
    outerNeu->darkShadow.colour = VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x33);
    selectNeuToDisplay (NeuMorphVariant::outer);

    if (pictName >= VN2_Pictograms::engage && pictName <= VN2_Pictograms::clipperCanvasThinPart)
        pictogram = std::make_unique<juce::Path> (VN2_Pictograms::load (pictName));

    setToggleable (true);
    setClickingTogglesState (true);
    setToggleState (false, juce::dontSendNotification);
}

VN2_Button_hud::~VN2_Button_hud()
{
    stopTimer();
}

void VN2_Button_hud::updateScale()
{
    const auto layout = EditorLayout::of (*this);
    scale = layout.uiScale;
    outlineThickness = layout.outlineThickness;
}

juce::Path VN2_Button_hud::getComponentShape() const
{
    const auto w = (float) getWidth(), h = (float) getHeight(), c = 10.0f * scale;
    juce::Path p;

    switch (shapeVariant)
    {
        case chamferTopLeftBottomRight:
            p.startNewSubPath (c, 0.0f);
            p.lineTo (w, 0.0f);
            p.lineTo (w, h - c);
            p.lineTo (w - c, h);
            p.lineTo (0.0f, h);
            p.lineTo (0.0f, c);
            p.closeSubPath();
            break;
        case chamferBottomRight:
            p.startNewSubPath (0.0f, 0.0f);
            p.lineTo (w, 0.0f);
            p.lineTo (w, h - c);
            p.lineTo (w - c, h);
            p.lineTo (0.0f, h);
            p.closeSubPath();
            break;
        case chamferTopLeft:
            p.startNewSubPath (c, 0.0f);
            p.lineTo (w, 0.0f);
            p.lineTo (w, h);
            p.lineTo (0.0f, h);
            p.lineTo (0.0f, c);
            p.closeSubPath();
            break;
        default:
            break;
    }

    return p;
}

void VN2_Button_hud::prepareHudImage()
{
    const auto s2 = 2.0f * scale;
    const auto m = 2.0f * outlineThickness;
    const auto iw = 2 * getWidth(), ih = 2 * getHeight();
    if (iw < 1 || ih < 1)
        return;

    ++renderCount;

    if (pictogram != nullptr)
    {
        const auto box = VN2_Pictograms::designBox (pictName);
        juce::Rectangle<float> target;

        if (getName().isEmpty())
        {
            target = juce::Rectangle<float> (box.getWidth() * s2, box.getHeight() * s2)
                         .withCentre ({ (float) iw / 2.0f, (float) ih / 2.0f });
        }
        else
        {
            target = { (box.getX() + 4.0f) * s2, (box.getY() + 4.0f) * s2, box.getWidth() * s2, box.getHeight() * s2 };
            textArea = { juce::roundToInt (15.0f * s2), 0, juce::roundToInt ((float) iw - 15.0f * s2), ih };
        }

        pictogramTransform = PathPlacement::fitCentred (pictogram->getBounds(), target);
    }
    else
    {
        textArea = { 0, 0, iw, ih };
    }

    const auto face = PathPlacement::stretchedOnto (getComponentShape(), { m, m, (float) iw - 2.0f * m, (float) ih - 2.0f * m });
    const juce::PathStrokeType stroke (m, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    juce::Path label;
    qf_path_helpers::addTextToPath (label, juce::Font (14.0f * s2, juce::Font::bold), getName(), (float) textArea.getX(),
                                    (float) textArea.getY(), (float) textArea.getWidth(), (float) textArea.getHeight(),
                                    juce::Justification::centred, 1, 0.7f, false);

    const auto draw = [&] (juce::Image& image, bool on)
    {
        image = juce::Image (juce::Image::ARGB, iw, ih, true);
        juce::Graphics g (image);

        g.setColour (on ? VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x73) : VN2_Colours::ButtonHudBkg);
        g.fillPath (face);
        g.setColour (VN2_Colours::Main_color);
        g.strokePath (face, stroke);

        if (pictogram != nullptr)
            g.fillPath (*pictogram, pictogramTransform);

        if (on)
            FigmaShadow { VN2_Colours::Background, {}, juce::roundToInt (5.0f * s2), 0 }.drawOuterShadowForPath (g, label, true);

        g.setColour (VN2_Colours::Main_color);
        g.fillPath (label);
    };

    draw (offImage, false);
    draw (onImage, true);
}

void VN2_Button_hud::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    updateScale();
    outerNeu->spread = 0;
    outerNeu->blur = juce::roundToInt (10.0f * scale);
    outerNeu->distance = 0;

    if (redrawNow || ! offImage.isValid() || offImage.getWidth() == 0)
    {
        redrawNow = false;
        stopTimer();
        prepareHudImage();
    }
    else
    {
        if (! isTimerRunning())
        {
            resizeSnapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
            ++snapshotCount;
        }
        startTimer (100);
    }

    repaint();
}

void VN2_Button_hud::timerCallback()
{
    prepareHudImage();
    stopTimer();
    repaint();
}

void VN2_Button_hud::paintButton (juce::Graphics& g, bool, bool)
{
    if (isTimerRunning())
    {
        if (resizeSnapshot.isValid())
            g.drawImageTransformed (resizeSnapshot,
                                    juce::AffineTransform::scale ((float) getWidth() / (float) resizeSnapshot.getWidth()));
        return;
    }

    const auto on = getToggleState();
    selectNeuToDisplay (on ? NeuMorphVariant::outer : NeuMorphVariant::none);

    const auto& image = on ? onImage : offImage;
    if (image.isValid())
        g.drawImageTransformed (image, juce::AffineTransform::scale (0.5f));
}

void VN2_Button_hud::applyEnablementAlpha()
{
    const auto alpha = isEnabled() ? 1.0f : 0.25f;
    outerNeu->setAlpha (alpha);
    setAlpha (alpha);
}

void VN2_Button_hud::enablementChanged()
{
    applyEnablementAlpha();
    QfNeuMorphComponent::enablementChanged();
    repaint();
}

void VN2_Button_hud::parentHierarchyChanged()
{
    QfNeuMorphComponent::parentHierarchyChanged();
    // The framework reports no enablement change when the button joins a panel that is already disabled.
    applyEnablementAlpha();
}
