#pragma once

#include "VN2_Button.h"

// One segment of the audition selector: a half pill, two side by side making one pill, labelled with its channel.
class VN2_ChButton : public VN2_Button
{
public:
    enum ChannelId : int
    {
        L = 0,
        R = 1,
        MID = 2,
        SIDE = 3,
        MONO = 4
    };

    explicit VN2_ChButton (ChannelId id);

    // The channel's label, which is also the button's name; empty for an unknown id.
    static juce::String channelText (ChannelId id);

    void resized() override;
    juce::Path getComponentShape() const override;

    const ChannelId channelId;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ChButton)
};
