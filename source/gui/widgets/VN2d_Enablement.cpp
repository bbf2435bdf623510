#include "VN2d_Enablement.h"

namespace VN2d_Enablement
{
void show (juce::Component& widget)
{
    const auto enabled = widget.isEnabled();
    widget.setAlpha (enabled ? 1.0f : 0.25f);
    widget.setOpaque (enabled);
}
} // namespace VN2d_Enablement
