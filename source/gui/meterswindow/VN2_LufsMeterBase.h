#pragma once

#include <core/ParamsManager.h>

// What the loudness page's widgets find above them: the registry their scale is read from. Kept apart from the
// page, so a widget can be laid out inside it without a plug-in instance or the loudness worker.
class VN2_LufsMeterBase : public juce::Component
{
public:
    explicit VN2_LufsMeterBase (Varnel2ParamsManager& params) : registry (params) {}

    Varnel2ParamsManager& getRegistry() const { return registry; }

    Varnel2ParamsManager& registry;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_LufsMeterBase)
};
