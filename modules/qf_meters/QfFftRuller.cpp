QfFftRuller::QfFftRuller() = default;

void QfFftRuller::setChartRulerBounds (const int&, const int&, const int& width, const int& height)
{
    rulerWidth = (float) width;
    rulerHeight = (float) height;
    textChanged.exchange (true);
    linesChanged.exchange (true);
    specialChanged.exchange (true);
    cursorChanged = true;
}

void QfFftRuller::drawRullerOnlySpecial (juce::Graphics& g)
{
    bool expected = true;

    if (specialChanged.compare_exchange_strong (expected, false))
        updateSpecialPath (specialPath);

    g.setColour (specialColour);
    g.fillPath (specialPath);
}

void QfFftRuller::drawRullerOnlyCursor (juce::Graphics& g)
{
    if (! cursorVisible)
        return;

    if (cursorChanged)
    {
        updateCoursorTextPath (cursorTextPath);
        cursorChanged = false;
    }

    if (frequencyCursorImage.isValid())
        g.drawImage (frequencyCursorImage,
                     frequencyCursorLabelArea.translated (cursorX + frequencyCursorOffsetX, frequencyCursorOffsetY));

    if (levelCursorImage.isValid())
        g.drawImage (levelCursorImage,
                     levelCursorLabelArea.translated (levelCursorOffsetX, cursorY + levelCursorOffsetY));

    g.setColour (cursorTextColour);
    g.fillPath (cursorTextPath);
}

void QfFftRuller::addLabel (juce::Path& path, const juce::Font& font, const juce::String& text,
                            juce::Rectangle<float> area, juce::Justification justification) const
{
    qf_path_helpers::addTextToPath (path, font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                    justification, 1, 0.0f, false);
}

void QfFftRuller::updateTextPath (juce::Path& path)
{
    path.clear();

    const auto& area = levelLabelArea;
    addLabel (path, labelFont, qf_fft_ruler::plainNumber (maxLevelDb),
              area.translated (0.0f, area.getHeight() / 2.0f), juce::Justification::topRight);

    for (auto level : qf_fft_ruler::gridLevels (minLevelDb, maxLevelDb))
        addLabel (path, labelFont, qf_fft_ruler::plainNumber (level),
                  area.translated (0.0f, qf_fft_ruler::yOfLevel (level, minLevelDb, maxLevelDb, rulerHeight)),
                  juce::Justification::centredRight);

    for (const auto& mark : qf_fft_ruler::frequencyMarks (minFrequency, maxFrequency))
        if (mark.labelled)
            addLabel (path, labelFont, qf_fft_ruler::frequencyLabel (mark.frequency),
                      frequencyLabelArea.translated (qf_fft_ruler::xOfFrequency (mark.frequency, minFrequency,
                                                                                 maxFrequency, rulerWidth), 0.0f),
                      juce::Justification::centred);
}

void QfFftRuller::updateLinesPath (juce::Path& path)
{
    path.clear();

    for (auto level : qf_fft_ruler::gridLevels (minLevelDb, maxLevelDb))
        path.addRectangle (0.0f, qf_fft_ruler::yOfLevel (level, minLevelDb, maxLevelDb, rulerHeight) - lineThickness / 2.0f,
                           rulerWidth, lineThickness);

    for (const auto& mark : qf_fft_ruler::frequencyMarks (minFrequency, maxFrequency))
        path.addRectangle (qf_fft_ruler::xOfFrequency (mark.frequency, minFrequency, maxFrequency, rulerWidth) - lineThickness / 2.0f,
                           0.0f, lineThickness, rulerHeight);
}

void QfFftRuller::updateCoursorTextPath (juce::Path& path)
{
    path.clear();

    const float level = qf_fft_ruler::levelAtY (cursorY, minLevelDb, maxLevelDb, rulerHeight);
    addLabel (path, cursorFont, qf_fft_ruler::levelCursorText (level),
              levelCursorLabelArea.translated (levelCursorOffsetX, cursorY + levelCursorOffsetY),
              juce::Justification::centredRight);

    const double frequency = qf_fft_ruler::frequencyAtX (cursorX, minFrequency, maxFrequency, rulerWidth);
    addLabel (path, cursorFont, qf_fft_ruler::frequencyCursorText (frequency),
              frequencyCursorLabelArea.translated (cursorX + frequencyCursorOffsetX, frequencyCursorOffsetY),
              juce::Justification::centred);
}

void QfFftRuller::updateSpecialPath (juce::Path&)
{
}
