// What the geometry and list operations ask of a block insert's payload.
#include "drawing/element/InsertPayload.h"

#include "core/PointList.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/element/InsertWalk.h"
#include "drawing/element/PlacedPiece.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/SnapPointList.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>

// Maps the definition's base point through the block transform on each call, so the result follows
// moves, turns and scalings without a stored point. Without a definition it returns false and
// leaves out untouched.
bool CBlockInsertData::InsertionPoint(CPointListPoint& out) const
{
    const CBlockDefinition* definition = FindDefinition();
    if (!definition)
        return false;
    CPointListPoint p = GetBasePoint(definition);
    GetBlockTransform(definition).TransformPoint(&p);
    out = CPointListPoint(p.x, p.y, 1);
    return true;
}

// Either pointer may be null when one coordinate is enough; on failure neither is written.
bool CBlockInsertData::GetInsertionPoint(double* x, double* y) const
{
    CPointListPoint p;
    if (!InsertionPoint(p))
        return false;
    if (x)
        *x = p.x;
    if (y)
        *y = p.y;
    return true;
}

// Binds first, so the rebuild runs with the new list already set.
void CBlockInsertData::BindToList(CElement& element, CDDKCurves* list)
{
    Bind(list);
    element.BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
}

bool CBlockInsertData::CanExplode(const CElement&) const
{
    const CBlockDefinition* definition = FindDefinition();
    return definition && definition->hasContent != 0;
}

// The depth of -1 is the one WalkInsertPieces reads as exploding. True says only that a list was
// given, not that pieces were added to it.
bool CBlockInsertData::ExplodeToCurves(CElement& element, CDDKCurves* out)
{
    if (!out)
        return false;
    element.BuildBlockInsert(out, -1, -1, -1, -1, nullptr);
    return true;
}

namespace {

// Whether a pickable piece of the expansion is hit: a shared piece or an
// attribute text is placed in a scratch element only when the box it can
// reach comes within the tolerance's reach; the insert's own pieces are
// tested as they are.
class PieceHit : public CInsertPieceVisitor
{
public:
    PieceHit(CBlockInsertData& data, double x, double y, double tolerance)
        : m_pieces(data.holder), m_own(data.placed.get()), m_x(x), m_y(y), m_tolerance(tolerance)
    {
    }
    void Piece(CElement& source, const CTransform2D& t, bool, int16_t, int16_t, int16_t) override
    {
        if (!IsSharedBlockPiece(source)) {
            // The source itself is not tested: its placed copy is the next entry of m_own. Each
            // piece that is not shared must take exactly one entry, or the later ones would be
            // matched wrongly.
            TestOwn();
            return;
        }
        GkBox box;
        // A point's marker may reach farther than its curve.
        if (source.GetKind() == ELEM_TEXT) {
            // Text whose reach cannot be told is tested in full rather than left out.
            if (m_placer.TextReach(source, t, box) && !Near(box))
                return;
        } else if (source.GetKind() != ELEM_POINT) {
            const GkCurve* curve = m_placer.Curve(source.GetCurve(0), t);
            if (!curve || !Near(curve->box))
                return;
        }
        Test(m_placer.Placed(source, t));
    }
    void Attribute(const CInsertAttributeEvent& a) override
    {
        GkBox box;
        if (!m_placer.TextReach(const_cast<CElement&>(a.attribute), a.transform, box) || Near(box))
            Test(m_placer.Placed(a));
    }
    // Ends the walk at the first hit, since one is enough for the answer.
    bool Finished() const override { return hit; }

    bool hit = false;

private:
    // A cheap filter before the exact test: a box from x 10 to 20 with tolerance 2 lets x from 8
    // to 22 through.
    bool Near(const GkBox& box) const
    {
        return m_x >= box.min.x - m_tolerance && m_x <= box.max.x + m_tolerance &&
               m_y >= box.min.y - m_tolerance && m_y <= box.max.y + m_tolerance;
    }
    void Test(CElement& piece)
    {
        hit = hit || (m_pieces.IsPickable(&piece) && piece.HitTest(m_x, m_y, m_tolerance, false));
    }
    void TestOwn()
    {
        if (m_own && m_next < m_own->size())
            Test(*(*m_own)[m_next++]);
    }

    // The tables the pieces are picked by, as the instance list's were.
    CDDKCurves m_pieces;
    // Borrowed from the insert, so its list must not be replaced while the walk runs.
    const CDDKCurves* m_own;
    size_t m_next = 0;
    double m_x, m_y, m_tolerance;
    CPlacedPiece m_placer;
};

} // namespace

bool CBlockInsertData::HitTest(CElement& element, double x, double y, double tolerance, bool)
{
    // Must come before PieceHit is made, because its constructor takes the placed list as it
    // stands then. The walk below uses the insert's own limit and cut flag, to stop where the
    // expansion did and keep m_own in step.
    if (!expanded)
        element.BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    PieceHit test(*this, x, y, tolerance);
    WalkInsertPieces(element, 0, -1, -1, -1, nullptr, workLimit, cutByWork, test);
    return test.hit;
}

void CBlockInsertData::GetGrips(CElement&, CPointList& grips)
{
    CPointListPoint p;
    if (InsertionPoint(p))
        grips.AddPoint(p.x, p.y, 1);
}

// The index is ignored because GetGrips offers a single grip. With the insertion point at (10, 5),
// a drag to (13, 9) moves the insert by (3, 4).
void CBlockInsertData::MoveGrip(CElement& element, const CGripDrag& drag, int)
{
    CPointListPoint p;
    if (InsertionPoint(p))
        element.Move(drag.x - p.x, drag.y - p.y);
}

// Puts the turning grip along the block angle, half of segment 1 away, or 10 units without that
// segment. At angle 0, insertion point (5, 5) and length 40 it lands at (25, 5).
void CBlockInsertData::BuildSecondaryGrips(CElement& element, CDrawCanvas*, CPointList& grips)
{
    CPointListPoint p;
    if (!InsertionPoint(p))
        return;
    CSegment side;
    const double length = element.GetSegment(side, 1, false) ? side.GetLength() / 2 : 10.0;
    const double angle = element.GetBlockAngle();
    grips.AddPoint(p.x + length * std::cos(angle), p.y + length * std::sin(angle), 1);
}

// Turns the insert by the difference between the cursor's direction and the present block angle:
// from 30 degrees to a cursor at 90 it rotates by 60. A drag onto the insertion point has no
// direction and is ignored.
void CBlockInsertData::MoveGrip2(CElement& element, const CGripDrag& drag, int index)
{
    CPointListPoint p;
    if (index != 0 || !InsertionPoint(p) || std::hypot(drag.x - p.x, drag.y - p.y) <= 0)
        return;
    drag.SetAnchor(p.x, p.y);
    drag.SetSecond(p.x, p.y);
    element.Rotate(p, std::atan2(drag.y - p.y, drag.x - p.x) - element.GetBlockAngle());
}

// The transform and the held pieces must move together: HitTest places shared pieces through the
// transform but takes the insert's own where they stand. Either list may be null.
void CBlockInsertData::Move(CElement&, double dx, double dy)
{
    transform.Translate(dx, dy);
    for (CDDKCurves* pieces : {placed.get(), instance.get()})
        if (pieces)
            pieces->MoveAll(dx, dy);
}

bool CBlockInsertData::Mirror(CElement&, const CPointListPoint& p1, const CPointListPoint& p2)
{
    for (CDDKCurves* pieces : {placed.get(), instance.get()})
        if (pieces)
            pieces->MirrorAll(p1, p2);
    transform.MirrorAbout(p1, p2);
    return false;
}

bool CBlockInsertData::Rotate(CElement&, const CPointListPoint& centre, double angle)
{
    for (CDDKCurves* pieces : {placed.get(), instance.get()})
        if (pieces)
            pieces->RotateAll(centre, angle);
    transform.Rotate(centre, angle);
    return false;
}

// The transform is scaled first because a new expansion places its pieces through it. Returns true
// when the insert was expanded again, false when the held pieces were scaled in place.
bool CBlockInsertData::ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy)
{
    transform.ScaleAbout(base, sx, sy);
    // Two factors may split a piece into several: the pieces the insert holds
    // would no longer follow the walk, so the insert is expanded again, its
    // frame with it, within the work it had.
    if (sx != sy) {
        const size_t limit = expanded ? workLimit : size_t(kMaxBlockExpansion);
        CBlockExpansionWork work;
        // A false result means the expansion was cut; that is reported, and the insert keeps the
        // scaled transform.
        if (!ExpandBlockInsert(element, nullptr, 0, -1, -1, -1, nullptr, limit, &work))
            ReportBlocksCut(element, work.tooDeep);
        return true;
    }
    for (CDDKCurves* pieces : {placed.get(), instance.get()})
        if (pieces)
            pieces->ScaleXYAll(base, sx, sy);
    return false;
}

// True means the snap type was dealt with, even if no definition was found and no point was added.
bool CBlockInsertData::SnapPoints(CElement&, uint32_t type, std::vector<GkPoint>& points)
{
    if (type != SNAP_INSERTION)
        return false;
    CPointListPoint p;
    if (InsertionPoint(p))
        points.push_back(GkPoint{p.x, p.y});
    return true;
}
