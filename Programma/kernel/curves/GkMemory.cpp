// All kernel memory. Small records (list nodes, edges, curves and their data,
// intersection and cut records) come from pools of equal-sized blocks carved
// from 64 KB slabs: a boolean or an offset makes and frees hundreds of
// thousands of them, which a general allocator serves far more slowly. A slab
// goes back to the system when its last block is freed (one spare per size
// is kept). Every block carries an 8-byte word before it: its slab, or 0 for
// a large block taken directly from malloc.
//
// Each thread has its own pools and takes no lock. A block freed by another
// thread than the one whose slab holds it is handed to that thread's pool
// through a lock-free stack, and taken back when that pool next runs short.

#include "kernel/curves/GkTypes.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

constexpr size_t kHeader = 8;
constexpr size_t kGrain = 8;
constexpr size_t kLargest = 256; // largest pooled block, header included
constexpr size_t kClasses = kLargest / kGrain;
constexpr size_t kSlabBytes = 64 * 1024 - 64;

struct Pool;

struct Slab {
    Slab* prev; // in its class's list of slabs with free blocks
    Slab* next;
    void* free; // freed blocks, linked through their first word
    Pool* owner;
    uint32_t cls;
    uint32_t live;
    uint32_t carved; // blocks handed out from the untouched end so far
    uint32_t capacity;
    bool listed;
};

struct Class {
    Slab* with_free = nullptr; // slabs with freed blocks
    Slab* current = nullptr;   // the slab being carved
    Slab* spare = nullptr;     // an empty slab kept for reuse
};

// One thread's pools. Never destroyed: blocks may outlive their thread, whose
// pool then waits in the retired list for a new thread to take it over.
struct Pool {
    Class classes[kClasses];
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
    return (static_cast<size_t>(cls) + 1) * kGrain;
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

Slab* new_slab(Pool* pool, uint32_t cls)
{
    Class& c = pool->classes[cls];
    Slab* slab = c.spare;
    c.spare = nullptr;
    if (!slab) {
        slab = static_cast<Slab*>(std::malloc(kSlabBytes));
        if (!slab)
            return nullptr;
    }
    const size_t usable = kSlabBytes - static_cast<size_t>(slab_data(slab) - reinterpret_cast<char*>(slab));
    *slab = Slab{nullptr, nullptr, nullptr, pool, cls, 0, 0, static_cast<uint32_t>(usable / block_size(cls)),
                 false};
    return slab;
}

// Returns a block of the slab to its class (the owning thread only).
void release(Slab* slab, char* block)
{
    Class& c = slab->owner->classes[slab->cls];
    if (--slab->live == 0 && slab != c.current) {
        unlist(c, slab);
        if (c.spare)
            std::free(slab);
        else
            c.spare = slab;
        return;
    }
    std::memcpy(block, &slab->free, sizeof(void*));
    slab->free = block;
    list(c, slab);
}

// Takes back the blocks other threads freed (their headers still name their slabs).
void drain(Pool* pool)
{
    char* block = pool->remote.exchange(nullptr, std::memory_order_acquire);
    while (block) {
        char* next;
        std::memcpy(&next, block + kHeader, sizeof(next));
        Slab* slab;
        std::memcpy(&slab, block, sizeof(slab));
        release(slab, block);
        block = next;
    }
}

// The ending thread's pool keeps only slabs that hold live blocks.
void retire(Pool* pool)
{
    drain(pool);
    for (Class& c : pool->classes) {
        std::free(c.spare);
        c.spare = nullptr;
        if (c.current && c.current->live == 0) {
            unlist(c, c.current);
            std::free(c.current);
            c.current = nullptr;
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
        if (!c.current || c.current->carved == c.current->capacity) {
            Slab* fresh = new_slab(pool, cls);
            if (!fresh)
                return nullptr;
            c.current = fresh;
        }
        slab = c.current;
        block = slab_data(slab) + static_cast<size_t>(slab->carved++) * block_size(cls);
    }
    ++slab->live;
    std::memcpy(block, &slab, sizeof(slab));
    return block + kHeader;
}

// A freed block of the class, else a fresh one from the slab being carved
// while no other thread has handed blocks back.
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
        } else if (!slab && (slab = c.current) && slab->carved < slab->capacity &&
                   !pool->remote.load(std::memory_order_relaxed)) {
            block = slab_data(slab) + static_cast<size_t>(slab->carved++) * block_size(cls);
        }
        if (block) {
            ++slab->live;
            std::memcpy(block, &slab, sizeof(slab));
            return block + kHeader;
        }
    }
    return pooled_alloc_slow(cls);
}

void pooled_free(Slab* slab, char* block)
{
    if (slab->owner == t_pool) {
        release(slab, block);
        return;
    }
    // Another thread's block: onto its pool's stack, the header kept.
    Pool* owner = slab->owner;
    char* head = owner->remote.load(std::memory_order_relaxed);
    do {
        std::memcpy(block + kHeader, &head, sizeof(head));
    } while (!owner->remote.compare_exchange_weak(head, block, std::memory_order_release,
                                                  std::memory_order_relaxed));
}

Slab* owner_of(void* block)
{
    Slab* slab;
    std::memcpy(&slab, static_cast<char*>(block) - kHeader, sizeof(slab));
    return slab;
}

} // namespace

void* gk_mem_alloc(size_t bytes)
{
    if (bytes == 0)
        bytes = 32;
    const size_t total = bytes + kHeader;
    if (total < bytes)
        return nullptr;
    if (total <= kLargest)
        return pooled_alloc(static_cast<uint32_t>((total + kGrain - 1) / kGrain - 1));
    char* block = static_cast<char*>(std::malloc(total));
    if (!block)
        return nullptr;
    std::memset(block, 0, kHeader);
    return block + kHeader;
}

void* gk_mem_realloc(void* block, size_t bytes)
{
    if (!block)
        return gk_mem_alloc(bytes);
    if (bytes == 0)
        bytes = 32;
    Slab* slab = owner_of(block);
    if (!slab && bytes + kHeader > kLargest) {
        if (bytes + kHeader < bytes)
            return nullptr;
        char* moved = static_cast<char*>(std::realloc(static_cast<char*>(block) - kHeader, bytes + kHeader));
        return moved ? moved + kHeader : nullptr;
    }
    const size_t old = slab ? block_size(slab->cls) - kHeader : bytes;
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
    char* start = static_cast<char*>(block) - kHeader;
    if (Slab* slab = owner_of(block))
        pooled_free(slab, start);
    else
        std::free(start);
}

void gk_free(void* block)
{
    gk_mem_free(block);
}
