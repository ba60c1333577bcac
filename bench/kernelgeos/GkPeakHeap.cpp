// The heap taken by measured calls: every malloc family call of the program
// and of the libraries it loads (GEOS included, whose operator new ends here)
// passes through these wrappers. Blocks freed during a measurement that were
// taken before it count as returned; the peak is what the call held beyond that.

#include "GkPeakHeap.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_peak{0};
// Counting costs time: only the measured calls are counted.
std::atomic<bool> g_counting{false};

void* counted(void* block)
{
    if (block && g_counting.load(std::memory_order_relaxed)) {
        const int64_t size = static_cast<int64_t>(malloc_usable_size(block));
        const int64_t now = g_live.fetch_add(size, std::memory_order_relaxed) + size;
        int64_t peak = g_peak.load(std::memory_order_relaxed);
        while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }
    return block;
}

void uncount(void* block)
{
    if (block && g_counting.load(std::memory_order_relaxed))
        g_live.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
}

} // namespace

extern "C" {

void* malloc(size_t bytes)
{
    return counted(__libc_malloc(bytes));
}

void* calloc(size_t n, size_t bytes)
{
    return counted(__libc_calloc(n, bytes));
}

void* realloc(void* block, size_t bytes)
{
    uncount(block);
    void* moved = __libc_realloc(block, bytes);
    if (!moved && bytes != 0 && block) {
        counted(block); // the old block stays
        return nullptr;
    }
    return counted(moved);
}

void free(void* block)
{
    uncount(block);
    __libc_free(block);
}

void* memalign(size_t alignment, size_t bytes)
{
    return counted(__libc_memalign(alignment, bytes));
}

void* aligned_alloc(size_t alignment, size_t bytes)
{
    return counted(__libc_memalign(alignment, bytes));
}

int posix_memalign(void** out, size_t alignment, size_t bytes)
{
    void* block = counted(__libc_memalign(alignment, bytes));
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

} // extern "C"

namespace peakheap {

void start()
{
    g_live.store(0, std::memory_order_relaxed);
    g_peak.store(0, std::memory_order_relaxed);
    g_counting.store(true, std::memory_order_relaxed);
}

size_t stop()
{
    g_counting.store(false, std::memory_order_relaxed);
    return static_cast<size_t>(g_peak.load(std::memory_order_relaxed));
}

} // namespace peakheap
