// The depth passes of the toolpath kinds: along path pieces, around profiles
// with bridges (flat-topped tabs), and drilling.
#include "cam/moves/MoveContext.h"
#include "cam/records/Toolpath.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/cam/ToolpathGeometry.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "kernel/GeomKernel.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kEps = 1e-7;

struct XY {
    double x = 0.0, y = 0.0;
};

bool EndOf(CElement& e, int which, XY& p)
{
    return MoveEndPoint(e, which, &p.x, &p.y);
}

double Distance(const XY& a, const XY& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The stretch of the piece's curve from a to b (to its end without b) as an
// element, false when it cannot be made.
bool Stretch(CElement& piece, const XY& a, const XY* b, CElement& out)
{
    GkCurve* curve = piece.GetCurve(1);
    if (!curve)
        return false;
    GkPoint qa{a.x, a.y}, foot;
    GkCurveParam from{}, to = curve->end;
    gk_curve_project_point(curve, &qa, &from, &foot);
    if (b) {
        GkPoint qb{b->x, b->y};
        gk_curve_project_point(curve, &qb, &to, &foot);
    }
    const bool wraps = to.t < from.t;
    if (wraps && !piece.IsClosed())
        return false;
    GkCurve* part = PieceBetween(curve, from, to, wraps);
    if (!part)
        return false;
    out.SetPolylineCurve(part, true);
    out.SetLayer(piece.GetLayer());
    out.SetColor(piece.GetColor());
    return true;
}

// A piece of a closed piece that runs from before its start to after it.
bool RunsOverStart(CElement& piece, const XY& from, const XY& to)
{
    GkCurve* curve = piece.GetCurve(1);
    GkPoint a{from.x, from.y}, b{to.x, to.y}, foot;
    GkCurveParam pa{}, pb{};
    return curve && gk_curve_project_point(curve, &a, &pa, &foot) &&
           gk_curve_project_point(curve, &b, &pb, &foot) && pb.t < pa.t;
}

} // namespace

int CToolpath::PathMoves(CMoveContext& c, CDDKCurves* pieces) const
{
    if (!pieces)
        return 1;
    for (CElement* piece : *pieces) {
        XY start, end;
        if (piece->GetLayer() != -m_nId || !EndOf(*piece, 0, start) || !EndOf(*piece, 1, end))
            continue;
        const double depth = c.startLevel - c.finalLevel;
        const int n = PassCount(depth, c.stepDown);
        const double step = n > 0 ? depth / n : 0.0;
        const bool open = !piece->IsClosed();
        for (int i = 1; i <= n; ++i) {
            c.bFinal = i == n ? 1 : 0;
            if (i == 1 || open) {
                MoveZ(c, c.safeLevel, true);
                MoveXY(c, start.x, start.y);
                MoveZ(c, c.stockTop, true);
            }
            MoveZ(c, c.startLevel - i * step, false);
            CutAlong(c, *piece);
            if (open || i == n)
                MoveZ(c, c.safeLevel, true);
        }
    }
    return 1;
}

int CToolpath::ProfileMovesWithBridges(CMoveContext& c, CElement& element) const
{
    CElementAttachment* attachment = element.GetAttachment();
    if (!attachment)
        return 0;
    CDDKCurves* pieces = attachment->GetItems(1);
    CDDKCurves* split = attachment->GetItems(2);
    if (!pieces)
        return 1;
    const double bridgeTop = c.finalLevel + attachment->bridges.m_dHeight;
    const double depth = c.startLevel - c.finalLevel;
    for (CElement* piece : *pieces) {
        XY s;
        if (piece->GetLayer() != -m_nId || !EndOf(*piece, 0, s))
            continue;
        std::vector<CElement*> parts;
        if (split)
            for (CElement* q : *split)
                if (q->GetLayer() == -m_nId && q->GetColor() == piece->GetColor())
                    parts.push_back(q);
        const int n = PassCount(depth, c.stepDown);
        const double step = n > 0 ? depth / n : 0.0;
        for (int i = 1; i <= n; ++i) {
            const double z = c.startLevel - i * step;
            if (z > bridgeTop - kEps) {
                c.bFinal = z <= bridgeTop + kEps ? 1 : 0;
                if (i == 1) {
                    MoveZ(c, c.safeLevel, true);
                    MoveXY(c, s.x, s.y);
                    MoveZ(c, c.stockTop, true);
                }
                MoveZ(c, z, false);
                CutAlong(c, *piece);
                if (i == n)
                    MoveZ(c, c.safeLevel, true);
                continue;
            }
            const bool belowBefore = z + step <= bridgeTop + kEps;
            bool closingPending = false;
            XY lastEnd = s;
            bool first = true;
            // When the last gap runs over the start, the stretch from the
            // start to the first gap already covered the rest.
            bool lastRunsOverStart = false;
            for (CElement* q : parts) {
                XY qs, qe;
                if (!EndOf(*q, 0, qs) || !EndOf(*q, 1, qe))
                    continue;
                if (belowBefore) {
                    c.bFinal = i == n ? 1 : 0;
                    if (Distance({c.curX, c.curY}, qs) > kEps) {
                        MoveZ(c, c.safeLevel, true);
                        MoveXY(c, qs.x, qs.y);
                        MoveZ(c, bridgeTop, true);
                    }
                    MoveZ(c, z, false);
                    CutAlong(c, *q);
                    closingPending = false;
                } else {
                    c.bFinal = 1;
                    if (i == 1 && first) {
                        MoveZ(c, c.safeLevel, true);
                        MoveXY(c, s.x, s.y);
                        MoveZ(c, c.stockTop, true);
                    }
                    const XY from = first ? s : lastEnd;
                    if (Distance(from, qs) > kEps) {
                        CElement over;
                        if (Stretch(*piece, from, &qs, over)) {
                            MoveZ(c, bridgeTop, !first);
                            CutAlong(c, over);
                        }
                    }
                    MoveZ(c, z, false);
                    CutAlong(c, *q);
                    closingPending = true;
                }
                lastEnd = qe;
                lastRunsOverStart = RunsOverStart(*piece, qs, qe);
                first = false;
            }
            if (closingPending && !lastRunsOverStart && Distance(lastEnd, s) > kEps) {
                c.bFinal = 1;
                CElement over;
                if (Stretch(*piece, lastEnd, nullptr, over)) {
                    MoveZ(c, bridgeTop, true);
                    CutAlong(c, over);
                }
            }
            if (i == n)
                MoveZ(c, c.safeLevel, true);
        }
    }
    return 1;
}

int CToolpath::DrillMoves(CMoveContext& c, CElement& element, bool preDrill) const
{
    CElementAttachment* attachment = element.GetAttachment();
    if (!attachment)
        return 0;
    CDDKCurves* points = attachment->GetItems(preDrill ? 3 : 1);
    if (!points)
        return 1;
    const double approach = preDrill ? c.preDrillLevel : c.drillLevel;
    const bool peck = preDrill ? m_bPeckDrill : m_bDrillPeck;
    const double peckStep = preDrill ? c.preDrillStepDown : c.stepDown;
    for (CElement* point : *points) {
        XY p;
        if (point->GetLayer() != -m_nId || !EndOf(*point, 0, p))
            continue;
        MoveZ(c, c.safeLevel, true);
        MoveXY(c, p.x, p.y);
        MoveZ(c, approach, true);
        if (peck) {
            const double depth = c.startLevel - c.finalLevel;
            const int n = PassCount(depth, peckStep);
            const double step = n > 0 ? depth / n : 0.0;
            for (int i = 1; i <= n; ++i) {
                c.bFinal = i == n ? 1 : 0;
                MoveZ(c, c.startLevel - i * step, false);
                if (i < n)
                    MoveZ(c, approach, true);
            }
        } else {
            c.bFinal = 1;
            MoveZ(c, c.finalLevel, false);
        }
        MoveZ(c, c.safeLevel, true);
    }
    return 1;
}
