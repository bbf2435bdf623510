// Not a reader: the fuzz stage runs it on its seeds to prove that a crash and undefined behaviour really stop a
// target with a stack trace and fail the stage. Only the exact seed texts crash it, found by a hash the
// fuzzer's mutations cannot steer towards, so a harmless seed never passes the check by luck.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
constexpr uint64_t hashOf (const uint8_t* data, size_t size)
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

template <size_t N>
constexpr uint64_t hashOf (const char (&text)[N])
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i + 1 < N; ++i)
        hash = (hash ^ (uint8_t) text[i]) * 1099511628211ull;
    return hash;
}

constexpr auto heapOverflow = hashOf ("QF canary: heap overflow");
constexpr auto undefinedBehaviour = hashOf ("QF canary: undefined behaviour");
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto hash = hashOf (data, size);

    if (hash == heapOverflow)
    {
        auto* copy = new uint8_t[size];
        std::memcpy (copy, data, size);
        volatile uint8_t past = copy[size];
        (void) past;
        delete[] copy;
    }
    else if (hash == undefinedBehaviour)
    {
        volatile int largest = std::numeric_limits<int>::max();
        volatile int sum = largest + (int) size;
        (void) sum;
    }

    return 0;
}
