#pragma once

#include <time.h>

// CPU time of the calling thread, so that other work on a shared machine does not distort the ratios.
inline double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// Thread CPU seconds of one call, or the mean of `times` calls.
template <typename Function>
double secondsFor (Function&& f, int times = 1)
{
    const auto start = threadSeconds();
    for (int k = 0; k < times; ++k)
        f();
    return (threadSeconds() - start) / times;
}
