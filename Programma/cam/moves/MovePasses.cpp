// The depth passes of the toolpath kinds: along path pieces, around profiles
// with bridges (flat-topped tabs), and drilling.
#include "cam/moves/MoveContext.h"
#include "cam/records/Toolpath.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/cam/PathIndex.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// Where a point of a gap lies on its piece: the path length from the
// piece's start. On a closed piece the start is also its end: a gap ending
// there ends at the full length.
double PlaceOn(const CPathSet& piece, bool closed, const XY& p, bool ending)
{
    CPathSet::Place place;
    if (!piece.Nearest({p.x, p.y}, std::numeric_limits<double>::infinity(), &place))
        return 0.0;
    const double u = piece.Path(0).LengthAt(place.at);
    return ending && u < kEps && closed ? piece.Path(0).Length() : u;
}

// The part of the piece between two path lengths as a cutting element; on a
// closed piece a part from a later to an earlier place runs over the start.
bool Stretch(CElement& piece, const CPathLengths& path, double from, double to, CElement& out)
{
    const bool closed = piece.IsClosed();
    if (closed && to < from)
        to += path.Length();
    GkCurve* part = path.Piece(from, to, closed);
    if (!part)
        return false;
    out.SetPolylineCurve(part, true);
    out.SetLayer(piece.GetLayer());
    out.SetColor(piece.GetColor());
    return true;
}

} // namespace

int CToolpath::PathMoves(CMoveContext& c, const std::vector<CElement*>& pieces) const
{
    for (CElement* piece : pieces) {
        XY start, end;
        if (!EndOf(*piece, 0, start) || !EndOf(*piece, 1, end))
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
    const std::vector<CElement*>& split = attachment->ItemsOf(2, m_nId);
    const double bridgeTop = c.finalLevel + attachment->bridges.m_dHeight;
    const double depth = c.startLevel - c.finalLevel;
    for (CElement* piece : attachment->ItemsOf(1, m_nId)) {
        XY s;
        GkCurve* curve = piece->GetCurve(1);
        if (!curve || !EndOf(*piece, 0, s))
            continue;
        const bool open = !piece->IsClosed();
        // The piece measured once: each gap is placed on it, and each pass
        // over the bridges cuts parts of it.
        const CPathSet onPiece({curve});
        const CPathLengths& path = onPiece.Path(0);
        const double length = path.Length();
        // The piece's gaps between its bridges in path order, with their places on it.
        struct Gap {
            CElement* q;
            XY qs;
            double from, to;
        };
        std::vector<Gap> gaps;
        for (CElement* q : split) {
            XY qs, qe;
            if (q->GetColor() == piece->GetColor() && EndOf(*q, 0, qs) && EndOf(*q, 1, qe))
                gaps.push_back(
                    {q, qs, PlaceOn(onPiece, !open, qs, false), PlaceOn(onPiece, !open, qe, true)});
        }
        std::stable_sort(gaps.begin(), gaps.end(),
                         [](const Gap& a, const Gap& b) { return a.from < b.from; });
        const int n = PassCount(depth, c.stepDown);
        const double step = n > 0 ? depth / n : 0.0;
        for (int i = 1; i <= n; ++i) {
            const double z = c.startLevel - i * step;
            // An open piece is entered at its start on every pass, a closed
            // one is walked round from its start and stays there.
            auto enterAtStart = [&] {
                MoveZ(c, c.safeLevel, true);
                MoveXY(c, s.x, s.y);
                MoveZ(c, c.stockTop, true);
            };
            if (z > bridgeTop - kEps) {
                c.bFinal = z <= bridgeTop + kEps ? 1 : 0;
                if (i == 1 || open)
                    enterAtStart();
                MoveZ(c, z, false);
                CutAlong(c, *piece);
                if (open || i == n)
                    MoveZ(c, c.safeLevel, true);
                continue;
            }
            if (z + step <= bridgeTop + kEps) {
                // Below the bridge top already: the gaps only, lifting over
                // each bridge. The tool drops into a gap at rapid feed, to
                // the bridge top, only where a pass below the bridge top went
                // down at feed before; elsewhere nothing may have been cut
                // yet (the first pass), or only a post's chords of the arcs
                // (after a pass along the whole piece at the bridge top): it
                // goes down at feed from the stock top.
                c.bFinal = i == n ? 1 : 0;
                const bool gapsCut = i > 1 && z + step < bridgeTop - kEps;
                const double entry = gapsCut ? bridgeTop : std::max(c.stockTop, bridgeTop);
                for (const Gap& g : gaps) {
                    if (Distance({c.curX, c.curY}, g.qs) > kEps) {
                        MoveZ(c, c.safeLevel, true);
                        MoveXY(c, g.qs.x, g.qs.y);
                        MoveZ(c, entry, true);
                    }
                    MoveZ(c, z, false);
                    CutAlong(c, *g.q);
                }
                if (open || i == n)
                    MoveZ(c, c.safeLevel, true);
                continue;
            }
            // The first pass below the bridge top: the stretches over the
            // bridges at the bridge top, which leaves them flat-topped, and
            // the gaps at z.
            c.bFinal = 1;
            if (i == 1 || open)
                enterAtStart();
            double at = 0.0;
            bool first = true;
            auto overBridge = [&](double to) {
                CElement over;
                if (to - at > kEps && Stretch(*piece, path, at, to, over)) {
                    // Down from the level above at the start, up from the gap after it.
                    MoveZ(c, bridgeTop, !first);
                    CutAlong(c, over);
                }
            };
            bool overStart = false;
            for (const Gap& g : gaps) {
                overBridge(g.from);
                MoveZ(c, z, false);
                CutAlong(c, *g.q);
                at = g.to;
                first = false;
                // A gap running over the start ends where the first stretch began.
                overStart = !open && g.to < g.from;
            }
            if (!overStart)
                overBridge(length);
            if (open || i == n)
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
    const double approach = preDrill ? c.preDrillLevel : c.drillLevel;
    const bool peck = preDrill ? m_bPeckDrill : m_bDrillPeck;
    const double peckStep = preDrill ? c.preDrillStepDown : c.stepDown;
    for (CElement* point : attachment->ItemsOf(preDrill ? 3 : 1, m_nId)) {
        XY p;
        if (!EndOf(*point, 0, p))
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
