void MenuBarShapeButton::setShape (const juce::Path& newShape)
{
    const auto hadShape = ! shape.isEmpty();
    const auto oldHeight = shape.getBounds().getHeight();

    shape = newShape;

    if (hadShape)
        setContentHeight (oldHeight);
}

void MenuBarShapeButton::setContentHeight (float height)
{
    if (shape.isEmpty())
        return;

    const auto margin = ((float) getHeight() - height) / 2.0f;
    fitPathInto (shape, { margin, margin, (float) getWidth() - 2.0f * margin, height });
    repaint();
}

int MenuBarShapeButton::getContentWidthForHeight (float height)
{
    const auto bounds = shape.getBounds();
    if (shape.isEmpty() || bounds.getHeight() <= 0.0f)
        return 0;

    return (int) (bounds.getWidth() * height / bounds.getHeight());
}

void MenuBarShapeButton::resized()
{
    if (shape.isEmpty())
        return;

    const auto bounds = shape.getBounds();
    shape.applyTransform (juce::AffineTransform::translation (getLocalBounds().toFloat().getCentre()
                                                              - bounds.getCentre()));
    repaint();
}

void MenuBarShapeButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    if (shape.isEmpty())
        return;

    g.setColour (getContentColour());

    if (! isButtonDown)
    {
        g.fillPath (shape);
        return;
    }

    auto pressed = shape;
    const auto bounds = shape.getBounds();
    fitPathInto (pressed, bounds.reduced (pressFactor * bounds.getWidth(), pressFactor * bounds.getHeight()));
    g.fillPath (pressed);
}
