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

#include "QfFormattedText.cpp"
#include "PopupMenu_LAF.cpp"
#include "QfSegmentDigits.cpp"
#include "MenuBarIcons.cpp"
#include "MenuBarButton.cpp"
#include "MenuBarShapeButton.cpp"
#include "MenuBarUsbButton.cpp"
#include "MenuBarTextButton.cpp"
#include "QfMainMenu.cpp"
#include "QfSnapshots.cpp"
#include "qf_hint_bar.cpp"
