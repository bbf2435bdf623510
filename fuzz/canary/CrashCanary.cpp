// Not a reader: the fuzz stage runs it on its seeds to prove that a crash and undefined behaviour really stop a
// target with a stack trace and fail the stage. 'A' reads past a heap block, 'U' overflows a signed integer;
// anything else passes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    if (data[0] == 'A')
    {
        auto* copy = new uint8_t[size];
        std::memcpy (copy, data, size);
        volatile uint8_t past = copy[size];
        (void) past;
        delete[] copy;
    }
    else if (data[0] == 'U')
    {
        volatile int largest = std::numeric_limits<int>::max();
        volatile int sum = largest + (int) size;
        (void) sum;
    }

    return 0;
}
