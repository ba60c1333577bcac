/*
 * Builds each sample from plain point lists that become coloured polylines in the caller's list.
 * The outlines come from Section, Ellipse or a wavy circle, the first two sharing AddArc for their
 * curves. The list is emptied first and its extents are recalculated last, once every element is
 * in.
 */
#include "fuselage/gui/dialogs/FormerShapeSample.h"

#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Pt {
    double x, y;
};

void AddPolyline(CDDKCurves& list, const std::vector<Pt>& points, int16_t colour)
{
    // Fewer than two points make no line, and points[0] below needs at least one.
    if (points.size() < 2)
        return;
    CElement* e = list.AddNew();
    e->MakePolyline(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        e->AddVertex(points[i].x, points[i].y);
    e->SetColor(colour);
}

// A corner rounded with radius r: the arc from angle a0 to a1 around c.
void AddArc(std::vector<Pt>& points, Pt c, double r, double a0, double a1)
{
    constexpr int kSteps = 12;
    // The inclusive bound gives 13 points, so both ends of the arc are exact and meet the straight
    // edges.
    for (int i = 0; i <= kSteps; ++i) {
        const double a = a0 + (a1 - a0) * i / kSteps;
        points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

// A trapezoid section at (cx, 0), wider at the top, the chosen corners rounded.
std::vector<Pt> Section(double cx, bool roundTop, bool roundBottom)
{
    constexpr double pi = std::numbers::pi;
    const double top = 40, bottom = -40, wTop = 30, wBottom = 20, r = 14;
    std::vector<Pt> p;
    // Points run counterclockwise from the bottom left, and the polyline itself draws the straight
    // edges between corners. With cx 0 the first arc has its centre at (-6, -26) and goes from
    // (-20, -26) to (-6, -40).
    if (roundBottom) {
        AddArc(p, {cx - wBottom + r, bottom + r}, r, pi, 1.5 * pi);
        AddArc(p, {cx + wBottom - r, bottom + r}, r, 1.5 * pi, 2 * pi);
    } else {
        p.push_back({cx - wBottom, bottom});
        p.push_back({cx + wBottom, bottom});
    }
    if (roundTop) {
        AddArc(p, {cx + wTop - r, top - r}, r, 0, 0.5 * pi);
        AddArc(p, {cx - wTop + r, top - r}, r, 0.5 * pi, pi);
    } else {
        p.push_back({cx + wTop, top});
        p.push_back({cx - wTop, top});
    }
    // Repeating the first point closes the outline.
    p.push_back(p.front());
    return p;
}

std::vector<Pt> Ellipse(double cx, double rx, double ry)
{
    std::vector<Pt> p;
    AddArc(p, {cx, 0}, 1.0, 0, 2 * std::numbers::pi);
    // The unit circle is stretched about its own centre, so cx stays put: with cx 80 and rx 40, x
    // runs from 40 to 120.
    for (Pt& q : p)
        q = {cx + (q.x - cx) * rx, q.y * ry};
    return p;
}

} // namespace

void DrawFormerShapeSample(CDDKCurves& list, int shape)
{
    list.RemoveAll();
    switch (shape) {
    case 0:
        AddPolyline(list, Section(0, false, false), 5);
        break;
    case 1:
    case 2:
    case 3:
        // A small and a large section of the same kind.
        for (double cx : {0.0, 80.0})
            AddPolyline(list, Section(cx, shape != 2, shape != 1), 5);
        break;
    case 4:
        AddPolyline(list, Ellipse(0, 30, 40), 5);
        AddPolyline(list, Ellipse(80, 40, 40), 5);
        AddPolyline(list, Ellipse(160, 40, 28), 5);
        break;
    default: {
        // A free shape with its control points.
        std::vector<Pt> p;
        constexpr int kSteps = 48;
        for (int i = 0; i <= kSteps; ++i) {
            const double a = 2 * std::numbers::pi * i / kSteps;
            // The radius swings between 29 and 41, three lobes to a turn.
            const double r = 35 + 6 * std::cos(3 * a);
            p.push_back({r * std::cos(a), 1.15 * r * std::sin(a)});
        }
        AddPolyline(list, p, 5);
        // Every eighth point is 60 degrees on, giving six marks that alternate between radius 41
        // and 29. Stopping before kSteps avoids a second mark on the closing point, which
        // coincides with the first.
        for (int i = 0; i < kSteps; i += 8) {
            CElement* mark = list.AddNew();
            mark->MakeSegment(CPointListPoint(p[i].x - 2, p[i].y), CPointListPoint(p[i].x + 2, p[i].y),
                              ELEM_LINE);
            mark->SetColor(1);
        }
        break;
    }
    }
    list.RecalcExtents(false);
}
