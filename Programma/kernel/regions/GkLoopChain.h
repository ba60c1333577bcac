#pragma once

// Private: chaining loose curves into loops by their nearest ends.

#include "kernel/regions/GkRegion.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace gk {

// Splits whole circles into two halves and polylines into their segments, in
// place; *first follows its curve (a polyline's first segment).
void prepare_curves(GkList* curves, GkCurve** first);
// The same for a vector of curves.
void prepare_curves(std::vector<GkCurve*>& curves);

class CurveChainer
{
public:
    // Takes the curves in list order (the order breaks ties); the list is not changed.
    CurveChainer(const GkList* curves, double tolerance);
    CurveChainer(std::vector<GkCurve*> curves, double tolerance);

    bool empty() const { return remaining_ == 0; }
    // Builds one loop starting with `first` (an unused curve of the list, or
    // null for the earliest unused one) and closes its gaps; null when no
    // curve is left or memory runs out.
    GkLoop* build_loop(GkRegion* region, const GkCurve* first);
    // Removes the used curves' nodes from the list.
    void remove_used(GkList* curves) const;
    // Frees the curves no loop took.
    void free_unused();

private:
    struct Candidate {
        size_t index;
        int32_t code;
        double distance;
    };

    void index_ends();
    size_t index_of(const GkCurve* curve) const;
    void take(size_t index);
    // near_start: the unused curves near loop_start when the chainer has a grid (some may be used since).
    Candidate nearest(const GkPoint& loop_start, const GkPoint& loop_end,
                      const std::vector<uint32_t>& near_start) const;
    // Calls visit(i) for each unused curve with an end in the 2 × 2 cells nearest to p.
    template <class Visit> void visit_near(const GkPoint& p, Visit&& visit) const;
    int64_t cell_key(int64_t cx, int64_t cy) const { return cx * stride_ + cy; }

    std::vector<GkCurve*> curves_;
    std::vector<GkPoint> starts_;
    std::vector<GkPoint> ends_;
    std::vector<uint8_t> used_;
    std::vector<uint8_t> valid_;
    size_t remaining_ = 0;
    size_t next_unused_ = 0;
    double tolerance_;
    // End points bucketed in square cells no smaller than the tolerance.
    GkPoint origin_{0, 0};
    double cell_ = 1;
    int64_t stride_ = 1;
    bool grid_ok_ = false;
    // Curves by cell: the cell whose key sits in slot s of an open-addressing
    // table lists entry_item_[e] for e = slot_head_[s], entry_next_[e], ... up to kNone.
    static constexpr uint32_t kNone = UINT32_MAX;
    std::vector<int64_t> slot_key_;
    std::vector<uint32_t> slot_head_;
    std::vector<uint32_t> entry_item_;
    std::vector<uint32_t> entry_next_;
    size_t slot_of(int64_t key) const;
};

template <class Visit> void CurveChainer::visit_near(const GkPoint& p, Visit&& visit) const
{
    const double fx = std::floor((p.x - origin_.x) / cell_ - 0.5);
    const double fy = std::floor((p.y - origin_.y) / cell_ - 0.5);
    if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 4e9 || std::fabs(fy) > 4e9)
        return;
    const int64_t cx = static_cast<int64_t>(fx);
    const int64_t cy = static_cast<int64_t>(fy);
    for (int64_t x = cx; x <= cx + 1; ++x) {
        for (int64_t y = cy; y <= cy + 1; ++y) {
            if (y < 0 || y >= stride_ || x < 0)
                continue;
            const int64_t key = cell_key(x, y);
            const size_t s = slot_of(key);
            if (slot_key_[s] != key)
                continue;
            for (uint32_t e = slot_head_[s]; e != kNone; e = entry_next_[e])
                if (!used_[entry_item_[e]])
                    visit(entry_item_[e]);
        }
    }
}

} // namespace gk
