namespace MenuBarIcons
{
namespace
{
juce::Path stroked (const juce::Path& centreLine, float thickness)
{
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, centreLine);
    return outline;
}
} // namespace

juce::Path mainMenu()
{
    // Three bars, a little narrower than the icon is high: the bar fits icons by their height.
    juce::Path bars;
    for (int i = 0; i < 3; ++i)
        bars.addRoundedRectangle (0.0f, 9.0f * (float) i, 20.0f, 3.4f, 1.7f);
    return bars;
}

juce::Path undo()
{
    // A hook bending back to the left, ending in an arrow head; a little narrower than high.
    juce::Path line;
    line.startNewSubPath (7.0f, 9.0f);
    line.lineTo (15.0f, 9.0f);
    line.cubicTo (22.0f, 9.0f, 22.0f, 23.0f, 15.0f, 23.0f);
    line.lineTo (8.0f, 23.0f);

    auto icon = stroked (line, 3.0f);
    juce::Path head;
    head.addTriangle (0.5f, 9.0f, 9.0f, 2.5f, 9.0f, 15.5f);
    icon.addPath (head);
    icon.setUsingNonZeroWinding (true);
    return icon;
}

juce::Path redo()
{
    auto icon = undo();
    const auto bounds = icon.getBounds();
    icon.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (bounds.getX() + bounds.getRight(), 0.0f));
    return icon;
}

juce::Path previousArrow()
{
    juce::Path arrow;
    arrow.addTriangle (0.0f, 5.0f, 8.0f, 0.0f, 8.0f, 10.0f);
    return arrow;
}

juce::Path nextArrow()
{
    juce::Path arrow;
    arrow.addTriangle (8.0f, 5.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    return arrow;
}

juce::Path usb()
{
    // The trident: a stem with an arrow head, a round branch on the left and a square one on the right.
    juce::Path lines;
    lines.startNewSubPath (12.0f, 5.0f);
    lines.lineTo (12.0f, 25.0f);
    lines.startNewSubPath (12.0f, 19.0f);
    lines.lineTo (5.5f, 15.0f);
    lines.lineTo (5.5f, 11.0f);
    lines.startNewSubPath (12.0f, 16.5f);
    lines.lineTo (18.5f, 12.5f);
    lines.lineTo (18.5f, 9.5f);

    auto icon = stroked (lines, 1.8f);
    icon.addTriangle (12.0f, 0.0f, 8.5f, 5.5f, 15.5f, 5.5f);
    icon.addEllipse (3.2f, 8.2f, 4.6f, 4.6f);
    icon.addRectangle (16.3f, 6.0f, 4.4f, 4.4f);
    icon.addEllipse (9.2f, 23.0f, 5.6f, 5.6f);
    icon.setUsingNonZeroWinding (true);
    return icon;
}
} // namespace MenuBarIcons
