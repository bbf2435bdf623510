#pragma once

#include <qf_gui/include_qf_gui.h>

// Hangs the registry on a slider as the master strip does: the begin, set and end of one automatable id on the
// slider's drag start, value change and drag end, with the strip as the source.
struct MasterStripWiring : QfParamsManager::AutomatableParamListener
{
    MasterStripWiring (QfSlider& sliderToWire, QfParamsManager& registryToWrite, int automatableId)
        : slider (sliderToWire), registry (registryToWrite), id (automatableId)
    {
        slider.onDragStart = [this] { registry.beginParamGesture (this, id); };
        slider.onValueChange = [this] { registry.setParamValue (this, id, (float) slider.getValue()); };
        slider.onDragEnd = [this] { registry.endParamGesture (this, id); };
    }

    ~MasterStripWiring() override
    {
        slider.onDragStart = nullptr;
        slider.onValueChange = nullptr;
        slider.onDragEnd = nullptr;
    }

    QfSlider& slider;
    QfParamsManager& registry;
    int id;
};
