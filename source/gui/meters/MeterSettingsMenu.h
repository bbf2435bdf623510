#pragma once

#include <core/ParamsManager.h>

// The two menus of a limiter meter panel, built anew at each opening so that their ticks show the settings of
// that moment; tests read their items.
namespace MeterSettingsMenu
{
constexpr int zoomItem = 500;

// Scale zoom, meter type, threshold, peaks, peak fall rate, peak hold time and RMS correction.
juce::PopupMenu build (const Varnel2ParamsManager& registry);

// Writes the setting a chosen item stands for, with no source; false for an id that is none of the items.
bool apply (Varnel2ParamsManager& registry, int itemId);

// The one-item "Gain link" menu: choosing it turns the link to the opposite of what it showed, with source as the
// writer; nothing happens once owner is gone.
juce::PopupMenu gainLink (Varnel2ParamsManager& registry, juce::Component& owner,
                          QfParamsManager::NonAutomatableParamListener* source);
} // namespace MeterSettingsMenu
