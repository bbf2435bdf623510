#pragma once

// The GUI kit: looks, mixins, shadows and blur, motion, the menu-bar kit, the snapshots bar and the hint bar.
// Knows nothing of the product's registry ids: the product's pages bind its widgets to parameters.
#include <juce_gui_basics/juce_gui_basics.h>
#include <qf_core/include_qf_core.h>

#include <array>
#include <functional>

#include "qf_embedded_fonts.h"
#include "QfFontPolicyLookAndFeel.h"
#include "QfFontPolicy.h"
#include "MainMenuColours.h"
#include "QfLookAndFeel.h"
#include "Qf_ComponentWithHint.h"
#include "QfSlider.h"
#include <memory>

#include "FigmaShadow.h"
#include "NeuMorphVariant.h"
#include "QfNeuMorphComponent.h"
#include "QfGradientMask.h"
#include "qf_path_helpers.h"
