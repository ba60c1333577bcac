// Quadrilaterals with shaped corners: the radii, the cut points and the
// outline built from corner pieces.

#include "drawing/element/Element.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/element/ShapePayloads.h"

#include <algorithm>
#include <cmath>

// True means the data was taken, not that an outline exists: with other than four corners the
// payload is set and no curve is built.
bool CElement::SetSmartShape(const CSmartShapeData& source)
{
    Clear(false, false);
    auto data = std::make_unique<CSmartShapeData>();
    data->Copy(source, false);
    data->shapeCode = source.shapeCode;
    std::copy(std::begin(source.radiusX), std::end(source.radiusX), data->radiusX);
    std::copy(std::begin(source.radiusY), std::end(source.radiusY), data->radiusY);
    data->pieceTypeA = source.pieceTypeA;
    data->pieceTypeB = source.pieceTypeB;
    // Each element owns its corner paths, so they are cloned, and a null path stays null.
    data->curveSetA = source.curveSetA ? source.curveSetA->ClonePath() : nullptr;
    data->curveSetB = source.curveSetB ? source.curveSetB->ClonePath() : nullptr;
    data->symmetricMode = source.symmetricMode;
    // Payload and kind are set before the build, which finds its data through GetSmartShapeData
    // and would get null otherwise.
    m_payload = std::move(data);
    m_kind = ELEM_SMART_SHAPE;
    TouchGeometry();
    BuildSmartShapeCurve();
    return true;
}

CSmartShapeData* CElement::GetSmartShapeData() const
{
    return m_kind == ELEM_SMART_SHAPE ? dynamic_cast<CSmartShapeData*>(m_payload.get()) : nullptr;
}

// Gives the corners, the radii cut down to fit the sides, and two cut points per corner; the
// stored radii stay as they are. cuts[2i] lies on the side coming from the previous corner,
// cuts[2i + 1] on the side leading to the next.
bool CElement::GetSmartShapeRadii(double xs[4], double ys[4], double rx[4], double ry[4],
                                  CPointListPoint cuts[8])
{
    const CSmartShapeData* data = GetSmartShapeData();
    if (!data || data->size() < 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        xs[i] = (*data)[i]->x;
        ys[i] = (*data)[i]->y;
        rx[i] = data->radiusX[i];
        ry[i] = data->radiusY[i];
    }
    // Each corner's horizontal and vertical neighbour.
    const int hn[4] = {1, 0, 3, 2}, vn[4] = {3, 2, 1, 0};
    const bool symmetric = data->symmetricMode != 0;
    for (int i = 0; i < 4; ++i) {
        const double hx = std::fabs(xs[i] - xs[hn[i]]), vy = std::fabs(ys[i] - ys[vn[i]]);
        // Without symmetry a radius stops one unit short of half the side: a side of 10 allows 4,
        // so two radii leave a gap of 2. Sides shorter than 2 allow 0. With symmetry a radius may
        // take the whole side.
        rx[i] = std::min(rx[i], symmetric ? hx : std::max(0.0, hx / 2 - 1));
        ry[i] = std::min(ry[i], symmetric ? vy : std::max(0.0, vy / 2 - 1));
    }
    // The point at distance d along a side: from (0, 0) to (3, 4) with d = 2.5, f is 0.5 and the
    // point (1.5, 2). A side of no length gives the corner itself.
    auto toward = [&](int from, int to, double d) {
        const double len = std::hypot(xs[to] - xs[from], ys[to] - ys[from]);
        const double f = len > 0 ? d / len : 0;
        return CPointListPoint{xs[from] + f * (xs[to] - xs[from]), ys[from] + f * (ys[to] - ys[from]), 1};
    };
    if (!symmetric) {
        cuts[0] = toward(0, 3, ry[0]);
        cuts[1] = toward(0, 1, rx[0]);
        cuts[2] = toward(1, 0, rx[1]);
        cuts[3] = toward(1, 2, ry[1]);
        cuts[4] = toward(2, 1, ry[2]);
        cuts[5] = toward(2, 3, rx[2]);
        cuts[6] = toward(3, 2, rx[3]);
        cuts[7] = toward(3, 0, ry[3]);
        return true;
    }
    // The trapezoid: P3-P0 mirrors P1-P2, P3 and P2 lie above P0 and P1.
    const double dy = ys[2] - ys[1];
    // The sideways run of side P1-P2 per unit of height, with ry measured as height here. For P1
    // (10, 0) and P2 (8, 4) k is -0.5, so ry[1] = 2 cuts at (9, 2); the left side uses -k. A flat
    // shape takes 1 to avoid dividing by almost zero.
    const double k = std::fabs(dy) <= 1e-7 ? 1.0 : (xs[2] - xs[1]) / dy;
    cuts[0] = {xs[0] - k * ry[0], ys[0] + ry[0], 1};
    cuts[1] = {xs[0] + rx[0], ys[0], 1};
    cuts[2] = {xs[1] - rx[1], ys[1], 1};
    cuts[3] = {xs[1] + k * ry[1], ys[1] + ry[1], 1};
    cuts[4] = {xs[2] - k * ry[2], ys[2] - ry[2], 1};
    cuts[5] = {xs[2] - rx[2], ys[2], 1};
    cuts[6] = {xs[3] + rx[3], ys[3], 1};
    cuts[7] = {xs[3] + k * ry[3], ys[3] - ry[3], 1};
    return true;
}

GkCurve* CElement::BuildSmartShapeCurve()
{
    const CSmartShapeData* data = GetSmartShapeData();
    if (!data || data->size() != 4)
        return nullptr;
    FreeGeometry();
    double xs[4], ys[4], rx[4], ry[4];
    CPointListPoint cuts[8];
    if (!GetSmartShapeRadii(xs, ys, rx, ry, cuts))
        return nullptr;
    GkCurve* outline = NewPolylineAt(cuts[1]);
    if (!outline)
        return nullptr;
    // The corners are taken in the order 1, 2, 3, 0 from cuts[1], so the last point appended is
    // cuts[1] again and closes the outline. A corner without a piece gets a straight line between
    // its cuts.
    for (int n = 1; n <= 4; ++n) {
        const int i = n % 4;
        PolylineAppendIfNew(outline, cuts[2 * i]);
        CElement piece;
        if (GetSmartShapeCornerPiece(i, piece) && piece.GetCurve(0))
            AppendCurveToPolyline(piece.GetCurve(0), outline);
        PolylineAppendIfNew(outline, cuts[2 * i + 1]);
    }
    m_curve = outline;
    TouchGeometry();
    return m_curve;
}

bool CElement::GetSmartShapeCornerPiece(int i, CElement& piece)
{
    CSmartShapeData* data = GetSmartShapeData();
    double xs[4], ys[4], rx[4], ry[4];
    CPointListPoint cuts[8];
    if (!data || data->size() != 4 || i < 0 || i > 3 || !GetSmartShapeRadii(xs, ys, rx, ry, cuts))
        return false;
    // The corner's first cut lies on the horizontal side for corners 1 and
    // 3, on the vertical side for 0 and 2.
    const bool firstHorizontal = i == 1 || i == 3;
    CurvePieceDescriptor d;
    d.corner = {xs[i], ys[i], 1};
    d.startDirectionPoint = {xs[(i + 3) % 4], ys[(i + 3) % 4], 1};
    d.start = cuts[2 * i];
    d.endDirectionPoint = {xs[(i + 1) % 4], ys[(i + 1) % 4], 1};
    d.end = cuts[2 * i + 1];
    // Each end takes the radius of the side its cut lies on: corner 1 is reached along P0-P1, so
    // it starts with rx and ends with ry.
    d.startTangentFactor = firstHorizontal ? rx[i] : ry[i];
    d.endTangentFactor = firstHorizontal ? ry[i] : rx[i];
    d.pieceType = i < 2 ? data->pieceTypeA : data->pieceTypeB;
    d.cornerPath = i < 2 ? data->curveSetA.get() : data->curveSetB.get();
    return piece.MakeFromDescriptor(d);
}

// The mean of the four corners, not the centre of area: (0, 0), (10, 0), (6, 4), (4, 4) give (5,
// 2). The radii play no part.
bool CElement::GetSmartShapeCentroid(double* x, double* y) const
{
    const CSmartShapeData* data = GetSmartShapeData();
    if (!data || data->size() < 4)
        return false;
    double sx = 0, sy = 0;
    for (int i = 0; i < 4; ++i) {
        sx += (*data)[i]->x;
        sy += (*data)[i]->y;
    }
    *x = sx / 4;
    *y = sy / 4;
    return true;
}
