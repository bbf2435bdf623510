#pragma once

#include <core/PluginInstance.h>

// The meters window's content. Its end is the window's end: it tells the registry the window is closed.
class VN2_MetersWindowComponent : public juce::Component
{
public:
    VN2_MetersWindowComponent (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry);
    ~VN2_MetersWindowComponent() override;

    // The widgets of the window take their scale from its registry.
    Varnel2ParamsManager& getRegistry() const { return registry; }

private:
    Varnel2PluginInstance& instance;
    Varnel2ParamsManager& registry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_MetersWindowComponent)
};
