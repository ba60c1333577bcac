#pragma once

// The 64-bit FNV-1a hash of bytes, continuing from a previous hash: what
// the tests pin saved files, painted pixels and built vertices by.
#include <cstddef>
#include <cstdint>

inline uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = 14695981039346656037ull)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}
