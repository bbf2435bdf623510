#include "FuzzMain.h"
#include <core/LegacyPresetImport.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (auto table = LegacyPresetImport::read (data, size, 0.0))
        for (const auto& row : table->rows)
            for (auto value : row)
                if (! std::isfinite (value))
                    __builtin_trap();
    return 0;
}
