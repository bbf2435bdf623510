#include "include_qf_gui.h"
