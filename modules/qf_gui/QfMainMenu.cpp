QfMainMenu::QfMainMenu()
{
    const auto addShapeButton = [this] (const juce::Path& icon)
    {
        auto* button = new MenuBarShapeButton();
        button->setShape (icon);
        buttons.add (button);
    };
    const auto addTextButton = [this] (const juce::String& text)
    {
        auto* button = new MenuBarTextButton();
        button->setText (text);
        buttons.add (button);
    };

    addShapeButton (MenuBarIcons::mainMenu());
    addShapeButton (MenuBarIcons::undo());
    addShapeButton (MenuBarIcons::redo());
    addTextButton ("Copy");
    addTextButton ("Paste");
    addTextButton ("Reset");

    auto* usb = new MenuBarUsbButton();
    usb->blinkIntervalMs = 500;
    usb->setShape (MenuBarIcons::usb());
    buttons.add (usb);

    snapshotLabel.setText ("Snapshot:");
    previousArrow.setShape (MenuBarIcons::previousArrow());
    nextArrow.setShape (MenuBarIcons::nextArrow());

    for (auto* button : buttons)
        addAndMakeVisible (button);
    addAndMakeVisible (snapshotLabel);
    addAndMakeVisible (previousArrow);
    addAndMakeVisible (nextArrow);
    addAndMakeVisible (snapshotNumber);

    snapshotLabel.onClick = [this]
    {
        if (onSnapshotLabelClick != nullptr)
            onSnapshotLabelClick();
    };
    buttons[mainMenuButton]->onClick = [this] { openMenu(); };
    buttons[usbButton]->onClick = [this] { openDeviceSelector(); };
    previousArrow.onClick = [this] { stepSnapshot (-1); };
    nextArrow.onClick = [this] { stepSnapshot (1); };

    lookAndFeelChanged();
}

QfMainMenu::~QfMainMenu() = default;

MainMenuColours QfMainMenu::defaultColours()
{
    MainMenuColours colours;
    colours.backgroundTopColour = juce::Colour (0xff252629);
    colours.backgroundBottomColour = juce::Colour (0xff252629);
    colours.onColour = juce::Colour (0xffd63232);
    colours.normalColour = juce::Colour (0xffb3b6bd);
    colours.disabledColour = juce::Colour (0xff51565f);
    colours.blinkColour = juce::Colour (0xff0092ff);
    return colours;
}

void QfMainMenu::stepSnapshot (int delta)
{
    // At the ends the index stays and is still reported.
    snapNo = juce::jlimit (0, numSnapshots - 1, snapNo + delta);
    showSnapNo();

    if (onSnapshotChange != nullptr)
        onSnapshotChange (snapNo);
}

void QfMainMenu::setSnapNo (int index)
{
    snapNo = juce::jlimit (0, numSnapshots - 1, index);
    showSnapNo();
}

void QfMainMenu::showSnapNo()
{
    snapshotNumber.setText (juce::String (snapNo + 1));
    snapshotNumber.repaint();
}

void QfMainMenu::lookAndFeelChanged()
{
    const auto* look = dynamic_cast<QfLookAndFeel*> (&getLookAndFeel());
    const auto colours = look != nullptr ? look->mainMenuColours : defaultColours();

    backgroundTopColour = colours.backgroundTopColour;
    backgroundBottomColour = colours.backgroundBottomColour;

    for (auto* button : buttons)
        button->setColours (colours);

    for (MenuBarButton* button : std::initializer_list<MenuBarButton*> { &snapshotLabel, &previousArrow,
                                                                          &snapshotNumber, &nextArrow })
        button->setColours (colours);

    repaint();
}

void QfMainMenu::paint (juce::Graphics& g)
{
    g.setGradientFill ({ backgroundTopColour, 0.0f, 0.0f, backgroundBottomColour, 0.0f, (float) getHeight(), false });
    g.fillAll();

    g.setColour (juce::Colours::black);
    g.drawLine (0.0f, (float) getHeight(), (float) getWidth(), (float) getHeight());
}

void QfMainMenu::resized()
{
    const auto h = getHeight(), w = getWidth();
    const auto hf = (float) h;

    const auto gap = juce::roundToInt (0.8f * hf);
    const auto margin = h - juce::roundToInt (0.6f * hf);
    const auto textHeight = 0.6f * hf;

    auto& copy = *buttons[copyButton];
    auto& paste = *buttons[pasteButton];
    auto& reset = *buttons[resetButton];

    const auto wLabel = snapshotLabel.getContentWidthForHeight (textHeight);
    const auto wCopy = copy.getContentWidthForHeight (textHeight);
    const auto wPaste = paste.getContentWidthForHeight (textHeight);
    const auto wReset = reset.getContentWidthForHeight (textHeight);

    const auto groupWidth = 5 * h + 3 * gap + 4 * margin + wLabel + wCopy + wPaste + wReset;
    auto x = (w - groupWidth) / 2;

    const auto place = [h] (MenuBarButton& button, int left, int width, float contentHeight)
    {
        button.setBounds (left, 0, width, h);
        button.setContentHeight (contentHeight);
        return left + width;
    };

    place (*buttons[mainMenuButton], 0, h, 0.7f * hf);
    x = place (*buttons[undoButton], x, h, 0.75f * hf);
    x = place (*buttons[redoButton], x, h, 0.75f * hf);
    x = place (snapshotLabel, x + gap, wLabel + margin, textHeight);
    x = place (previousArrow, x, h, 0.4f * hf);
    x = place (snapshotNumber, x, h, textHeight);
    x = place (nextArrow, x, h, 0.4f * hf);
    x = place (copy, x + gap, wCopy + margin, textHeight);
    x = place (paste, x, wPaste + margin, textHeight);
    place (reset, x + gap, wReset + margin, textHeight);
    place (*buttons[usbButton], (int) ((float) w - 1.2f * hf), h, hf);

    repaint();
}
