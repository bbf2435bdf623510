#include "FuzzMain.h"
#include <qf_hid/include_qf_hid.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using qf_hid_descriptor::maxReportSize;
    if (auto sizes = qf_hid_descriptor::parseReportSizes (data, size))
        if (sizes->maxInputReportSize < 0 || sizes->maxInputReportSize > maxReportSize
            || sizes->maxOutputReportSize < 0 || sizes->maxOutputReportSize > maxReportSize)
            __builtin_trap();
    return 0;
}
