#include "include_qf_gui.h"

#include "QfProxyComponent.cpp"
#include "QfVBlankComponentAnimator.cpp"
#include "QfAnimatorComposer.cpp"
#include "QfSparkler.cpp"
