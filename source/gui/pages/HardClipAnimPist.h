#pragma once

#include "SoftClipAnimPict.h"

// The clipper page's hard-clip picture: the clipper's input (the driven sine, or the saturated one with
// saturation shown) and, with hard clip shown, that input cut flat at three quarters, lit.
class HardClipAnimPist : public SoftClipAnimPict
{
public:
    HardClipAnimPist();

    void paint (juce::Graphics& g) override;
    void handleAsyncUpdate() override;

    bool hard = false;

private:
    void buildCurves();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HardClipAnimPist)
};
