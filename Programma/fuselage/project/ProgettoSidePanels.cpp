// The developed side panels: the fuselage's flat sides between the upper and
// the lower sheeting, unrolled along the fuselage for cutting from sheet.
#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "fuselage/project/Progetto.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kTopEdge = 0;
constexpr int kBottomEdge = 1;
// The colours of the two edge sets (never drawn).
constexpr int16_t kEdgeColour[2] = {4, 6};
constexpr int kLinearInterpolation = 1;
// At most one station every hundredth of the length, at least the two ends.
constexpr int kMaxStations = 101;
// Closer than this, two stations are one.
constexpr double kSameStation = 1e-7;

// Where the panel ends at a former: the straight side's end, moved out over
// the edge of the upper (top) or lower (bottom) sheeting it meets.
double PanelEdgeMM(const CFormerHost& project, const COrdinata& former, int edge)
{
    const double y = former.GetSideEdgeMM(edge);
    if (former.TipoOrdinata != FORMER_ROUNDED)
        return y;
    int type = 0;
    double thickness = 0.0;
    former.GetPartSheeting(project, edge == kTopEdge ? 0 : 1, &type, &thickness);
    const double applied = type > 0 ? thickness : 0.0;
    return edge == kTopEdge ? y + applied : y - applied;
}

// The two formers bound a panel when both have their side sheeted, at least
// one of them has a straight side, and that side has a height.
bool CarriesSidePanel(const CFormerHost& project, const COrdinata& a, const COrdinata& b)
{
    for (const COrdinata* f : {&a, &b}) {
        int type = 0;
        double thickness = 0.0;
        f->GetPartSheeting(project, 2, &type, &thickness);
        if (type <= 0)
            return false;
    }
    if (a.TipoOrdinata != FORMER_ROUNDED && b.TipoOrdinata != FORMER_ROUNDED)
        return false;
    const double tolerance = ProgramContext().GeometricTolerance;
    const auto sideHeight = [](const COrdinata& f) {
        return f.GetSideEdgeMM(kTopEdge) - f.GetSideEdgeMM(kBottomEdge);
    };
    return sideHeight(a) >= tolerance || sideHeight(b) >= tolerance;
}

// One station every hundredth of the length between the two formers, both
// ends included; formers closer than that still get their two ends.
int StationCount(double positionA, double positionB)
{
    const double n = 1 + std::trunc(100 * (positionB - positionA));
    if (!(n >= 2))
        return 2;
    return n > kMaxStations ? kMaxStations : int(n);
}

} // namespace

void CProgetto::ComputeSidePanelOutlines()
{
    m_SidePanels.RemoveAll();
    const int count = m_OrdinateWork.GetCount();

    // The panel's top and bottom edge along the fuselage: one curve through
    // the formers between two control formers of that edge.
    CDDKCurves edges[2];
    for (int edge : {kTopEdge, kBottomEdge}) {
        CPointList points;
        int runMode = 0;
        for (int i = 0; i < count; ++i) {
            const COrdinata& former = *m_OrdinateWork.GetAt(i);
            // A curve takes one height at a station: a former at the station
            // of the one before starts a curve of its own.
            if (!points.empty() && former.m_XMM - points.back()->x < kSameStation) {
                COrdinataList::BuildEdgeCurves(edges[edge], points, kEdgeColour[edge],
                                               runMode == kLinearInterpolation);
                points.RemoveAll();
            }
            points.AddPoint(former.m_XMM, PanelEdgeMM(*this, former, edge), 1);
            const int mode = former.GetSideEdgeMode(edge);
            // The first former behind a control former governs the run.
            if (points.size() == 2)
                runMode = mode;
            if (mode <= 0)
                COrdinataList::BuildEdgeCurves(edges[edge], points, kEdgeColour[edge],
                                               runMode == kLinearInterpolation);
        }
        COrdinataList::BuildEdgeCurves(edges[edge], points, kEdgeColour[edge],
                                       runMode == kLinearInterpolation);
        edges[edge].RecalcExtents(false);
    }

    // Stations along each pair of formers with a panel, laid out flat: u is
    // the length along the side in the top view, the heights are measured
    // along the slanted side.
    const double tolerance = ProgramContext().GeometricTolerance;
    CPointList lower, upper;
    double start = 0.0; // u of the pair's front former
    for (int i = 0; i + 1 < count; ++i) {
        const COrdinata& a = *m_OrdinateWork.GetAt(i);
        const COrdinata& b = *m_OrdinateWork.GetAt(i + 1);
        if (!CarriesSidePanel(*this, a, b)) {
            CloseSidePanelOutline(lower, upper);
            start = 0.0;
            continue;
        }
        const double dx = b.m_XMM - a.m_XMM;
        int n = 2;
        double stretch = 1.0;
        if (dx > tolerance) {
            n = StationCount(a.PosPerc, b.PosPerc);
            stretch = std::hypot(dx, b.m_HalfWidthMM - a.m_HalfWidthMM) / dx;
        }
        const double step = dx / (n - 1);
        const double slantStep = (b.SlantAngle - a.SlantAngle) / (n - 1);
        for (int j = 0; j < n; ++j) {
            const double u = start + j * step * stretch;
            double bottom = 0.0, top = 0.0;
            if (j == 0 || j == n - 1) {
                // At a former its own heights: the curves pass through them,
                // and of two formers at one station each has its own.
                const COrdinata& former = j == 0 ? a : b;
                bottom = PanelEdgeMM(*this, former, kBottomEdge);
                top = PanelEdgeMM(*this, former, kTopEdge);
            } else {
                const double x = a.m_XMM + j * step;
                CPointListPoint low, high;
                if (!edges[kBottomEdge].IntersectVertical(x, &low) ||
                    !edges[kTopEdge].IntersectVertical(x, &high))
                    continue;
                bottom = low.y;
                top = high.y;
            }
            const double c = std::cos((a.SlantAngle + j * slantStep) * std::numbers::pi / 180);
            // Where the outline already is (the station shared with the pair
            // before) nothing is repeated; a second former there with other
            // heights makes a step.
            if (!lower.empty() && u - lower.back()->x < kSameStation &&
                std::fabs(bottom / c - lower.back()->y) < kSameStation &&
                std::fabs(top / c - upper.back()->y) < kSameStation)
                continue;
            lower.AddPoint(u, bottom / c, 1);
            upper.AddPoint(u, top / c, 1);
        }
        start += dx * stretch;
    }
    CloseSidePanelOutline(lower, upper);
    m_SidePanels.RecalcExtents(false);
}

void CProgetto::CloseSidePanelOutline(CPointList& lower, CPointList& upper)
{
    // A single station has no width to cut.
    if (lower.size() >= 2 && upper.size() >= 2) {
        CElement* outline = m_SidePanels.AddNew();
        outline->MakePolyline(lower[0]->x, lower[0]->y);
        for (size_t i = 1; i < lower.size(); ++i)
            outline->AddVertex(lower[i]->x, lower[i]->y);
        for (size_t i = upper.size(); i-- > 0;)
            outline->AddVertex(upper[i]->x, upper[i]->y);
        outline->AddVertex(lower[0]->x, lower[0]->y);
        outline->SetColor(4);
        outline->SetLineType(0);
    }
    lower.RemoveAll();
    upper.RemoveAll();
}
