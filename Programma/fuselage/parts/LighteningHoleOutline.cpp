// The regions of a custom lightening hole: its shape, the webs cut through a
// free shape with softened corners, the mirrored copies, the outlines and
// the area.
#include "fuselage/parts/LighteningHole.h"

#include "core/ProgramContext.h"
#include "drawing/element/ShapePayloads.h"

#include <cmath>
#include <vector>

namespace {

// Segments per quarter circle of the buffers of webs and corners.
constexpr int kQuadrantSegments = 8;
// A corner radius below this keeps the piece's sharp corners.
constexpr double kMinCornerRadius = 1.0;
// Radii tried before the piece keeps its corners: from 21 m down to 1 mm. A
// stored web thickness near the largest double would otherwise cost some
// 1700 buffer pairs per piece.
constexpr int kMaxCornerTries = 24;

struct WebLine {
    CPointListPoint from, to;
};

CPointListPoint Middle(const CPointListPoint& a, const CPointListPoint& b)
{
    return CPointListPoint((a.x + b.x) / 2, (a.y + b.y) / 2, 1);
}

// The web lines of a web type over the corners V0 bottom-left, V1
// bottom-right, V2 top-right, V3 top-left.
std::vector<WebLine> WebLines(int type, const CPointListPoint v[4])
{
    const WebLine d02{v[0], v[2]}, d13{v[1], v[3]};
    const WebLine across{Middle(v[3], v[0]), Middle(v[1], v[2])}, up{Middle(v[0], v[1]), Middle(v[2], v[3])};
    switch (type) {
    case 1:
        return {d02};
    case 2:
        return {d13};
    case 3:
        return {across};
    case 4:
        return {up};
    case 5:
        return {d02, d13};
    case 6:
        return {across, up};
    case 7:
        return {d02, d13, across, up};
    case 8: {
        const CPointListPoint m01 = Middle(v[0], v[1]), m12 = Middle(v[1], v[2]), m23 = Middle(v[2], v[3]),
                              m30 = Middle(v[3], v[0]);
        return {{m01, m12}, {m12, m23}, {m23, m30}, {m30, m01}};
    }
    default:
        return {};
    }
}

// The largest region of the list by area, or null.
CElement* LargestRegion(CDDKCurves& list)
{
    CElement* best = nullptr;
    double bestArea = -1;
    for (CElement* e : list) {
        if (e->GetKind() != ELEM_REGION)
            continue;
        const double area = std::fabs(e->GetArea());
        if (area > bestArea) {
            bestArea = area;
            best = e;
        }
    }
    return best;
}

// Rounds the piece's corners with radius r: shrunk by r, the largest part
// grown back by r. Where the piece is too thin for r, 0.66 r is tried, and
// so on until r falls below 1 mm: the piece then keeps its corners.
void SoftenCorners(CElement& piece, double r)
{
    for (int tries = 0; r >= kMinCornerRadius && tries < kMaxCornerTries; r *= 0.66, ++tries) {
        CDDKCurves shrunk;
        shrunk.BufferOf(&piece, -r, kQuadrantSegments);
        CElement* inner = LargestRegion(shrunk);
        if (!inner)
            continue;
        CDDKCurves grown;
        grown.BufferOf(inner, r, kQuadrantSegments);
        if (CElement* outer = LargestRegion(grown))
            piece.Copy(*outer);
        return;
    }
}

} // namespace

void CLighteningHole::BuildOutline()
{
    m_bRegionsPending = false;
    ForgetOutlines();
    m_Regions.RemoveAll();
    m_Area = 0.0;
    if (TipoGeom == HOLE_RECTANGLE) {
        CElement rectangle;
        if (rectangle.MakeRectangle(CPointListPoint(PcMM.x - Value1MM / 2, PcMM.y - Value2MM / 2), Value1MM,
                                    Value2MM, 0, 0)) {
            if (std::fabs(Angolo) > 1e-7)
                rectangle.Rotate(PcMM, Angolo);
            if (!m_Regions.AddNew()->MakeRegion(&rectangle, false, false, nullptr))
                m_Regions.RemoveLast();
        }
    } else if (TipoGeom == HOLE_ELLIPSE && m_Shape.GetKind() == ELEM_ELLIPSE) {
        CElement ellipse;
        ellipse.Copy(m_Shape);
        ellipse.ExplodeToCurves(nullptr, nullptr, 0); // into a polyline, in place
        if (!m_Regions.AddNew()->MakeRegion(&ellipse, false, false, nullptr))
            m_Regions.RemoveLast();
    } else if (TipoGeom == HOLE_FREE_SHAPE) {
        const CSmartShapeData* shape = m_Shape.GetSmartShapeData();
        if (!shape || shape->size() < 4) {
            m_bValid = 0;
            return;
        }
        if (!m_Regions.AddNew()->MakeRegion(&m_Shape, false, false, nullptr))
            m_Regions.RemoveLast();
        if (!m_Regions.empty())
            CutWebs();
    }
    if (AlsoXMirrored) {
        for (int i = 0, n = m_Regions.GetCount(); i < n; ++i)
            m_Regions.GetAt(m_Regions.AddCopy(*m_Regions.GetAt(i), -999))
                ->Mirror(CPointListPoint(0, 10), CPointListPoint(0, -10));
    }
    if (AlsoYMirrored) {
        for (int i = 0, n = m_Regions.GetCount(); i < n; ++i)
            m_Regions.GetAt(m_Regions.AddCopy(*m_Regions.GetAt(i), -999))
                ->Mirror(CPointListPoint(10, 0), CPointListPoint(-10, 0));
    }
    for (CElement* region : m_Regions) {
        region->SetRegionTransparency(0);
        region->SetRegionFillColor(255);
        m_Area += std::fabs(region->GetArea());
    }
    m_bValid = m_Regions.empty() ? 0 : 1;
}

const CDDKCurves& CLighteningHole::GetOutlines()
{
    Regions();
    if (m_bOutlinesBuilt)
        return *m_pOutlines;
    ForgetOutlines();
    if (!m_pOutlines)
        m_pOutlines = std::make_unique<CDDKCurves>(&m_Regions);
    for (CElement* region : m_Regions) {
        CElement* outline = m_pOutlines->AddNew();
        region->CopyAsPolyline(*outline);
        // The refit is what a hole's read would cost most.
        if (TipoGeom != HOLE_RECTANGLE)
            outline->RefitCurve(ProgramContext().GeometricTolerance);
    }
    m_bOutlinesBuilt = true;
    return *m_pOutlines;
}

void CLighteningHole::ForgetOutlines()
{
    if (m_pOutlines)
        m_pOutlines->RemoveAll();
    m_bOutlinesBuilt = false;
}

void CLighteningHole::CutWebs()
{
    const CSmartShapeData* shape = m_Shape.GetSmartShapeData();
    CPointListPoint v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = *(*shape)[size_t(i)];
    const std::vector<WebLine> lines = WebLines(TipoWeb, v);
    if (lines.empty())
        return;
    CDDKCurves pieces;
    pieces.AddCopy(*m_Regions.GetAt(0), -999);
    for (const WebLine& line : lines) {
        CElement segment;
        segment.MakeSegment(line.from, line.to, ELEM_LINE);
        CDDKCurves band;
        band.BufferOf(&segment, ThicknessMM / 2, kQuadrantSegments);
        for (CElement* cutter : band)
            pieces.SubtractFromAll(cutter);
    }
    for (int i = pieces.GetCount() - 1; i >= 0; --i)
        if (pieces.GetAt(i)->GetKind() != ELEM_REGION)
            pieces.RemoveAt(i);
    for (CElement* piece : pieces)
        SoftenCorners(*piece, ThicknessMM / 2);
    if (pieces.empty())
        return;
    m_Regions.RemoveAll();
    for (CElement* piece : pieces)
        m_Regions.AddCopy(*piece, -999);
}
