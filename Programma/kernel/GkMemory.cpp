// All kernel memory. Small records (list nodes, edges, curves and their data,
// intersection and cut records) come from pools of equal-sized blocks carved
// from 64 KB slabs: a boolean or an offset makes and frees hundreds of
// thousands of them, which a general allocator serves far more slowly. A slab
// goes back to the system when its last block is freed (one spare per size
// is kept). Every block carries an 8-byte word before it: its slab, or 0 for
// a large block taken directly from malloc.

#include "kernel/GkTypes.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kHeader = 8;
constexpr size_t kGrain = 8;
constexpr size_t kLargest = 256; // largest pooled block, header included
constexpr size_t kClasses = kLargest / kGrain;
constexpr size_t kSlabBytes = 64 * 1024 - 64;

struct Slab
{
    Slab* prev; // in its class's list of slabs with free blocks
    Slab* next;
    void* free; // freed blocks, linked through their first word
    uint32_t cls;
    uint32_t live;
    uint32_t carved; // blocks handed out from the untouched end so far
    uint32_t capacity;
    bool listed;
};

struct Class
{
    Slab* with_free = nullptr; // slabs with freed blocks
    Slab* current = nullptr;   // the slab being carved
    Slab* spare = nullptr;     // an empty slab kept for reuse
};

Class g_classes[kClasses];
std::atomic_flag g_lock = ATOMIC_FLAG_INIT;

class Lock
{
public:
    Lock()
    {
        while (g_lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Lock() { g_lock.clear(std::memory_order_release); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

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

Slab* new_slab(uint32_t cls)
{
    Class& c = g_classes[cls];
    Slab* slab = c.spare;
    c.spare = nullptr;
    if (!slab) {
        slab = static_cast<Slab*>(std::malloc(kSlabBytes));
        if (!slab)
            return nullptr;
    }
    const size_t usable = kSlabBytes - static_cast<size_t>(slab_data(slab) - reinterpret_cast<char*>(slab));
    *slab =
        Slab{nullptr, nullptr, nullptr, cls, 0, 0, static_cast<uint32_t>(usable / block_size(cls)), false};
    return slab;
}

void* pooled_alloc(uint32_t cls)
{
    Lock lock;
    Class& c = g_classes[cls];
    Slab* slab = c.with_free;
    char* block = nullptr;
    if (slab) {
        block = static_cast<char*>(slab->free);
        std::memcpy(&slab->free, block, sizeof(void*));
        if (!slab->free)
            unlist(c, slab);
    } else {
        if (!c.current || c.current->carved == c.current->capacity) {
            Slab* fresh = new_slab(cls);
            if (!fresh)
                return nullptr;
            c.current = fresh;
        }
        slab = c.current;
        block = slab_data(slab) + static_cast<size_t>(slab->carved++) * block_size(cls);
    }
    ++slab->live;
    Slab* owner = slab;
    std::memcpy(block, &owner, sizeof(owner));
    return block + kHeader;
}

void pooled_free(Slab* slab, char* block)
{
    Lock lock;
    Class& c = g_classes[slab->cls];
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
