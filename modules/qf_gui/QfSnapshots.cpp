namespace
{
// The two cells as stated, not as measured from the rounded corner points.
const juce::Rectangle<float> numberCells (qf_segment_digits::cellLeft, qf_segment_digits::cellTop,
                                          2.0f * qf_segment_digits::cellWidth, qf_segment_digits::cellHeight);
} // namespace

QfSnapshots::SnapshotNumber::SnapshotNumber (int numberToShow)
    : juce::Button ("SnapButton_" + juce::String (numberToShow)), number (numberToShow)
{
    setClickingTogglesState (true);

    qf_segment_digits::addCell (cellPath, 0.0f);
    qf_segment_digits::addCell (cellPath, qf_segment_digits::cellWidth);
    qf_segment_digits::addDigit (digitPath, number / 10 % 10, 0.0f);
    qf_segment_digits::addDigit (digitPath, number % 10, qf_segment_digits::cellWidth);
}

void QfSnapshots::SnapshotNumber::resized()
{
    const auto s = (23.0f / 30.0f) * faceArea.getHeight() / qf_segment_digits::cellHeight;
    const auto scaledCentre = numberCells.getCentre() * s;
    pathTransform = juce::AffineTransform::scale (s).translated (faceArea.getCentre() - scaledCentre);
}

void QfSnapshots::SnapshotNumber::paintButton (juce::Graphics& g, bool, bool)
{
    shadow.radius = (int) (faceArea.getWidth() / 10.0f);
    shadow.offset = { 0, (int) (faceArea.getHeight() / 15.0f) };

    juce::Path face;
    face.addRoundedRectangle (faceArea, faceArea.getWidth() / 10.0f);

    g.setColour (offColour);
    g.fillPath (face);

    g.setColour (onColour.interpolatedWith (offColour, 0.95f));
    g.fillPath (cellPath, pathTransform);

    g.setColour (getToggleState() ? onColour : onColour.withBrightness (0.4f));
    g.fillPath (digitPath, pathTransform);

    shadow.drawInnerShadowForPath (g, face);
}

QfSnapshots::QfSnapshots()
{
    for (int i = 0; i < numSnapshots; ++i)
        buttons[(size_t) i] = std::make_unique<SnapshotNumber> (i + 1);

    for (int i = 0; i < numSnapshots; ++i)
    {
        auto& button = *buttons[(size_t) i];
        button.setRadioGroupId (radioGroup);
        addAndMakeVisible (button);

        // Keys hand their enter and exit to the bar, which reports the bar as a whole.
        button.addMouseListener (this, false);

        button.onClick = [this, safeButton = juce::Component::SafePointer<juce::Button> (&button), i]
        {
            if (onSnapshotClicked == nullptr || safeButton == nullptr)
                return;

            if (safeButton->getToggleState())
                onSnapshotClicked (i);
        };
    }
}

QfSnapshots::~QfSnapshots()
{
    for (auto& button : buttons)
        button->removeMouseListener (this);
}

bool QfSnapshots::isOverBarOrKeys (const juce::MouseEvent& e) const
{
    // The keys lie inside the bar, so being over either is being inside the bar's bounds.
    return getLocalBounds().toFloat().contains (e.getEventRelativeTo (const_cast<QfSnapshots*> (this)).position);
}

void QfSnapshots::mouseEnter (const juce::MouseEvent& e)
{
    if (hovered || ! isOverBarOrKeys (e))
        return;

    hovered = true;
    if (onHoverFunc != nullptr)
        onHoverFunc (true);
}

void QfSnapshots::mouseExit (const juce::MouseEvent& e)
{
    if (! hovered || isOverBarOrKeys (e))
        return;

    hovered = false;
    if (onHoverFunc != nullptr)
        onHoverFunc (false);
}

void QfSnapshots::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void QfSnapshots::resized()
{
    const auto w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;

    // A grid of 97 by 9 units, scaled to fit.
    const auto u = (float) h / (float) w >= 9.0f / 97.0f ? (float) w / 97.0f : (float) h / 9.0f;
    const auto cellW = (int) (6.0f * u), cellH = (int) (4.0f * u);
    const auto x0 = (w - 16 * cellW) / 2, y0 = (h - 2 * cellH) / 2;

    // Each face is centred in its own cell: the cells are whole pixels, so faces spaced on the unit grid would
    // drift out of the outer cells and lose their corners there.
    const auto faceW = juce::jmin (5.0f * u, (float) cellW), faceH = juce::jmin (3.0f * u, (float) cellH);
    const juce::Rectangle<float> face (((float) cellW - faceW) / 2.0f, ((float) cellH - faceH) / 2.0f, faceW, faceH);

    for (int i = 0; i < numSnapshots; ++i)
    {
        const auto column = i % 16, row = i / 16;
        auto& button = *buttons[(size_t) i];
        const juce::Rectangle<int> cell (x0 + column * cellW, y0 + row * cellH, cellW, cellH);

        button.faceArea = face;
        button.setBounds (cell);
        button.resized();
    }

    repaint();
}

QfSnapshotsAnimated::QfSnapshotsAnimated()
{
    addAndMakeVisible (snapshots);
}

void QfSnapshotsAnimated::setShown (bool shouldBeShown)
{
    const auto w = snapshots.getWidth(), h = snapshots.getHeight();
    snapshots.setBounds (0, shouldBeShown ? 0 : -h, w, h);
    snapshots.setVisible (shouldBeShown);
    state = shouldBeShown ? shown : hidden;
}

void QfSnapshotsAnimated::paint (juce::Graphics& g)
{
    g.fillAll (snapshots.backgroundColour);
}

void QfSnapshotsAnimated::resized()
{
    snapshots.setBounds (0, state == shown ? 0 : -getHeight(), getWidth(), getHeight());
}
