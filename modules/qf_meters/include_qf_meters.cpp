#include "include_qf_meters.h"
