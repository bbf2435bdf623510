#include "include_qf_gui.h"

#include "QfFormattedText.cpp"
#include "PopupMenu_LAF.cpp"
#include "QfSegmentDigits.cpp"
