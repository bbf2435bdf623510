#include "MeterSettingsMenu.h"

namespace MeterSettingsMenu
{
namespace
{
constexpr int peakItem = 511, rmsItem = 512, showThresholdItem = 520, showPeaksItem = 530, fall6Item = 541,
              fall12Item = 542, fall24Item = 543, holdShortItem = 551, holdLongItem = 552, holdInfItem = 553,
              rmsCorrectionItem = 560;
} // namespace

juce::PopupMenu build (const Varnel2ParamsManager& r)
{
    const auto na = [&r] (int id) { return r.getNonAutomatableParamValue (id); };
    const auto is = [&na] (int id, int v) { return (int) na (id) == v; };
    juce::PopupMenu m;
    m.addItem (zoomItem, "Meter scale zoom", true, (bool) na (ParamData::hiResolutionMeters));
    m.addSeparator();
    m.addSectionHeader ("Vertical meter type");
    m.addItem (peakItem, "peak", true, is (ParamData::verticalMeterType, 0));
    m.addItem (rmsItem, "RMS", true, is (ParamData::verticalMeterType, 1));
    m.addSeparator();
    m.addItem (showThresholdItem, "Show threshold", true, (bool) na (ParamData::showThreshold));
    m.addSeparator();
    m.addItem (showPeaksItem, "Show peaks", true, (bool) na (ParamData::showPeaks));
    m.addSeparator();
    m.addSectionHeader ("Peak fall rate [dB/s]");
    m.addItem (fall24Item, "24", true, is (ParamData::peakFallRate, 2));
    m.addItem (fall12Item, "12", true, is (ParamData::peakFallRate, 1));
    m.addItem (fall6Item, "6", true, is (ParamData::peakFallRate, 0));
    m.addSeparator();
    m.addSectionHeader ("Peak hold time");
    m.addItem (holdShortItem, "short", true, is (ParamData::peakFallTime, 0));
    m.addItem (holdLongItem, "long", true, is (ParamData::peakFallTime, 1));
    m.addItem (holdInfItem, "inf", true, is (ParamData::peakFallTime, 2));
    m.addSeparator();
    m.addItem (rmsCorrectionItem, "RMS +3dB correction", true, (bool) na (ParamData::rms3dbCorrection));
    return m;
}

bool apply (Varnel2ParamsManager& registry, int itemId)
{
    const auto toggle = [&registry] (int id)
    { registry.setNonAutomatableParamValue (nullptr, id, ! (bool) registry.getNonAutomatableParamValue (id)); };
    const auto set = [&registry] (int id, int v) { registry.setNonAutomatableParamValue (nullptr, id, v); };

    switch (itemId)
    {
        case zoomItem: toggle (ParamData::hiResolutionMeters); return true;
        case peakItem: set (ParamData::verticalMeterType, 0); return true;
        case rmsItem: set (ParamData::verticalMeterType, 1); return true;
        case showThresholdItem: toggle (ParamData::showThreshold); return true;
        case showPeaksItem: toggle (ParamData::showPeaks); return true;
        case fall6Item: set (ParamData::peakFallRate, 0); return true;
        case fall12Item: set (ParamData::peakFallRate, 1); return true;
        case fall24Item: set (ParamData::peakFallRate, 2); return true;
        case holdShortItem: set (ParamData::peakFallTime, 0); return true;
        case holdLongItem: set (ParamData::peakFallTime, 1); return true;
        case holdInfItem: set (ParamData::peakFallTime, 2); return true;
        case rmsCorrectionItem: toggle (ParamData::rms3dbCorrection); return true;
        default: return false;
    }
}

juce::PopupMenu gainLink (Varnel2ParamsManager& registry, juce::Component& owner,
                          QfParamsManager::NonAutomatableParamListener* source)
{
    const bool linked = (bool) registry.getNonAutomatableParamValue (ParamData::linkInOutParam);
    juce::PopupMenu m;
    juce::PopupMenu::Item item ("Gain link");
    item.itemID = 1;
    item.setTicked (linked);
    item.setEnabled (true);
    // The action may run after the panel is gone; it then does nothing.
    item.setAction ([safeOwner = juce::Component::SafePointer<juce::Component> (&owner), &registry, source, linked]
                    {
                        if (safeOwner != nullptr)
                            registry.setNonAutomatableParamValue (source, ParamData::linkInOutParam, ! linked);
                    });
    m.addItem (std::move (item));
    return m;
}
} // namespace MeterSettingsMenu
