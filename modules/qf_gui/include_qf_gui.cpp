#include "include_qf_gui.h"

#include <FontBinaryData.h>

#include "qf_embedded_fonts.cpp"
#include "QfFontPolicyLookAndFeel.cpp"
#include "QfFontPolicy.cpp"
#include "QfLookAndFeel.cpp"
#include "QfSlider.cpp"
#include "qf_stack_blur.cpp"
#include "FigmaShadow.cpp"
#include "QfNeuMorphComponent.cpp"
#include "QfGradientMask.cpp"
#include "qf_path_helpers.cpp"
