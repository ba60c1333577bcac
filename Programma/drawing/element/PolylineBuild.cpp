#include "drawing/element/PolylineBuild.h"

#include "core/Segment.h"
#include "drawing/element/Element.h"

#include <cmath>

GkCurve* NewPolylineAt(const CPointListPoint& p)
{
    GkPoint at{p.x, p.y};
    return gk_polyline_new(&at, 10);
}

bool PolylineAppendPoint(GkCurve* curve, const CPointListPoint& p)
{
    GkPoint at{p.x, p.y};
    return curve && gk_polyline_append_point(curve, &at) != nullptr;
}

bool PolylineAppendIfNew(GkCurve* curve, const CPointListPoint& p)
{
    GkPoint last;
    if (!curve || (!gk_curve_end_point(curve, &last) && !gk_curve_start_point(curve, &last)))
        return false;
    if (std::fabs(last.x - p.x) + std::fabs(last.y - p.y) < gk_get_distance_tolerance())
        return true;
    return PolylineAppendPoint(curve, p);
}

void ArcThreePoints(const CPointListPoint& c, double r, double a, double s, CPointListPoint* start,
                    CPointListPoint* middle, CPointListPoint* end)
{
    *start = CPointListPoint(c.x + r * std::cos(a), c.y + r * std::sin(a));
    *middle = CPointListPoint(c.x + r * std::cos(a + s / 2), c.y + r * std::sin(a + s / 2));
    *end = CPointListPoint(c.x + r * std::cos(a + s), c.y + r * std::sin(a + s));
}

bool PolylineAppendArcOrPoint(GkCurve* curve, const CPointListPoint& start, const CPointListPoint& end,
                              const CPointListPoint& centre, double radius, double sweep, int)
{
    if (!curve)
        return false;
    if (!(std::fabs(radius * sweep) >= 1.0 || std::fabs(sweep) >= 0.1))
        return PolylineAppendPoint(curve, end);
    const double a = std::atan2(start.y - centre.y, start.x - centre.x);
    CPointListPoint s, m, e;
    ArcThreePoints(centre, radius, a, sweep, &s, &m, &e);
    GkPoint mid{m.x, m.y}, to{end.x, end.y};
    return gk_polyline_append_arc3(curve, &mid, &to) != nullptr;
}

bool AppendCurveToPolyline(const GkCurve* source, GkCurve* target)
{
    if (!source || !target)
        return false;
    if (source->type == GK_TYPE_LINE) {
        auto* line = static_cast<const GkLineData*>(source->data);
        return PolylineAppendPoint(target, CPointListPoint(line->p1.x, line->p1.y));
    }
    if (source->type != GK_TYPE_POLYLINE)
        return false;
    const int n = gk_polyline_vertex_count(source) - 1;
    for (int i = 0; i < n; ++i) {
        GkPoint s, e;
        double bulge = 0;
        if (!gk_polyline_segment_points(static_cast<const GkPolylineData*>(source->data), i, &s, &e, &bulge))
            return false;
        if (std::fabs(bulge) > 1e-12) {
            GkArcData record{s, bulge, e, 0};
            GkPoint c;
            gk_arc_record_centre(&record, &c);
            double r = gk_arc_record_radius(&record);
            if (!PolylineAppendArcOrPoint(target, CPointListPoint(s.x, s.y), CPointListPoint(e.x, e.y),
                                          CPointListPoint(c.x, c.y), r, 4 * std::atan(bulge),
                                          bulge > 0 ? 1 : -1))
                return false;
        } else if (!PolylineAppendPoint(target, CPointListPoint(e.x, e.y))) {
            return false;
        }
    }
    return true;
}

bool ArcSegmentThroughPoints(const CPointListPoint& a, const CPointListPoint& b, const CPointListPoint& c,
                             CSegment* out)
{
    CElement work;
    if (!work.AppendArc3(a.x, a.y, b.x, b.y, c.x, c.y))
        return false;
    return work.GetSegment(*out, 0, true, work.GetCurve(1));
}
