#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// Room for the large arrays of a long program, which a fresh process fills
// once: taken in pages of 2 MB where the system offers them, so that their
// first use costs a fault for each 2 MB rather than for each 4 KB. The last
// few rooms given back are kept for the next arrays of their sizes: a
// process that writes one program after another touches their pages once.
// An array stays in the heap until it is moved to such room (LargeRoom).
namespace large_pages {
// Room of fewer bytes is left to the heap.
constexpr std::size_t kLeast = std::size_t(1) << 18;
// At least bytes; throws std::bad_alloc where there is none.
void* Take(std::size_t bytes);
// Room from Take, of the bytes asked.
void Give(void* room, std::size_t bytes) noexcept;
} // namespace large_pages

template <class T> class CLargePageAllocator
{
public:
    using value_type = T;
    // The room goes with the array it holds.
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_copy_assignment = std::true_type;
    using is_always_equal = std::false_type;

    CLargePageAllocator() = default;
    explicit CLargePageAllocator(bool large) : m_large(large) {}
    template <class U>
    CLargePageAllocator(const CLargePageAllocator<U>& other) noexcept : m_large(other.Large())
    {
    }

    T* allocate(std::size_t n)
    {
        if (!m_large)
            return std::allocator<T>().allocate(n);
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(large_pages::Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (m_large)
            large_pages::Give(p, n * sizeof(T));
        else
            std::allocator<T>().deallocate(p, n);
    }
    bool Large() const { return m_large; }
    template <class U> bool operator==(const CLargePageAllocator<U>& other) const noexcept
    {
        return m_large == other.Large();
    }

private:
    bool m_large = false;
};

template <class T> using LargeArray = std::vector<T, CLargePageAllocator<T>>;

// Room for n elements, in large pages once that is kLeast bytes or more;
// the elements stay as they were.
template <class T> void LargeRoom(LargeArray<T>& array, std::size_t n)
{
    const bool large = n * sizeof(T) >= large_pages::kLeast;
    if (array.capacity() >= n && (array.get_allocator().Large() || !large))
        return;
    LargeArray<T> room{CLargePageAllocator<T>(large)};
    room.reserve(n);
    room.insert(room.end(), array.begin(), array.end());
    array.swap(room);
}
