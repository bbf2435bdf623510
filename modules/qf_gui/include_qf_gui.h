#pragma once

// The GUI kit: looks, mixins, shadows and blur, motion, the menu-bar kit, the snapshots bar and the hint bar.
// Knows nothing of the product's registry ids: the product's pages bind its widgets to parameters.
#include <juce_gui_basics/juce_gui_basics.h>
#include <qf_core/include_qf_core.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <map>
#include <random>
#include <vector>

#include "qf_embedded_fonts.h"
#include "QfFontPolicyLookAndFeel.h"
#include "QfFontPolicy.h"
#include "MainMenuColours.h"
#include "QfLookAndFeel.h"
#include "Qf_ComponentWithHint.h"
#include "QfSlider.h"

#include "FigmaShadow.h"
#include "NeuMorphVariant.h"
#include "QfNeuMorphComponent.h"
#include "QfGradientMask.h"
#include "qf_path_helpers.h"

// Menu-bar kit, popup look, snapshots bar, formatted text and hint bar.
#include "QfFormattedText.h"
#include "PopupMenu_LAF.h"
#include "QfSegmentDigits.h"
#include "MenuBarIcons.h"
#include "MenuBarButton.h"
#include "MenuBarShapeButton.h"
#include "MenuBarUsbButton.h"
#include "MenuBarTextButton.h"
#include "QfMainMenu.h"
#include "QfSnapshots.h"
#include "qf_hint_bar.h"
#include "Struct_2D.h"
#include "QfProxyComponent.h"
#include "QfVBlankComponentAnimator.h"
#include "QfAnimatorComposer.h"
#include "QfSparkler.h"
#include "QfTickedFrames.h"
