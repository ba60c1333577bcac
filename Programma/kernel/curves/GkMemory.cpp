// All kernel memory. Small records (list nodes, edges, curves and their data,
// intersection and cut records) come from pools of equal-sized blocks carved
// from 32 KB slabs: a boolean or an offset makes and frees hundreds of
// thousands of them, which a general allocator serves far more slowly. A slab
// whose last block is freed waits, empty, for any size to take it again (up
// to 2 MB of them per thread; gk_mem_release_cached frees them), else goes
// back to malloc: an offset frees and takes again hundreds of slabs, and
// handing each back to malloc lets it shrink and regrow its heap between
// calls. Slabs are aligned to their size, so a block's slab is its address
// rounded down, and blocks carry no header; a map of the regions that hold
// slabs tells a pooled block from a large one taken directly from malloc.
//
// Each thread has its own pools and takes no lock. A block freed by another
// thread than the one whose slab holds it is handed to that thread's pool
// through a lock-free stack, and taken back when that pool next runs short.

#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkTypes.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

constexpr size_t kGrain = gk::kBlockGrain;
constexpr size_t kLargest = gk::kSmallBlock; // largest pooled block
constexpr size_t kClasses = kLargest / kGrain;
// A slab's size and alignment. An aligned request of twice this size stays
// below malloc's threshold for mapping memory of its own, so slabs come from
// the heap instead of a system call each.
constexpr size_t kSlabBytes = 32 * 1024;
constexpr int kSlabShift = 15;
constexpr uint32_t kCachedSlabs = 64;

// The regions of the address space that hold slabs: one bit each, in leaves
// of 2^16 regions (2 GB), made when first needed and kept. Bits are
// set before a slab hands out its first block and cleared after its last
// block came back, so a thread freeing a live block always reads its bit set.
class SlabMap
{
public:
    bool holds(uintptr_t address) const
    {
        const uintptr_t top = address >> (kSlabShift + kLeafShift);
        if (top >= kTop)
            return false;
        const std::atomic<uint64_t>* leaf = top_[top].load(std::memory_order_acquire);
        if (!leaf)
            return false;
        const size_t r = (address >> kSlabShift) & (kLeafRegions - 1);
        return (leaf[r / 64].load(std::memory_order_relaxed) >> (r % 64)) & 1;
    }

    // False when the region lies beyond the map or no leaf can be made.
    bool mark(uintptr_t address, bool on)
    {
        const uintptr_t top = address >> (kSlabShift + kLeafShift);
        if (top >= kTop)
            return false;
        std::atomic<uint64_t>* leaf = top_[top].load(std::memory_order_acquire);
        if (!leaf) {
            std::atomic<uint64_t>* made = new (std::nothrow) std::atomic<uint64_t>[kLeafRegions / 64]();
            if (!made)
                return false;
            if (top_[top].compare_exchange_strong(leaf, made, std::memory_order_acq_rel))
                leaf = made;
            else
                delete[] made; // another thread's leaf is there now
        }
        const size_t r = (address >> kSlabShift) & (kLeafRegions - 1);
        const uint64_t bit = uint64_t{1} << (r % 64);
        if (on)
            leaf[r / 64].fetch_or(bit, std::memory_order_relaxed);
        else
            leaf[r / 64].fetch_and(~bit, std::memory_order_relaxed);
        return true;
    }

private:
    static constexpr int kLeafShift = 16;
    static constexpr size_t kLeafRegions = size_t{1} << kLeafShift;
    static constexpr size_t kTop = size_t{1} << (48 - kSlabShift - kLeafShift); // 48 bits of address space
    std::atomic<std::atomic<uint64_t>*> top_[kTop] = {};
};

SlabMap g_slabs;

struct Pool;

struct Slab {
    Slab* prev; // in its class's list of slabs with free blocks
    Slab* next; // also links the pool's empty slabs
    void* free; // freed blocks, linked through their first word
    Pool* owner;
    uint32_t cls;
    uint32_t live;
    uint32_t capacity;
    bool listed;
};

// Most blocks of an offset are carved: the current slab's untouched blocks
// go out in address order, from bump up to end, without reading the slab.
struct Class {
    Slab* with_free = nullptr; // slabs with freed blocks
    Slab* current = nullptr;   // the slab being carved
    char* bump = nullptr;      // its next untouched block
    char* end = nullptr;       // the end of its last block
};

// One thread's pools. Never destroyed: blocks may outlive their thread, whose
// pool then waits in the retired list for a new thread to take it over.
struct Pool {
    Class classes[kClasses];
    Slab* empty = nullptr; // empty slabs kept for reuse, linked through next
    uint32_t empty_count = 0;
    std::atomic<char*> remote{nullptr}; // blocks freed by other threads
    Pool* next_retired = nullptr;
};

// Initial-exec: a plain thread-pointer load, not a call, on every allocation.
[[gnu::tls_model("initial-exec")]] thread_local Pool* t_pool = nullptr;
std::mutex g_retired_lock;
Pool* g_retired = nullptr;

void drain(Pool* pool);
void retire(Pool* pool);

// Hands the thread's pool on when the thread ends.
struct PoolHolder {
    ~PoolHolder()
    {
        if (t_pool)
            retire(t_pool);
        t_pool = nullptr;
    }
};

thread_local PoolHolder t_holder;

Pool* this_pool()
{
    if (t_pool)
        return t_pool;
    {
        const std::lock_guard<std::mutex> lock(g_retired_lock);
        if (g_retired) {
            t_pool = g_retired;
            g_retired = g_retired->next_retired;
            t_pool->next_retired = nullptr;
        }
    }
    if (!t_pool)
        t_pool = new (std::nothrow) Pool;
    (void)&t_holder; // registers the holder's destructor for this thread
    if (t_pool)
        drain(t_pool);
    return t_pool;
}

size_t block_size(uint32_t cls)
{
    return gk::class_bytes(cls);
}

char* slab_data(Slab* slab)
{
    return reinterpret_cast<char*>(slab) + ((sizeof(Slab) + 15) & ~size_t{15});
}

void unlist(Class& c, Slab* slab)
{
    if (!slab->listed)
        return;
    (slab->prev ? slab->prev->next : c.with_free) = slab->next;
    if (slab->next)
        slab->next->prev = slab->prev;
    slab->prev = slab->next = nullptr;
    slab->listed = false;
}

void list(Class& c, Slab* slab)
{
    if (slab->listed)
        return;
    slab->prev = nullptr;
    slab->next = c.with_free;
    if (c.with_free)
        c.with_free->prev = slab;
    c.with_free = slab;
    slab->listed = true;
}

// A slab's memory, aligned to its size and marked in the map; null when
// none can be had.
Slab* slab_memory()
{
    void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
    if (memory && !g_slabs.mark(reinterpret_cast<uintptr_t>(memory), true)) {
        std::free(memory);
        memory = nullptr;
    }
    return static_cast<Slab*>(memory);
}

void free_slab(Slab* slab)
{
    if (!slab)
        return;
    g_slabs.mark(reinterpret_cast<uintptr_t>(slab), false);
    std::free(slab);
}

// Frees the pool's empty slabs.
void free_empty(Pool* pool)
{
    while (Slab* slab = pool->empty) {
        pool->empty = slab->next;
        free_slab(slab);
    }
    pool->empty_count = 0;
}

Slab* new_slab(Pool* pool, uint32_t cls)
{
    Slab* slab = pool->empty;
    if (slab) {
        pool->empty = slab->next;
        --pool->empty_count;
    } else {
        slab = slab_memory();
        if (!slab)
            return nullptr;
    }
    const size_t usable = kSlabBytes - static_cast<size_t>(slab_data(slab) - reinterpret_cast<char*>(slab));
    *slab =
        Slab{nullptr, nullptr, nullptr, pool, cls, 0, static_cast<uint32_t>(usable / block_size(cls)), false};
    return slab;
}

// A slab whose last block came back: kept for reuse, or freed.
[[gnu::noinline]] void release_empty(Pool* pool, Class& c, Slab* slab)
{
    unlist(c, slab);
    if (pool->empty_count == kCachedSlabs) {
        free_slab(slab);
        return;
    }
    slab->next = pool->empty;
    pool->empty = slab;
    ++pool->empty_count;
}

// Returns a block of the slab to its class (the owning thread only).
inline void release(Slab* slab, char* block)
{
    Class& c = slab->owner->classes[slab->cls];
    if (--slab->live == 0 && slab != c.current) {
        release_empty(slab->owner, c, slab);
        return;
    }
    std::memcpy(block, &slab->free, sizeof(void*));
    slab->free = block;
    if (!slab->listed)
        list(c, slab);
}

Slab* slab_of(const void* block)
{
    return reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{kSlabBytes} - 1));
}

// Takes back the blocks other threads freed.
void drain(Pool* pool)
{
    char* block = pool->remote.exchange(nullptr, std::memory_order_acquire);
    while (block) {
        char* next;
        std::memcpy(&next, block, sizeof(next));
        release(slab_of(block), block);
        block = next;
    }
}

// The ending thread's pool keeps only slabs that hold live blocks.
void retire(Pool* pool)
{
    drain(pool);
    free_empty(pool);
    for (Class& c : pool->classes) {
        if (c.current && c.current->live == 0) {
            unlist(c, c.current);
            free_slab(c.current);
            c = Class{c.with_free};
        }
    }
    const std::lock_guard<std::mutex> lock(g_retired_lock);
    pool->next_retired = g_retired;
    g_retired = pool;
}

// Everything but the two common cases of pooled_alloc.
[[gnu::noinline]] void* pooled_alloc_slow(uint32_t cls)
{
    Pool* pool = this_pool();
    if (!pool)
        return nullptr;
    Class& c = pool->classes[cls];
    if (!c.with_free && pool->remote.load(std::memory_order_relaxed))
        drain(pool);
    Slab* slab = c.with_free;
    char* block = nullptr;
    if (slab) {
        block = static_cast<char*>(slab->free);
        std::memcpy(&slab->free, block, sizeof(void*));
        if (!slab->free)
            unlist(c, slab);
    } else {
        if (c.bump == c.end) {
            Slab* fresh = new_slab(pool, cls);
            if (!fresh)
                return nullptr;
            c.current = fresh;
            c.bump = slab_data(fresh);
            c.end = c.bump + static_cast<size_t>(fresh->capacity) * block_size(cls);
        }
        slab = c.current;
        block = c.bump;
        c.bump += block_size(cls);
    }
    ++slab->live;
    return block;
}

// A freed block of the class, else a fresh one from the slab being carved.
// Blocks other threads handed back are taken in when a slab runs out.
inline void* pooled_alloc(uint32_t cls)
{
    Pool* pool = t_pool;
    if (pool) {
        Class& c = pool->classes[cls];
        Slab* slab = c.with_free;
        char* block = nullptr;
        if (slab && slab->free) {
            block = static_cast<char*>(slab->free);
            std::memcpy(&slab->free, block, sizeof(void*));
            if (!slab->free)
                unlist(c, slab);
        } else if (!slab && c.bump != c.end) {
            slab = c.current;
            block = c.bump;
            c.bump += block_size(cls);
        }
        if (block) {
            ++slab->live;
            return block;
        }
    }
    return pooled_alloc_slow(cls);
}

// Another thread's block: onto its pool's stack.
[[gnu::noinline]] void remote_free(Slab* slab, char* block)
{
    Pool* owner = slab->owner;
    char* head = owner->remote.load(std::memory_order_relaxed);
    do {
        std::memcpy(block, &head, sizeof(head));
    } while (!owner->remote.compare_exchange_weak(head, block, std::memory_order_release,
                                                  std::memory_order_relaxed));
}

// The block's slab, or null for a block taken from malloc.
inline Slab* pooled_slab(void* block)
{
    Slab* slab = slab_of(block);
    return g_slabs.holds(reinterpret_cast<uintptr_t>(slab)) ? slab : nullptr;
}

} // namespace

void* gk_mem_alloc(size_t bytes)
{
    if (bytes == 0)
        bytes = 32;
    if (bytes <= kLargest)
        return pooled_alloc(gk::block_class(bytes));
    return std::malloc(bytes);
}

void* gk_mem_realloc(void* block, size_t bytes)
{
    if (!block)
        return gk_mem_alloc(bytes);
    if (bytes == 0)
        bytes = 32;
    Slab* slab = pooled_slab(block);
    if (!slab && bytes > kLargest)
        return std::realloc(block, bytes);
    const size_t old = slab ? block_size(slab->cls) : bytes;
    void* fresh = gk_mem_alloc(bytes);
    if (!fresh)
        return nullptr;
    std::memcpy(fresh, block, old < bytes ? old : bytes);
    gk_mem_free(block);
    return fresh;
}

void gk_mem_free(void* block)
{
    if (!block)
        return;
    Slab* slab = pooled_slab(block);
    if (!slab)
        std::free(block);
    else if (slab->owner == t_pool)
        release(slab, static_cast<char*>(block));
    else
        remote_free(slab, static_cast<char*>(block));
}

namespace gk {

void* alloc_class(uint32_t cls)
{
    return pooled_alloc(cls);
}

size_t carve_run(uint32_t cls, size_t n, char** first)
{
    Pool* pool = t_pool;
    if (!pool)
        return 0;
    Class& c = pool->classes[cls];
    // Freed blocks go out first, one at a time.
    if (c.with_free || c.bump == c.end)
        return 0;
    const size_t size = block_size(cls);
    const size_t room = static_cast<size_t>(c.end - c.bump) / size;
    const size_t k = n < room ? n : room;
    *first = c.bump;
    c.bump += k * size;
    c.current->live += static_cast<uint32_t>(k);
    return k;
}

void free_small(void* block)
{
    if (!block)
        return;
    Slab* slab = slab_of(block);
    if (slab->owner == t_pool)
        release(slab, static_cast<char*>(block));
    else
        remote_free(slab, static_cast<char*>(block));
}

} // namespace gk

void gk_free(void* block)
{
    gk_mem_free(block);
}

void gk_mem_release_cached()
{
    if (t_pool)
        free_empty(t_pool);
}
