#pragma once

#include <core/ParamsManager.h>

// The loudness page of the meters window. Its read-outs find their scale through its registry.
class VN2_LufsMeter : public juce::Component
{
public:
    explicit VN2_LufsMeter (Varnel2ParamsManager& params) : registry (params) {}

    Varnel2ParamsManager& getRegistry() const { return registry; }

private:
    Varnel2ParamsManager& registry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_LufsMeter)
};
