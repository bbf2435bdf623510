#pragma once

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

// A program that includes this (from exactly one source file) replaces the global allocation functions to count what the calling thread allocates while it
// is counting. Every form of operator new and delete is replaced; in builds without a sanitizer (which brings
// its own malloc) the C allocation functions are interposed as well, so that the framework's malloc-based
// buffers are counted too.
namespace allocation
{
thread_local bool counting = false;
std::atomic<long> news { 0 }, deletes { 0 }, mallocs { 0 }, frees { 0 };

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool countsMalloc = false;
#else
constexpr bool countsMalloc = true;
#endif

// ThreadSanitizer's runtime answers some forms of new and delete itself, so counts there mean nothing.
#if defined(__SANITIZE_THREAD__)
constexpr bool countsNew = false;
#else
constexpr bool countsNew = true;
#endif

// Counts what the current thread allocates and frees for the life of the object.
struct Count
{
    Count()
    {
        news = deletes = mallocs = frees = 0;
        counting = true;
    }

    ~Count() { counting = false; }

    long total() const { return news + deletes + mallocs + frees; }
};
} // namespace allocation

#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void __libc_free (void*);

void* malloc (size_t size) noexcept
{
    if (allocation::counting)
        ++allocation::mallocs;
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    if (allocation::counting)
        ++allocation::mallocs;
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size) noexcept
{
    if (allocation::counting)
        ++allocation::mallocs;
    return __libc_realloc (pointer, size);
}

void free (void* pointer) noexcept
{
    if (allocation::counting && pointer != nullptr)
        ++allocation::frees;
    __libc_free (pointer);
}
}

namespace allocation
{
inline void* rawAllocate (std::size_t size) { return __libc_malloc (size); }
inline void rawFree (void* pointer) { __libc_free (pointer); }
} // namespace allocation
#else
namespace allocation
{
inline void* rawAllocate (std::size_t size) { return std::malloc (size); }
inline void rawFree (void* pointer) { std::free (pointer); }
} // namespace allocation
#endif

namespace allocation
{
void* allocate (std::size_t size) noexcept
{
    if (counting)
        ++news;
    return rawAllocate (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    if (counting)
        ++news;
    void* pointer = nullptr;
    const auto align = std::max ((std::size_t) alignment, sizeof (void*));
    return posix_memalign (&pointer, align, size == 0 ? 1 : size) == 0 ? pointer : nullptr;
}

void release (void* pointer) noexcept
{
    if (counting && pointer != nullptr)
        ++deletes;
    rawFree (pointer);
}

void* orThrow (void* pointer)
{
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}
} // namespace allocation

void* operator new (std::size_t size) { return allocation::orThrow (allocation::allocate (size)); }
void* operator new[] (std::size_t size) { return allocation::orThrow (allocation::allocate (size)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocation::allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocation::allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocation::orThrow (allocation::allocateAligned (size, a)); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocation::orThrow (allocation::allocateAligned (size, a)); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocation::allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocation::allocateAligned (size, a); }

void operator delete (void* p) noexcept { allocation::release (p); }
void operator delete[] (void* p) noexcept { allocation::release (p); }
void operator delete (void* p, std::size_t) noexcept { allocation::release (p); }
void operator delete[] (void* p, std::size_t) noexcept { allocation::release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { allocation::release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { allocation::release (p); }
void operator delete (void* p, std::align_val_t) noexcept { allocation::release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { allocation::release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { allocation::release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { allocation::release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { allocation::release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { allocation::release (p); }
