#include "include_qf_hid.h"
