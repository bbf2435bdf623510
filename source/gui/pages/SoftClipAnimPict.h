#pragma once

#include "ClipTrimAnimPict.h"

// The clipper page's saturation picture: the sine and, with saturation shown, the saturation curve lit over it.
class SoftClipAnimPict : public ClipTrimAnimPict
{
public:
    static constexpr int plain = 0;
    static constexpr int saturation = 2;

    SoftClipAnimPict();

    void paint (juce::Graphics& g) override;
    void handleAsyncUpdate() override;

    int saturationMode = plain;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoftClipAnimPict)
};
