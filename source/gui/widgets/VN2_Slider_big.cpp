#include "VN2_Slider_big.h"

#include "EditorLayout.h"
#include <gui/look/Palettes.h>

VN2_Slider_big::ValueTextLabel::ValueTextLabel (VN2_Slider_big& owningSlider,
                                                std::function<double (const juce::String&)> textParser)
    : owner (owningSlider), parser (std::move (textParser))
{
    // A typed value is one gesture of its own, as a wheel notch is.
    onTextChange = [this]
    {
        const auto text = getText();
        const auto value = parser ? parser (text) : owner.getValueFromText (text);

        if (owner.onDragStart)
            owner.onDragStart();
        owner.setValue (value, juce::sendNotificationSync);
        owner.updateValueText();
        if (owner.onDragEnd)
            owner.onDragEnd();
    };
}

juce::TextEditor* VN2_Slider_big::ValueTextLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setMultiLine (true, true);
    editor->setJustification (juce::Justification::centred);
    return editor;
}

VN2_Slider_big::VN2_Slider_big (const juce::String& componentName)
    : QfSlider (componentName), valueLabel (*this, {})
{
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderSnapsToMousePosition (false);
    setUpLabel (valueLabel);
}

VN2_Slider_big::~VN2_Slider_big()
{
    stopTimer();
}

void VN2_Slider_big::setUpLabel (ValueTextLabel& label)
{
    label.setEditable (false, true, true);

    for (auto id : { juce::Label::backgroundColourId, juce::Label::outlineColourId, juce::Label::backgroundWhenEditingColourId,
                     juce::Label::outlineWhenEditingColourId })
        label.setColour (id, juce::Colours::transparentWhite);

    label.setColour (juce::Label::textColourId, VN2_Colours::Main_color);
    label.setColour (juce::Label::textWhenEditingColourId, VN2_Colours::Main_color);

    addAndMakeVisible (label);
    // Presses, drags, wheel turns and hovering over the text act on the slider.
    label.addMouseListener (this, true);
}

void VN2_Slider_big::updateValueText()
{
    valueLabel.setText (getTextFromValue ((double) (float) getValue()), juce::dontSendNotification);
}

void VN2_Slider_big::setValuBoxBounds()
{
    valueLabel.setBounds (valueBoxArea);
    valueLabel.setFont (juce::Font (15.0f * uiScale));
    valueLabel.setJustificationType (juce::Justification::centred);
}

void VN2_Slider_big::setTextBoxVisible (bool shouldBeVisible)
{
    valueLabel.setVisible (shouldBeVisible);
}

void VN2_Slider_big::mouseDown (const juce::MouseEvent& event)
{
    juce::Slider::mouseDown (event);
    updateValueText();
}

void VN2_Slider_big::mouseDrag (const juce::MouseEvent& event)
{
    juce::Slider::mouseDrag (event);
    updateValueText();
}

void VN2_Slider_big::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    juce::Slider::mouseWheelMove (event, wheel);
    updateValueText();
}

void VN2_Slider_big::colourText (juce::Label& label) const
{
    label.setColour (juce::Label::textColourId, VN2_Colours::Main_color.withAlpha ((juce::uint8) (isEnabled() ? 255 : 64)));
}

void VN2_Slider_big::enablementChanged()
{
    colourText (valueLabel);
    juce::Slider::enablementChanged();
}

void VN2_Slider_big::timerCallback()
{
    prepareSliderImage();
    setTextBoxVisible (true);
    stopTimer();
    repaint();
}

void VN2_Slider_big::buildSegments()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = uiScale, t = lineThickness;

    // A slider too narrow for one segment has none: the pitch below would divide by zero.
    const auto count = juce::roundToInt (w * 31.0f / 100.0f);
    segmentPaths.assign ((size_t) juce::jmax (0, count), {});
    if (count <= 0)
        return;

    const auto e = (w - 8.0f * s - 2.0f * t) / (float) count;
    const auto f = e - e / 3.0f;
    const auto x0 = e / 6.0f + 4.0f * s + t;
    const auto y0 = h - 7.0f * s;
    const auto y1 = y0 + 6.0f * s - t;
    const auto c = f / 1.25f;

    for (int i = 0; i < count; ++i)
    {
        auto& p = segmentPaths[(size_t) i];
        const auto x = (float) i * e + x0;

        if (i == count - 1)
        {
            p.startNewSubPath (x, y0);
            p.lineTo (x + f - c, y0);
            p.lineTo (x + f, y0 + c);
            p.lineTo (x + f, y1 - c);
            p.lineTo (x + f - c, y1);
            p.lineTo (x, y1);
            p.closeSubPath();
        }
        else if (i == 0)
        {
            p.startNewSubPath (x + c, y0);
            p.lineTo (x + f, y0);
            p.lineTo (x + f, y1);
            p.lineTo (x + c, y1);
            p.lineTo (x, y1 - c);
            p.lineTo (x, y0 + c);
            p.closeSubPath();
        }
        else
        {
            p.addRectangle (x, y0, f, y1 - y0);
        }
    }
}

void VN2_Slider_big::resized()
{
    juce::Slider::resized();

    if (getWidth() < 1 || getHeight() < 1)
        return;

    const auto layout = EditorLayout::of (*this);
    uiScale = layout.uiScale;
    lineThickness = layout.outlineThickness;
    buildSegments();

    if (! sliderImage.isValid() || sliderImage.getWidth() == 0)
    {
        prepareSliderImage();
        return;
    }

    // A drag-resize changes the size many times a second: one snapshot at the start, one render at the end.
    if (isTimerRunning())
    {
        stopTimer();
    }
    else
    {
        resizeSnapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
        ++snapshotCount;
        setTextBoxVisible (false);
    }

    startTimer (100);
    repaint();
}

void VN2_Slider_big::prepareSliderImage()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    if (W < 1.0f || H < 1.0f)
        return;

    ++renderCount;
    const auto s = uiScale, t = lineThickness;

    valueBoxArea = { 0, juce::roundToInt (17.0f * s), getWidth(), juce::roundToInt (H - 25.0f * s) };
    setValuBoxBounds();

    const auto polygon = [] (std::initializer_list<juce::Point<float>> points)
    {
        juce::Path p;
        p.startNewSubPath (*points.begin());
        for (auto it = points.begin() + 1; it != points.end(); ++it)
            p.lineTo (*it);
        p.closeSubPath();
        return p;
    };

    auto frame = polygon ({ { t + 5 * s, t + 17 * s }, { W - 5 * s - t, t + 17 * s }, { W - t, t + 22 * s }, { W - t, H - 13 * s },
                            { W - 5 * s - t, H - 8 * s }, { t + 5 * s, H - 8 * s }, { t, H - 13 * s }, { t, t + 22 * s } });
    auto housing = polygon ({ { t + 5 * s, H - 8 * s }, { W - 5 * s - t, H - 8 * s }, { W - 3 * s - t, H - 6 * s },
                              { W - 3 * s - t, H - 2 * s - t }, { W - 5 * s - t, H - t }, { t + 5 * s, H - t },
                              { t + 3 * s, H - 2 * s - t }, { t + 3 * s, H - 6 * s } });

    hasTitle = getName().isNotEmpty();
    if (hasTitle)
    {
        titlePath.clear();
        qf_path_helpers::addTextToPath (titlePath, juce::Font (12.0f * s, juce::Font::bold), getName(), 0.0f, 0.0f, W,
                                        17.0f * s, juce::Justification::centred, 1, 0.0f, false);
    }

    // The glow has the shape of a typical value, so it does not follow the text while the value moves.
    juce::Path glow;
    qf_path_helpers::addTextToPath (glow, juce::Font (16.0f * s, juce::Font::bold), "+7.5" + getTextValueSuffix(),
                                    (float) valueBoxArea.getX(), (float) valueBoxArea.getY(), (float) valueBoxArea.getWidth(),
                                    (float) valueBoxArea.getHeight(), juce::Justification::centred, 1, 0.0f, false);

    const auto doubled = juce::AffineTransform::scale (2.0f);
    for (auto* p : { &frame, &housing, &glow })
        p->applyTransform (doubled);

    sliderImage = juce::Image (juce::Image::ARGB, 2 * getWidth(), 2 * getHeight(), true);
    juce::Graphics g (sliderImage);
    const juce::PathStrokeType stroke (2.0f * t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    g.setColour (VN2_Colours::ButtonHudBkg);
    g.fillPath (frame);
    g.fillPath (housing);
    g.setColour (VN2_Colours::Main_color);
    g.strokePath (frame, stroke);
    g.strokePath (housing, stroke);

    FigmaShadow { VN2_Colours::Main_color, {}, juce::roundToInt (20.0f * s), 0 }.drawOuterShadowForPath (g, glow, true);
}

int VN2_Slider_big::getNumLitSegments() const
{
    const auto lo = (float) getMinimum(), hi = (float) getMaximum();
    const auto count = (int) segmentPaths.size();
    if (! (hi > lo) || count == 0)
        return 0;

    return juce::jlimit (0, count, juce::roundToInt (((float) getValue() - lo) * (float) count / (hi - lo)));
}

void VN2_Slider_big::paint (juce::Graphics& g)
{
    const auto opacity = isEnabled() ? 1.0f : 0.25f;
    g.setOpacity (opacity);

    if (isTimerRunning())
    {
        if (resizeSnapshot.isValid())
            g.drawImageTransformed (resizeSnapshot,
                                    juce::AffineTransform::scale ((float) getWidth() / (float) resizeSnapshot.getWidth()));
        return;
    }

    if (sliderImage.isValid())
        g.drawImageTransformed (sliderImage, juce::AffineTransform::scale (0.5f));

    g.setColour (VN2_Colours::Main_color.withAlpha ((juce::uint8) (opacity >= 1.0f ? 255 : juce::roundToInt (opacity * 255.0f))));
    const auto lit = getNumLitSegments();
    for (int i = 0; i < lit; ++i)
        g.fillPath (segmentPaths[(size_t) i]);

    // The title keeps its strength when the slider is disabled.
    if (hasTitle)
    {
        g.setColour (VN2_Colours::Main_color);
        g.fillPath (titlePath);
    }
}
