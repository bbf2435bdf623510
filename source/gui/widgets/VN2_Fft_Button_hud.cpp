#include "VN2_Fft_Button_hud.h"

#include <gui/pages/VN2_FftSettingsComponent.h>

void VN2_Fft_Button_hud::updateScale()
{
    scale = outlineThickness = 1.0f;

    for (auto* ancestor = getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
        if (auto* panel = dynamic_cast<VN2_FftSettingsComponent*> (ancestor))
        {
            scale = outlineThickness = (float) (double) panel->registry.getNonAutomatableParamValue (ParamData::editorSize);
            return;
        }
}
