#pragma once

// The needle pages of the meters window.
#include "VN2d_PPM_meter.h"
#include "VN2d_VU1_meter.h"
#include "VN2d_VU2_meter.h"
#include "VN2d_dBFS_meter.h"
