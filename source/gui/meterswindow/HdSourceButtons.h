#pragma once

#include <core/ParamsManager.h>
#include <gui/widgets/VN2d_ConvexButton.h>

#include <array>
#include <functional>

// The source buttons of the pages that NA 56 feeds: INTERNAL (the plug-in's own output) or EXTERNAL (the unit),
// and for the unit its input or its output. The buttons show a source; the page decides what a choice writes.
class HdSourceButtons
{
public:
    HdSourceButtons();

    // Runs when a click leaves a button lit: the source it stands for, and whether it was one of the SHOW pair.
    // The radio partner that a click turns off chooses nothing.
    std::function<void (int source, bool showPair)> onChoose;

    // Lights and enables the four for a source; a value other than 0, 1 and 2 is the unit with neither side lit.
    void show (int source);
    // Without a unit EXTERNAL is disabled and says why; with one it is enabled again, the source left alone.
    void showConnected (bool connected);
    // As showConnected, but losing the unit first switches NA 56 to the software source for every listener.
    void followConnection (QfParamsManager& registry, bool connected);
    void setVisible (bool visible);
    // The bottom row's right half, r(k) = round(k x s).
    void place (float s);

    std::array<VN2d_ConvexButton*, 4> all() { return { &externalButton, &internalButton, &showInputButton, &showOutputButton }; }

    VN2d_ConvexButton externalButton, internalButton, showInputButton, showOutputButton;

private:
    void choose (VN2d_ConvexButton& button, int source, bool showPair);

    JUCE_DECLARE_NON_COPYABLE (HdSourceButtons)
};
