#pragma once

#include <gui/widgets/VN2d_ConvexButton.h>

// The source pair of a page that measures only the plug-in's own output: INTERNAL lit and inert, EXTERNAL off
// and disabled, with the reason as its tooltip.
inline void setUpSoftwareOnlySource (VN2d_ConvexButton& external, VN2d_ConvexButton& internal, const char* reason)
{
    external.setName ("EXTERNAL");
    external.setClickingTogglesState (true);
    external.setToggleState (false, juce::dontSendNotification);
    external.setEnabled (false);
    external.setTooltip (reason);

    internal.setName ("INTERNAL");
    internal.setTitle ("Internal button");
    internal.setToggleable (true);
    internal.setToggleState (true, juce::dontSendNotification);
    internal.setClickingTogglesState (false);
}
