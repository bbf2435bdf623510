/*
 * Gives the kit's round oscilloscope the clipper page's colours: both neumorphic shadows and the
 * trace use the main colour, drawn over the clipper visual background.
 */
#include "VN2_ClipperVisualisation.h"

#include <gui/look/Palettes.h>

VN2_ClipperVisualisation::VN2_ClipperVisualisation (QF_OSC_Processor& buffer, std::function<double()> millisecondClock)
    : QF_OscVisualisation (buffer, std::move (millisecondClock))
{
    outerNeu->lightShadow.colour = VN2_Colours::Main_color;
    outerNeu->darkShadow.colour = VN2_Colours::Main_color;
    backgroundColour = VN2_Colours::ClipperVisualBkg;
    traceColour = VN2_Colours::Main_color;
}

VN2_ClipperVisualisation::~VN2_ClipperVisualisation() = default;
