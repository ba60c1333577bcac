#include "core/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

void AdviseHugePages(void* data, size_t bytes)
{
    // Below a few huge pages the advice buys nothing.
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    if (!data || bytes < 4 * kHugePage)
        return;
    // Only the whole huge pages inside the buffer.
    const uintptr_t begin = (uintptr_t(data) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (uintptr_t(data) + bytes) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
