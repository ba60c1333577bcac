#pragma once

#include <cstddef>
#include <memory>

// Room for large arrays that a fresh process fills once: taken in pages of
// 2 MB where the system offers them, so that its first use costs a fault
// for each 2 MB rather than for each 4 KB. The last few rooms given back
// are kept for the next arrays of their sizes: a process that writes one
// program after another touches their pages once. Smaller arrays are the heap's.
namespace large_pages {
// Arrays of fewer bytes are left to the heap.
constexpr std::size_t kLeast = std::size_t(1) << 18;
// At least bytes (kLeast or more); throws std::bad_alloc where there is none.
void* Take(std::size_t bytes);
// Room from Take, of the bytes asked.
void Give(void* room, std::size_t bytes) noexcept;
} // namespace large_pages

template <class T> class CLargePageAllocator
{
public:
    using value_type = T;
    CLargePageAllocator() = default;
    template <class U> CLargePageAllocator(const CLargePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T) || n * sizeof(T) < large_pages::kLeast)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(large_pages::Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n * sizeof(T) < large_pages::kLeast)
            std::allocator<T>().deallocate(p, n);
        else
            large_pages::Give(p, n * sizeof(T));
    }
    template <class U> bool operator==(const CLargePageAllocator<U>&) const noexcept { return true; }
};
