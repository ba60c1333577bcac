#include "cam/post/allocator/LargePageAllocator.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kPage = std::size_t(1) << 21;

std::size_t Rounded(std::size_t bytes)
{
    return (bytes + kPage - 1) & ~(kPage - 1);
}

// The rooms last given back, for the next of their sizes.
struct Spare {
    void* room = nullptr;
    std::size_t bytes = 0;
};
// The guard holds four such arrays: room for all of them and a few more.
constexpr std::size_t kSpares = 8;
std::mutex g_spareLock;
Spare g_spares[kSpares];

void* Map(std::size_t bytes)
{
#if defined(__linux__)
    // Aligned to a large page, so that all of it can lie in large pages.
    const std::size_t span = bytes + kPage;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char* const base = static_cast<char*>(mapped);
    char* const room =
        reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(base) + kPage - 1) & ~(kPage - 1));
    if (room > base)
        munmap(base, std::size_t(room - base));
    if (base + span > room + bytes)
        munmap(room + bytes, std::size_t(base + span - (room + bytes)));
#ifdef MADV_HUGEPAGE
    madvise(room, bytes, MADV_HUGEPAGE);
#endif
    return room;
#else
    return ::operator new(bytes);
#endif
}

void Unmap(void* room, std::size_t bytes) noexcept
{
#if defined(__linux__)
    munmap(room, bytes);
#else
    (void)bytes;
    ::operator delete(room);
#endif
}

} // namespace

void* large_pages::Take(std::size_t bytes)
{
    bytes = Rounded(bytes);
    {
        const std::lock_guard<std::mutex> lock(g_spareLock);
        for (Spare& spare : g_spares)
            if (spare.room && spare.bytes == bytes) {
                void* room = spare.room;
                spare = Spare();
                return room;
            }
    }
    return Map(bytes);
}

void large_pages::Give(void* room, std::size_t bytes) noexcept
{
    Spare old{room, Rounded(bytes)};
    {
        // The oldest goes where all are taken.
        const std::lock_guard<std::mutex> lock(g_spareLock);
        for (Spare& spare : g_spares)
            std::swap(spare, old);
    }
    if (old.room)
        Unmap(old.room, old.bytes);
}
