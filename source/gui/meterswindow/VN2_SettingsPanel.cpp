/*
 * Covers the whole page and draws a framed box with a title and one caption and switch per row of
 * its table. Each switch writes its parameter through valueForIndex when clicked, and the
 * registry's changes come back through the listener to set the switch through indexForValue, so
 * the switches follow the stored values. The scale is read through a reference at each layout, and
 * the page must call placeWithGear from its layout for the panel to cover it. A click on the cover
 * outside the frame closes the panel.
 */
#include "VN2_SettingsPanel.h"
#include "VN2_MetersWindowComponent.h"

#include <gui/look/Palettes.h>

VN2_SettingsPanel::VN2_SettingsPanel (Varnel2ParamsManager& r, const float& pageScale, juce::String panelTitle,
                                      std::vector<Row> rowTable, float gap, RowInsets insets)
    : registry (r), scale (pageScale), title (std::move (panelTitle)), rows (std::move (rowTable)), rowGap (gap),
      rowInsets (insets)
{
    backButton.onClick = [this] { close(); };

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        // One switch per row, with as many positions as the row has.
        auto sw = std::make_unique<VN2d_SettingsSwitch> (row.positions.size());
        sw->defineValuesText (row.positions.strings);
        // The index is captured, not the row: rows is const and never resized, so rows[i] and
        // switches[i] stay valid.
        sw->onClick = [this, i]
        {
            const auto& theRow = rows[i];
            registry.setNonAutomatableParamValue (this, theRow.paramId, valueForIndex (theRow, switches[i]->getValue()));
        };
        switches.push_back (std::move (sw));
    }

    for (auto& sw : switches)
        addAndMakeVisible (*sw);
    addAndMakeVisible (backButton);

    setOpaque (false);

    // Registered after the switches exist, so an initial call-back can set them.
    for (const auto& row : rows)
        registry.addNonAutomatableParamListener (this, row.paramId, QfParamsManager::initialCallback);
}

VN2_SettingsPanel::VN2_SettingsPanel (Varnel2ParamsManager& r, const float& pageScale, juce::String panelTitle,
                                      std::vector<Row> rowTable, float gap)
    : VN2_SettingsPanel (r, pageScale, std::move (panelTitle), std::move (rowTable), gap, RowInsets {})
{
}

VN2_SettingsPanel::~VN2_SettingsPanel()
{
    for (const auto& row : rows)
        registry.removeNonAutomatableParamListener (this, row.paramId);
}

int VN2_SettingsPanel::indexForValue (const Row& row, const juce::var& value)
{
    const auto last = row.positions.size() - 1;
    // An on/off row maps true to index 0 and false to -1.
    if (last <= 0)
        return (bool) value ? 0 : -1;

    const auto v = (int) value;
    // Out-of-range values are clamped: with three positions, 5 gives 2 and -3 gives -1; reversed,
    // a value of 0 gives index 2.
    return juce::jlimit (-1, last, row.reversed ? last - v : v);
}

int VN2_SettingsPanel::valueForIndex (const Row& row, int index)
{
    const auto last = row.positions.size() - 1;
    // A one-position switch reads 1 for on and 0 for off.
    if (last <= 0)
        return index;

    // Within range this undoes indexForValue, so a reversed three-position switch at index 2
    // writes 0.
    return row.reversed ? last - index : index;
}

void VN2_SettingsPanel::nonAutomatableParamValueChanged (int id, juce::var value)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].paramId == id)
        {
            const auto index = indexForValue (rows[i], value);
            // An on/off switch reads 1 when the value maps to index 0 and 0 otherwise, matching
            // what valueForIndex writes back.
            switches[i]->setValue (rows[i].positions.size() > 1 ? index : (index == 0 ? 1 : 0));
        }
}

void VN2_SettingsPanel::open()
{
    setVisible (true);
    // Re-setting the flag raises the panel within the page, and the page within its parent, above
    // the type button.
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);

    if (auto* page = getParentComponent())
    {
        page->setAlwaysOnTop (false);
        page->setAlwaysOnTop (true);
    }
}

void VN2_SettingsPanel::close()
{
    setVisible (false);
    setAlwaysOnTop (false);

    // Found by walking up the parents, so it works at any depth below the content.
    if (auto* host = findParentComponentOfClass<VN2_MetersWindowComponent>())
        host->bringTypeButtonToFront();
}

void VN2_SettingsPanel::placeWithGear (juce::Component& gear, float s)
{
    auto* page = getParentComponent();
    if (page == nullptr)
        return;

    const auto r = [s] (float k) { return juce::roundToInt (k * s); };
    // At scale 1.2 on a 960-wide page the gear is at (868, 20), 72 pixels square.
    gear.setBounds (page->getWidth() - r (60.0f) - r (17.0f), r (17.0f), r (60.0f), r (60.0f));
    setBounds (page->getLocalBounds());
}

void VN2_SettingsPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    const auto frame = frameArea;
    // The frame is half-open; clicks on switches or the back button go to those children, so only
    // the dim cover outside the frame closes.
    const auto inside = (float) p.x >= frame.getX() && (float) p.x < frame.getRight() && (float) p.y >= frame.getY()
                     && (float) p.y < frame.getBottom();
    if (! inside)
        close();
}

void VN2_SettingsPanel::resized()
{
    const auto s = scale;
    const auto r = [s] (float k) { return juce::roundToInt (k * s); };
    lineThickness = s;
    cornerRadius = 5.0f * s;
    margin = 10.0f * s;

    backButton.setBounds (r (120.0f), r (10.0f), r (40.0f), r (40.0f));

    // The frame starts a margin right of the back button and is inset equally on both sides: at
    // scale 1 on an 800 by 480 page it is (170, 10, 460, 460) and the title band (180, 20, 440,
    // 40).
    const auto x0 = (float) juce::roundToInt ((float) backButton.getRight() + margin);
    const auto y0 = (float) r (10.0f);
    frameArea = { x0, y0, (float) getWidth() - 2.0f * x0, (float) getHeight() - 2.0f * y0 };
    titleArea = { x0 + margin, y0 + margin, frameArea.getWidth() - 2.0f * margin, (float) r (40.0f) };
    // At scale 1 captions start at 190, or 180 when flush.
    captionX = juce::roundToInt (titleArea.getX() + (rowInsets.captionsFlush ? 0.0f : margin));
    const auto switchesRight = rowInsets.switchesFromFrame ? frameArea.getRight() : titleArea.getRight();

    auto top = juce::roundToInt (titleArea.getBottom() + rowGap * s);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto width = rows[i].positions.size() * r (50.0f);
        // Switches are right-aligned a margin inside switchesRight: at scale 1 a three-position
        // switch is 150 wide at x 460.
        const auto x = juce::roundToInt (switchesRight - (float) width - margin);
        switches[i]->setBounds (x, top, width, r (40.0f));
        top = juce::roundToInt ((float) switches[i]->getBottom() + rowGap * s);
    }

    repaint();
}

juce::Rectangle<int> VN2_SettingsPanel::captionBounds (int row) const
{
    const auto& sw = *switches[(size_t) row];
    const auto divisor = rows[(size_t) row].captionWidthDivisor;
    // A divisor of 2 halves in integers; others round, so 800 over 1.5 gives 533.
    const auto width = divisor == 2.0f ? getWidth() / 2 : juce::roundToInt ((float) getWidth() / divisor);
    return { captionX, sw.getY(), width, sw.getHeight() };
}

void VN2_SettingsPanel::paint (juce::Graphics& g)
{
    const auto s = scale;
    g.fillAll (VN2d::Colours::background.withAlpha ((juce::uint8) 0xbf));

    g.setColour (juce::Colour (0xbf000000));
    g.fillRoundedRectangle (frameArea, cornerRadius);
    g.setColour (VN2d::Colours::lightGrey);
    g.drawRoundedRectangle (frameArea, cornerRadius, lineThickness);

    g.setColour (VN2d::Colours::darkGrey2);
    g.fillRoundedRectangle (titleArea, 2.5f * s);

    g.setColour (VN2d::Colours::white);
    // The clamp keeps the font height positive when the scale is zero.
    g.setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, 18.0f * s)));
    g.drawFittedText (title, titleArea.toNearestInt(), juce::Justification::centred, 1);

    // Captions use the white colour and font set for the title.
    for (int i = 0; i < (int) rows.size(); ++i)
        g.drawFittedText (rows[(size_t) i].caption, captionBounds (i), juce::Justification::centredLeft, 1);
}
