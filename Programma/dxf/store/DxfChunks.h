#pragma once

// A growing array kept in chunks that double in size: an append never moves
// what is already there (a vector's regrowth moved every record of a large
// drawing several times over), and references stay valid.

#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

template <class T> class DxfChunks
{
public:
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    T& operator[](size_t i) { return m_chunks[Chunk(i)][Offset(i)]; }
    const T& operator[](size_t i) const { return m_chunks[Chunk(i)][Offset(i)]; }

    void push_back(T&& value)
    {
        if (m_chunks.empty() || m_chunks.back().size() == kFirst << (m_chunks.size() - 1)) {
            m_chunks.emplace_back();
            m_chunks.back().reserve(kFirst << (m_chunks.size() - 1));
        }
        m_chunks.back().push_back(std::move(value));
        ++m_size;
    }
    void push_back(const T& value) { push_back(T(value)); }

private:
    // Chunk k holds kFirst << k items from kFirst * (2^k - 1) on.
    static constexpr size_t kFirst = 16;
    static size_t Chunk(size_t i) { return size_t(std::bit_width(i / kFirst + 1)) - 1; }
    static size_t Offset(size_t i) { return i - kFirst * ((size_t(1) << Chunk(i)) - 1); }

    std::vector<std::vector<T>> m_chunks;
    size_t m_size = 0;
};
