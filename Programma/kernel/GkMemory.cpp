#include "kernel/GkTypes.h"

#include <cstdlib>

void* gk_mem_alloc(size_t bytes)
{
    return std::malloc(bytes == 0 ? 32 : bytes);
}

void* gk_mem_realloc(void* block, size_t bytes)
{
    return std::realloc(block, bytes == 0 ? 32 : bytes);
}

void gk_mem_free(void* block)
{
    std::free(block);
}

void gk_free(void* block)
{
    std::free(block);
}
