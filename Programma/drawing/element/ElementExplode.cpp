// Breaking elements down into lines, arcs and polylines.
#include "drawing/element/Element.h"

#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/ElementOpsInternal.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"

using elementops::FlattenCurve;

namespace {

// Polyline segments shorter than this are dropped when the polyline is exploded.
constexpr double kZero = 1e-7;
// Bound on the explode passes of ExplodeToLines: every pass turns one
// element into simpler ones, so real input ends long before.
constexpr int kMaxExplodePasses = 1000000;

} // namespace

// Lines count as explodable although ExplodeToCurves returns false for them, because
// ExplodeToLines starts with this test and passes a line through as its own result. A block insert
// leaves the answer to its payload.
bool CElement::CanExplode()
{
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_ARC:
    case ELEM_CIRCLE:
    case ELEM_POLYLINE:
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE:
    case ELEM_REGION:
    case ELEM_TEXT:
    case ELEM_TEXT2:
    case ELEM_XREF:
        return true;
    case ELEM_BLOCK_INSERT:
        return m_payload && m_payload->CanExplode(*this);
    default:
        return false;
    }
}

// Works in two ways. Arcs, circles, splines, ellipses and smart shapes turn into a polyline in
// place and return false; polylines and payload kinds put pieces into out and return true. False
// therefore does not mean that nothing happened: compare the kind before and after.
bool CElement::ExplodeToCurves(CDDKCurves* out, CUndoState* undo, int undoIndex)
{
    switch (m_kind) {
    case ELEM_LINE:
        // Only a laid-out dash pattern breaks a line; none is kept on the element.
        return false;
    case ELEM_ARC:
    case ELEM_CIRCLE: {
        if (undo)
            undo->SaveEntity(this, undoIndex);
        std::vector<GkPoint> points;
        if (!FlattenCurve(m_curve, ProgramContext().GeometricTolerance, points))
            return false;
        // The last flattened point is overwritten with the first, so rounding cannot leave a gap
        // in the closed outline.
        if (m_kind == ELEM_CIRCLE)
            points.back() = points.front();
        GkCurve* polyline = gk_polyline_new_from_points(points.data(), int32_t(points.size()));
        if (!polyline)
            return false;
        // The old geometry is released only once the new polyline exists, so a failed build leaves
        // the curve and kind as they were.
        FreeGeometry();
        m_payload.reset();
        m_kind = ELEM_POLYLINE;
        m_curve = polyline;
        ForgetDefinition();
        TouchGeometry();
        return false;
    }
    case ELEM_POLYLINE: {
        if (!out)
            return false;
        CSegmentList segments;
        if (!GetSegments(segments, false))
            return false;
        for (const auto& s : segments) {
            if (s->GetLength() < kZero)
                continue;
            CElement* piece = out->AddNew();
            piece->Copy(*this);
            piece->Clear(false, false);
            if (s->isArc) {
                piece->SetArcFromPointsDir(s->startX, s->startY, s->centreX, s->centreY, s->endX, s->endY,
                                           s->sense, nullptr, nullptr, nullptr);
                piece->m_kind = ELEM_ARC;
            } else {
                piece->MakeSegment(CPointListPoint(s->startX, s->startY), CPointListPoint(s->endX, s->endY),
                                   ELEM_LINE);
            }
        }
        return true;
    }
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE: {
        // The copy must be taken before FreeGeometry, since the curve comes from this element.
        // Undo is saved between the two, while the old state is still complete.
        GkCurve* curve = GetCurve(0);
        GkCurve* copy = curve ? gk_curve_copy(curve) : nullptr;
        if (!copy)
            return false;
        if (undo)
            undo->SaveEntity(this, undoIndex);
        FreeGeometry();
        m_payload.reset();
        m_kind = ELEM_POLYLINE;
        m_curve = copy;
        ForgetDefinition();
        TouchGeometry();
        return false;
    }
    case ELEM_REGION:
    case ELEM_TEXT:
    case ELEM_TEXT2:
    case ELEM_BLOCK_INSERT:
    case ELEM_XREF:
        return out && m_payload && m_payload->ExplodeToCurves(*this, out);
    default:
        return false;
    }
}

// Works on a copy in a scratch list, so this element keeps its form. Each pass replaces the first
// entry that is not a line with its pieces; the resulting lines are then appended to out. Returns
// true if at least one line came out.
bool CElement::ExplodeToLines(CDDKCurves* out, bool keepLineType)
{
    if (!out || !CanExplode())
        return false;
    CDDKCurves work(out);
    CElement* first = work.AddNew();
    first->Copy(*this);
    if (!keepLineType) {
        first->SetLineType(-3);
        first->FreeCachedGeometry();
    }
    for (int pass = 0; pass < kMaxExplodePasses; ++pass) {
        int index = -1;
        for (int i = 0; i < work.GetCount(); ++i) {
            if (work.GetAt(i)->GetKind() != ELEM_LINE) {
                index = i;
                break;
            }
        }
        if (index < 0)
            break;
        CElement* element = work.GetAt(index);
        CDDKCurves pieces(out);
        // In-place conversions first make a polyline, which then gives its segments.
        bool exploded = false;
        // A circle needs two rounds: the first makes it a polyline and returns false, the second
        // yields segments. A false result with an unchanged kind means no progress, so the loop
        // stops.
        for (int k = 0; k < 4 && !exploded; ++k) {
            const int kind = element->GetKind();
            exploded = element->ExplodeToCurves(&pieces, nullptr, 0);
            if (!exploded && element->GetKind() == kind)
                break;
        }
        // Pieces go in behind their source, which is then removed, so the order is kept. For index
        // 3 and two pieces they land at 4 and 5, then slide to 3 and 4. An element that gave no
        // pieces simply disappears, which lets the passes end.
        for (int i = 0; i < pieces.GetCount(); ++i)
            work.InsertCopyAt(index + 1 + i, *pieces.GetAt(i));
        work.RemoveAt(index);
    }
    bool any = false;
    for (int i = 0; i < work.GetCount(); ++i) {
        // Other kinds can remain here only if the pass limit was reached.
        if (work.GetAt(i)->GetKind() != ELEM_LINE)
            continue;
        out->AddCopy(*work.GetAt(i), -998);
        any = true;
    }
    return any;
}

bool CElement::CopyAsPolyline(CElement& target)
{
    GkCurve* curve = GetCurve(0);
    target.SetPolylineCurve(curve, false);
    return true;
}
