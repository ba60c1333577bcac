#pragma once

// Private helpers of the kernel's sources; not part of the public header.

#include "kernel/curves/GkToleranceValues.h"
#include "kernel/curves/GkTypes.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace gk {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kHalfPi = 1.570796326794897;

inline double eps()
{
    return detail::g_zero.load(std::memory_order_relaxed);
}

inline double delta()
{
    return detail::g_distance.load(std::memory_order_relaxed);
}

inline bool finite(double v)
{
    return std::isfinite(v);
}

// The parameter range of a new line: 0 at p0, 1 at p1.
inline void set_line_range(GkCurve* line)
{
    line->start = GkCurveParam{0.0, 1};
    line->end = GkCurveParam{1.0, 2};
}

inline bool finite(const GkPoint* p)
{
    return p && std::isfinite(p->x) && std::isfinite(p->y);
}

// Each coordinate within δ.
inline bool coincide(const GkPoint& a, const GkPoint& b)
{
    const double d = delta();
    return std::fabs(a.x - b.x) <= d && std::fabs(a.y - b.y) <= d;
}

// Squares compared with a margin far above their rounding decide most
// distance tests without a root; not where they could under- or overflow.
inline bool squares_serve(double limit_sq)
{
    return limit_sq > 1e-290 && limit_sq < 1e290;
}

// hypot(a - b) <= tol, the root taken only where the squares leave it in doubt.
inline bool within_distance(const GkPoint& a, const GkPoint& b, double tol)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double d_sq = dx * dx + dy * dy;
    const double tol_sq = tol * tol;
    if (tol > 0 && squares_serve(tol_sq)) {
        if (d_sq < tol_sq * (1 - 1e-9))
            return true;
        if (d_sq > tol_sq * (1 + 1e-9))
            return false;
    }
    return std::hypot(dx, dy) <= tol;
}

// The pools' blocks: sizes up to kSmallBlock bytes in steps of kBlockGrain.
constexpr size_t kBlockGrain = 8;
constexpr size_t kSmallBlock = 256;

// The size class of a pooled block of 1 to kSmallBlock bytes.
constexpr uint32_t block_class(size_t bytes)
{
    return static_cast<uint32_t>((bytes + kBlockGrain - 1) / kBlockGrain - 1);
}

// The bytes of a block of size class cls.
constexpr size_t class_bytes(uint32_t cls)
{
    return (static_cast<size_t>(cls) + 1) * kBlockGrain;
}

// gk_mem_alloc of a block of size class cls, the class known when compiling.
void* alloc_class(uint32_t cls);

template <class T> T* alloc_record()
{
    static_assert(sizeof(T) <= kSmallBlock, "a record fits a pooled block");
    return static_cast<T*>(alloc_class(block_class(sizeof(T))));
}

// Up to n blocks of class cls carved at once from the slab being carved, the
// blocks n calls of alloc_class would give, when the class has no freed
// block to give first: their count, the first at *first and the others
// each a block further. 0 when alloc_class is to be asked.
size_t carve_run(uint32_t cls, size_t n, char** first);

// gk_mem_free for a block that gk_mem_alloc gave for at most 256 bytes
// (list nodes, edges, curve records): such blocks always come from the
// pools, so the map of pooled memory need not be asked.
void free_small(void* block);

// Records of one type, as many calls of alloc_record would give them, but
// carved a run at a time: for the records of a whole chain of edges.
template <class T> class RecordRun
{
public:
    // wanted: how many records are to be taken, at most.
    explicit RecordRun(size_t wanted) : wanted_(wanted) {}
    RecordRun(const RecordRun&) = delete;
    RecordRun& operator=(const RecordRun&) = delete;
    ~RecordRun()
    {
        for (; left_ > 0; --left_, next_ += kBytes)
            free_small(next_);
    }

    T* take()
    {
        if (left_ == 0 && wanted_ > 0)
            left_ = carve_run(kClass, wanted_ < kRun ? wanted_ : kRun, &next_);
        if (wanted_ > 0)
            --wanted_;
        if (left_ == 0)
            return alloc_record<T>();
        T* record = reinterpret_cast<T*>(next_);
        next_ += kBytes;
        --left_;
        return record;
    }

private:
    static constexpr uint32_t kClass = block_class(sizeof(T));
    static constexpr size_t kBytes = class_bytes(kClass);
    static constexpr size_t kRun = 64;
    size_t wanted_;
    size_t left_ = 0;
    char* next_ = nullptr;
};

// Frees the type data of a curve that holds it in a block of its own.
void free_curve_data_apart(GkCurve* curve);

// gk_curve_free of a curve known not to be null, inline: most curves hold
// their data in their own block and need no more than that block freed.
inline void free_curve(GkCurve* curve)
{
    if (curve->data && curve->data != reinterpret_cast<char*>(curve) + sizeof(GkCurve))
        free_curve_data_apart(curve);
    free_small(curve);
}

template <class T> T* alloc_array(int64_t n)
{
    if (n < 0)
        return nullptr;
    return static_cast<T*>(gk_mem_alloc(static_cast<size_t>(n) * sizeof(T)));
}

// Scratch space on the stack for small requests, on the heap beyond N.
template <class T, size_t N> class Scratch
{
public:
    explicit Scratch(size_t n)
    {
        if (n > N) {
            heap_.resize(n);
            data_ = heap_.data();
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T* data() { return data_; }
    T& operator[](size_t i) { return data_[i]; }

private:
    T local_[N];
    std::vector<T> heap_;
    T* data_ = local_;
};

} // namespace gk
