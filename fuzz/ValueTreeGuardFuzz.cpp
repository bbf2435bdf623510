#include "FuzzMain.h"
#include <qf_core/include_qf_core.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    qf_value_tree_guard::read (data, size);
    return 0;
}
