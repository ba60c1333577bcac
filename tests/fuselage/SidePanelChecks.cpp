/*
 * Rebuilds from the working formers the stations each side panel should have, then compares them
 * with the panels the project holds. ExpectedPanels walks neighbouring pairs of formers and starts
 * a new run wherever a pair fails to qualify; panel k is then checked against run k, so the order
 * of the panels counts. CheckPanel appends its findings to one shared string: it leaves at once
 * when the vertices cannot be used, and otherwise goes on so that one call reports several
 * problems. The working formers and the panels must be computed before the check.
 */
#include "SidePanelChecks.h"

#include "core/DoubleRect.h"
#include "core/NumberFormat.h"
#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/geos/GeosContext.h"
#include "fuselage/project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPanelTolerance = 0.01;
// The program's geometric tolerance: a side lower than this has no panel.
constexpr double kLowestSide = 0.02;

// The thickness the project's sheeting gives a part of the former (0 upper,
// 1 lower, 2 side); 0 when the part is not sheeted.
double PartSheetingMM(const CProgetto& project, const COrdinata& f, int part)
{
    // 0 is no sheeting and 1 one thickness for the whole fuselage; other values leave it to each
    // former's own part settings.
    if (project.TipoCopertura == 0)
        return 0.0;
    if (project.TipoCopertura == 1)
        return project.SpessoreCoperturaUniformeMM;
    return f.TipoCoperturaParte[part] > 0 ? f.SpessoreCoperturaParteMM[part] : 0.0;
}

bool SideSheeted(const CProgetto& project, const COrdinata& f)
{
    // The type decides here, not the thickness: a side with a type above 0 and a thickness of 0
    // still counts as sheeted.
    return project.TipoCopertura == 1 || (project.TipoCopertura != 0 && f.TipoCoperturaParte[2] > 0);
}

// The y extent of the right side of the former's outline (a point on an
// elliptical former).
CDoubleRect SideBox(COrdinata& f)
{
    CDoubleRect box;
    f.Computed().m_PartRight.GetBoundingRect(box);
    return box;
}

// One former on the developed panel: u is the distance along the side from the run's first former,
// lower and upper are the heights there with sheeting and slant included.
struct Expected {
    double u;
    double lower;
    double upper;
};

// The panels the formers call for: their stations at the formers.
std::vector<std::vector<Expected>> ExpectedPanels(CProgetto& project)
{
    COrdinataList& formers = project.m_OrdinateWork;
    std::vector<std::vector<Expected>> panels;
    // Points into panels, whose growth may move its items; that is harmless because open is set
    // anew right after each emplace_back.
    std::vector<Expected>* open = nullptr;
    double u = 0;
    for (int i = 0; i + 1 < formers.GetCount(); ++i) {
        COrdinata& a = *formers.GetAt(i);
        COrdinata& b = *formers.GetAt(i + 1);
        // One rounded former of the two is enough, so a panel may run out to a point at an
        // elliptical neighbour.
        const bool straightSide = a.TipoOrdinata == FORMER_ROUNDED || b.TipoOrdinata == FORMER_ROUNDED;
        const bool high = SideBox(a).Height() >= kLowestSide || SideBox(b).Height() >= kLowestSide;
        if (!SideSheeted(project, a) || !SideSheeted(project, b) || !straightSide || !high) {
            // Ends the run. The next pair that qualifies starts a new panel with u back at 0.
            open = nullptr;
            continue;
        }
        // The first former of a pair is added only when it opens a run; otherwise it is already
        // there as the second of the pair before. Twelve formers in one run thus give 1 + 11 = 12
        // stations.
        for (COrdinata* f : {&a, &b}) {
            // The side's length in the top view: 30 mm along the fuselage with 40 mm more half
            // width adds 50. Two formers at one station with equal half widths add 0 and share one
            // u.
            if (f == &b)
                u += std::hypot(b.m_XMM - a.m_XMM, b.m_HalfWidthMM - a.m_HalfWidthMM);
            else if (open)
                continue;
            else {
                panels.emplace_back();
                open = &panels.back();
                u = 0;
            }
            const CDoubleRect side = SideBox(*f);
            const bool rounded = f->TipoOrdinata == FORMER_ROUNDED;
            const double c = std::cos(f->SlantAngle * std::numbers::pi / 180);
            // A side from -20 to 20 with 2 mm above and below and no slant gives -22 to 22; a
            // slant of 60 degrees would double both. Sheeting widens rounded formers only.
            open->push_back({u, (side.bottom - (rounded ? PartSheetingMM(project, *f, 1) : 0)) / c,
                             (side.top + (rounded ? PartSheetingMM(project, *f, 0) : 0)) / c});
        }
    }
    return panels;
}

bool IsSimplePolygon(const CPointList& v)
{
    GEOSContextHandle_t h = GeosHandle();
    // Closed exactly: the last vertex is the first.
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(v.size()), 2);
    // The caller accepts ends up to 1e-7 apart, but GEOS refuses a ring whose ends differ at all,
    // so the last point is taken from v[0].
    for (size_t i = 0; i < v.size(); ++i) {
        const CPointListPoint& p = i + 1 < v.size() ? *v[i] : *v[0];
        GEOSCoordSeq_setX_r(h, seq, unsigned(i), p.x);
        GEOSCoordSeq_setY_r(h, seq, unsigned(i), p.y);
    }
    // The ring takes over the sequence and the polygon below takes over the ring, so neither is
    // freed here.
    GEOSGeometry* ring = GEOSGeom_createLinearRing_r(h, seq);
    if (!ring)
        return false;
    GeosGeometryPtr polygon(GEOSGeom_createPolygon_r(h, ring, nullptr, 0));
    // GEOS answers 2 when the test itself fails, so only 1 counts as valid.
    return polygon && GEOSisValid_r(h, polygon.get()) == 1;
}

void CheckPanel(CElement& outline, const std::vector<Expected>& expected, const std::string& name,
                std::string& problems)
{
    const auto problem = [&](const std::string& text) { problems += name + ": " + text + "\n"; };
    CPointList v;
    // Four is the least for a closed outline: a triangle with its first vertex repeated. The later
    // checks index v and rely on this.
    if (outline.GetKind() != ELEM_POLYLINE || !outline.GetVertices(v) || v.size() < 4)
        return problem("not a polyline around two stations or more");
    // Comparisons with NaN are false, so a NaN would slip through the tolerance tests below.
    for (const auto& p : v)
        if (!std::isfinite(p->x) || !std::isfinite(p->y))
            return problem("a vertex is not a number");
    if (!outline.IsClosed() || std::hypot(v.front()->x - v.back()->x, v.front()->y - v.back()->y) > 1e-7)
        return problem("not closed");
    double area = 0, left = v[0]->x, right = v[0]->x;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        // Twice the signed area; it is positive only when the outline runs counterclockwise with y
        // upward, so a reversed outline is reported too.
        area += v[i]->x * v[i + 1]->y - v[i + 1]->x * v[i]->y;
        left = std::min(left, v[i]->x);
        right = std::max(right, v[i]->x);
    }
    if (!(area > 0))
        problems += name + FormatC(": area %g\n", area / 2);
    if (!IsSimplePolygon(v))
        problem("crosses itself");
    if (std::fabs(left) > kPanelTolerance || std::fabs(right - left - expected.back().u) > kPanelTolerance)
        problems +=
            name + FormatC(": from %g, %g long; %g expected\n", left, right - left, expected.back().u);
    // At each former the outline has vertices at its heights, and its
    // vertices there span those of all the formers at that station.
    const auto atStation = [](double x, double u) { return std::fabs(x - u) < 1e-6; };
    for (size_t k = 0; k < expected.size(); ++k) {
        const Expected& e = expected[k];
        double lowest = e.lower, highest = e.upper;
        // Two formers at one u, -22 to 22 and -18 to 18, need vertices at four heights, while the
        // span there must be -22 to 22.
        for (const Expected& other : expected)
            if (atStation(other.u, e.u)) {
                lowest = std::min(lowest, other.lower);
                highest = std::max(highest, other.upper);
            }
        // Starting the wrong way round leaves lower > upper when no vertex stands at this station.
        double lower = HUGE_VAL, upper = -HUGE_VAL;
        bool lowerMet = false, upperMet = false;
        for (const auto& p : v)
            if (atStation(p->x, e.u)) {
                lower = std::min(lower, p->y);
                upper = std::max(upper, p->y);
                lowerMet = lowerMet || std::fabs(p->y - e.lower) <= kPanelTolerance;
                upperMet = upperMet || std::fabs(p->y - e.upper) <= kPanelTolerance;
            }
        if (lower > upper)
            problems += name + FormatC(": no station at former %d (%g)\n", int(k), e.u);
        else if (!lowerMet || !upperMet || std::fabs(lower - lowest) > kPanelTolerance ||
                 std::fabs(upper - highest) > kPanelTolerance)
            problems += name + FormatC(": former %d: %g to %g; %g to %g expected\n", int(k), lower, upper,
                                       e.lower, e.upper);
    }
}

} // namespace

std::string SidePanelProblems(CProgetto& project)
{
    const std::vector<std::vector<Expected>> expected = ExpectedPanels(project);
    CDDKCurves& panels = project.m_SidePanels;
    // With differing counts panel k and run k need not belong together, so nothing further is
    // compared.
    if (panels.GetCount() != int(expected.size()))
        return FormatC("%d panels, %d expected\n", panels.GetCount(), int(expected.size()));
    std::string problems;
    for (int k = 0; k < panels.GetCount(); ++k)
        CheckPanel(*panels.GetAt(k), expected[size_t(k)], FormatC("panel %d", k + 1), problems);
    return problems;
}
