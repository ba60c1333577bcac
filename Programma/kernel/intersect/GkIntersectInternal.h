#pragma once

// Private helpers of the intersection sources.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/intersect/GkIntersect.h"

#include <cmath>

namespace gk {

inline GkIntersection* record_of(const GkNode* node)
{
    return static_cast<GkIntersection*>(node->item);
}

// Unlinks the node and frees its record; returns the node that followed it.
inline GkNode* remove_record(GkList* list, GkNode* node)
{
    GkNode* next = node->next;
    gk_free(node->item);
    gk_list_remove_node(list, node);
    return next;
}

inline void free_records(GkList* list)
{
    gk_list_free_with(list, gk_free);
}

// A fresh working list, freed with its records when the scope ends unless released.
class WorkList
{
public:
    WorkList() : list_(gk_list_new()) {}
    WorkList(const WorkList&) = delete;
    WorkList& operator=(const WorkList&) = delete;
    ~WorkList() { free_records(list_); }
    GkList* get() const { return list_; }
    bool ok() const { return list_ != nullptr; }
    // Moves every record to the tail of out; returns how many moved.
    int32_t move_to(GkList* out)
    {
        const int32_t n = list_->count;
        gk_list_concat(out, list_);
        return n;
    }

private:
    GkList* list_;
};

inline double cross(const GkPoint& a, const GkPoint& b)
{
    return a.x * b.y - a.y * b.x;
}

inline double dot(const GkPoint& a, const GkPoint& b)
{
    return a.x * b.x + a.y * b.y;
}

inline GkPoint sub(const GkPoint& a, const GkPoint& b)
{
    return GkPoint{a.x - b.x, a.y - b.y};
}

inline GkPoint mid(const GkPoint& a, const GkPoint& b)
{
    return GkPoint{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

inline double l1(const GkPoint& v)
{
    return std::fabs(v.x) + std::fabs(v.y);
}

// u of the foot p0 + u·(p1 - p0) of q on the line's carrier; 0 for a line of
// no length. Exact for lines shorter than δ too, which gk_line_project_point
// treats as their first point.
inline double line_param(const GkLineData& line, const GkPoint& q)
{
    const GkPoint d = sub(line.p1, line.p0);
    const double dd = dot(d, d);
    return dd > 0 ? dot(sub(q, line.p0), d) / dd : 0.0;
}

inline bool is_straight(const GkArcData& record)
{
    return !(std::fabs(4 * record.bulge) > eps());
}

// The point of an arc record's circle at t in 0..2 (1..2 the rest of the circle).
inline GkPoint arc_point(const GkArcData& record, double t)
{
    GkPoint p;
    GkArcData other;
    if (t <= 1 || !gk_arc_record_complement(&record, &other))
        gk_arc_record_eval(&record, std::fmax(0.0, std::fmin(t, 1.0)), 0, &p);
    else
        gk_arc_record_eval(&other, std::fmin(t, 2.0) - 1, 0, &p);
    return p;
}

} // namespace gk
