#pragma once

// Private: chaining loose curves into loops by their nearest ends.

#include "kernel/GkRegion.h"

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
    struct Candidate
    {
        size_t index;
        int32_t code;
        double distance;
    };

    void index_ends();
    size_t index_of(const GkCurve* curve) const;
    void take(size_t index);
    Candidate nearest(const GkPoint& loop_start, const GkPoint& loop_end) const;
    void visit_near(const GkPoint& p, std::vector<uint32_t>& out) const;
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
    // Curves by cell: cell_items_[slot_start_[s] .. slot_start_[s] + slot_count_[s]) for the
    // cell whose key sits in slot s of an open-addressing table.
    std::vector<int64_t> slot_key_;
    std::vector<uint32_t> slot_start_;
    std::vector<uint32_t> slot_count_;
    std::vector<uint32_t> cell_items_;
    size_t slot_of(int64_t key) const;
};

} // namespace gk
