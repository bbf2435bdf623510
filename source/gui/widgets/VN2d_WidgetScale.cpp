#include "VN2d_WidgetScale.h"

#include <gui/meterswindow/VN2_LufsMeterBase.h>
#include <gui/meterswindow/VN2_MetersWindowComponent.h>

namespace
{
template <typename Owner>
float scaleThrough (const juce::Component& widget)
{
    if (auto* owner = widget.findParentComponentOfClass<Owner>())
        return (float) (double) owner->getRegistry().getNonAutomatableParamValue (ParamData::windowMeterSizeScale);
    return 1.0f;
}
} // namespace

namespace VN2d_WidgetScale
{
float ofMetersWindow (const juce::Component& widget) { return scaleThrough<VN2_MetersWindowComponent> (widget); }

float ofLufsMeter (const juce::Component& widget) { return scaleThrough<VN2_LufsMeterBase> (widget); }
} // namespace VN2d_WidgetScale
