#include "include_qf_gui.h"

#include "qf_stack_blur.cpp"
#include "FigmaShadow.cpp"
#include "QfNeuMorphComponent.cpp"
#include "QfGradientMask.cpp"
#include "qf_path_helpers.cpp"
