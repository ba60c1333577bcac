// One half of the fuselage as a mould: the half skin, a flange along the
// centre-line plane, its base, and the block it stands over or in.
#include "core/PointList.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/mould/MouldPoints.h"
#include "preview3d/StlMesh.h"

#include <algorithm>
#include <cmath>

namespace {

// Lengths below this count as zero, which keeps triangles without area out of the mesh.
constexpr double kTiny = 1e-7;

// [X, P] and its copy moved by -h across the centre plane.
CPoint3D At(double station, const CPointListPoint& p, double shift = 0)
{
    // The section's x becomes the mesh's y and its y the mesh's z: at station 100, point (30, 12)
    // with shift 5 gives (100, 25, 12).
    return CPoint3D(station, p.x - shift, p.y);
}

void AddTriangle(CStlMesh& mesh, const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    mesh.triangles.AddNew()->SetVertices(a, b, c);
}

} // namespace

// Extends the open edges of the half skin by h across the centre plane, one strip along the top
// ends and one along the bottom ends of each pair of neighbouring formers. The two strips are
// wound oppositely, so that the upper one faces up and the lower one down. With h near zero the
// strips would have no area, so nothing is added.
void COrdinataList::BuildFlangeWalls(CStlMesh& mesh, double h)
{
    if (std::fabs(h) < kTiny)
        return;
    for (int i = 0; i + 1 < GetCount(); ++i) {
        COrdinata& p = *GetAt(i);
        COrdinata& q = *GetAt(i + 1);
        const double xp = p.m_XMM, xq = q.m_XMM;
        const CPoint3D tp = At(xp, p.m_MouldTopEnd), tp1 = At(xp, p.m_MouldTopEnd, h);
        const CPoint3D tq = At(xq, q.m_MouldTopEnd), tq1 = At(xq, q.m_MouldTopEnd, h);
        const CPoint3D bp = At(xp, p.m_MouldBottomEnd), bp1 = At(xp, p.m_MouldBottomEnd, h);
        const CPoint3D bq = At(xq, q.m_MouldBottomEnd), bq1 = At(xq, q.m_MouldBottomEnd, h);
        AddTriangle(mesh, tp, tp1, tq);
        AddTriangle(mesh, tq, tp1, tq1);
        AddTriangle(mesh, bp, bq, bp1);
        AddTriangle(mesh, bq, bq1, bp1);
        // The first former closes the flange towards the front and the last one towards the rear.
        // A former whose top and bottom ends coincide is a point there and needs no wall.
        if (i == 0 && std::fabs(p.m_MouldTopEnd.y - p.m_MouldBottomEnd.y) > kTiny) {
            AddTriangle(mesh, bp, bp1, tp);
            AddTriangle(mesh, tp, bp1, tp1);
        }
        if (i + 2 == GetCount() && std::fabs(q.m_MouldTopEnd.y - q.m_MouldBottomEnd.y) > kTiny) {
            AddTriangle(mesh, tq, tq1, bq);
            AddTriangle(mesh, bq, tq1, bq1);
        }
    }
}

// Closes the flange with a flat strip between the shifted top and bottom ends, using the same
// corner points as BuildFlangeWalls so that the edges meet.
void COrdinataList::BuildFlangeBase(CStlMesh& mesh, double h)
{
    for (int i = 0; i + 1 < GetCount(); ++i) {
        COrdinata& p = *GetAt(i);
        COrdinata& q = *GetAt(i + 1);
        const CPoint3D tp1 = At(p.m_XMM, p.m_MouldTopEnd, h), bp1 = At(p.m_XMM, p.m_MouldBottomEnd, h);
        const CPoint3D tq1 = At(q.m_XMM, q.m_MouldTopEnd, h), bq1 = At(q.m_XMM, q.m_MouldBottomEnd, h);
        AddTriangle(mesh, tp1, bp1, tq1);
        AddTriangle(mesh, tq1, bp1, bq1);
    }
}

// Builds a box around the flange, whose upper face is left open between the bottom and top end
// lines of the formers. The face is split at every former, so its inner edge follows the flange
// edge point for point. In the lambdas t and b, the first argument is the station and the second
// the height in the section.
void COrdinataList::BuildMouldBlock(CStlMesh& mesh, double h, double blockLength, double blockWidth,
                                    double blockHeight, int negative)
{
    if (GetCount() < 2)
        return;
    // The sign decides the side of the centre plane on which the upper face lies. With h 5 and
    // blockHeight 20 it is at -5 and the underside at -25; for a negative they are at 5 and -15.
    const double e = negative ? -h : h;
    double zMax = -1e20, zMin = 1e20;
    for (const auto& f : *this) {
        zMax = std::max(zMax, f->m_MouldTopEnd.y);
        zMin = std::min(zMin, f->m_MouldBottomEnd.y);
    }
    // The width left over is shared equally: a block 120 wide around sections spanning 80 gets a
    // margin of 20 above and below.
    const double r = (blockWidth - (zMax - zMin)) / 2;
    zMax += r;
    zMin -= r;
    COrdinata& first = *GetAt(0);
    COrdinata& last = *GetAt(GetCount() - 1);
    const double xf = first.m_XMM, xl = last.m_XMM;
    // The length is shared in the same way. With formers from 0 to 1000 and a block of 1100, ml is
    // 50 and the block runs from -50 to 1050.
    const double ml = (blockLength - (xl - xf)) / 2;
    const double xa = -ml, xb = xl + ml;
    const double top = -e, bottom = -(e + blockHeight);
    const auto t = [top](double x, double y) { return CPoint3D(x, top, y); };
    const auto b = [bottom](double x, double y) { return CPoint3D(x, bottom, y); };
    for (int i = 0; i + 1 < GetCount(); ++i) {
        COrdinata& w = *GetAt(i);
        COrdinata& y = *GetAt(i + 1);
        const double xw = w.m_XMM, xy = y.m_XMM;
        mesh.AddQuad(t(xw, w.m_MouldTopEnd.y), t(xw, zMax), t(xy, zMax), t(xy, y.m_MouldTopEnd.y));
        // The long side wall is a fan: this triangle takes the whole lower edge, and the one below
        // adds a piece of the upper edge for each pair of formers. The upper edge thus has the
        // same vertices as the strips of the face, while the underside stays one quad.
        if (i == 0)
            AddTriangle(mesh, t(xf, zMax), b(xf, zMax), b(xl, zMax));
        AddTriangle(mesh, t(xy, zMax), t(xw, zMax), b(xl, zMax));
        mesh.AddQuad(t(xy, y.m_MouldBottomEnd.y), t(xy, zMin), t(xw, zMin), t(xw, w.m_MouldBottomEnd.y));
        if (i == 0)
            AddTriangle(mesh, b(xf, zMin), t(xf, zMin), b(xl, zMin));
        AddTriangle(mesh, t(xw, zMin), t(xy, zMin), b(xl, zMin));
    }
    const double tf = first.m_MouldTopEnd.y, bf = first.m_MouldBottomEnd.y;
    const double tl = last.m_MouldTopEnd.y, bl = last.m_MouldBottomEnd.y;
    mesh.AddQuad(b(xf, zMin), b(xl, zMin), b(xl, zMax), b(xf, zMax));
    // The face in front of the first former also passes through its bottom and top ends, so its
    // edge matches the flange wall there. The next group does the same behind the last former.
    AddTriangle(mesh, t(xf, zMin), t(xa, zMin), t(xa, zMax));
    AddTriangle(mesh, t(xf, zMin), t(xa, zMax), t(xf, bf));
    AddTriangle(mesh, t(xf, bf), t(xa, zMax), t(xf, tf));
    AddTriangle(mesh, t(xf, tf), t(xa, zMax), t(xf, zMax));
    AddTriangle(mesh, t(xb, zMin), t(xl, zMin), t(xb, zMax));
    AddTriangle(mesh, t(xb, zMax), t(xl, zMin), t(xl, bl));
    AddTriangle(mesh, t(xb, zMax), t(xl, bl), t(xl, tl));
    AddTriangle(mesh, t(xb, zMax), t(xl, tl), t(xl, zMax));
    // The remaining quads are the outer walls and underside of the two end pieces, split at xf and
    // xl to meet the middle part edge to edge.
    mesh.AddQuad(t(xa, zMax), t(xa, zMin), b(xa, zMin), b(xa, zMax));
    mesh.AddQuad(b(xb, zMax), b(xb, zMin), t(xb, zMin), t(xb, zMax));
    mesh.AddQuad(t(xa, zMin), t(xf, zMin), b(xf, zMin), b(xa, zMin));
    mesh.AddQuad(b(xa, zMax), b(xf, zMax), t(xf, zMax), t(xa, zMax));
    mesh.AddQuad(b(xb, zMin), b(xl, zMin), t(xl, zMin), t(xb, zMin));
    mesh.AddQuad(t(xb, zMax), t(xl, zMax), b(xl, zMax), b(xb, zMax));
    mesh.AddQuad(b(xa, zMin), b(xf, zMin), b(xf, zMax), b(xa, zMax));
    mesh.AddQuad(b(xb, zMax), b(xl, zMax), b(xl, zMin), b(xb, zMin));
}

// Assembles the mesh in a fixed order: lower skin, upper skin, end caps, sides, flange, block, and
// the final turn. It returns false with fewer than two formers, as there is nothing to join.
bool COrdinataList::BuildHalfMould(CStlMesh& mesh, int n, double h, int closedShell, int side, int block,
                                   double blockLength, double blockWidth, double blockHeight, int negative)
{
    mesh.name = "Half Mold";
    if (GetCount() < 2)
        return false;
    // The point count is shared out and truncated: n 100 gives 40 points for the lower part, 10
    // for the side and 40 for the upper; n 25 gives 10, 2 and 10.
    const int ns = int(0.1 * n), m = int(0.4 * n);
    ReplaceMissingSides(*this);
    COrdinata& first = *GetAt(0);
    COrdinata& last = *GetAt(GetCount() - 1);
    CMouldCaps caps = WantedCaps(*this);
    const bool nose = caps.nose, tail = caps.tail;
    CPointList& noseList = caps.noseList;
    CPointList& tailList = caps.tailList;
    SampleLowerSections(m);
    BuildSkin(mesh, true, false);
    // Starts a cap outline at the bottom on the centre plane, then goes along the lower samples
    // and up the side. It must run before SampleUpperSections, because the upper samples are read
    // from the same two lists as the lower ones.
    const auto start = [ns](CPointList& list, COrdinata& f, const CPointList& samples) {
        list.AddPoint(0, f.m_MouldBottomEnd.y, 1);
        for (const auto& p : samples)
            list.AddCopy(*p);
        if (f.Computed().m_PartRight.GetLength() > kTiny)
            DivideIntoPoints(f.Computed().m_PartRight, list, ns);
    };
    if (nose)
        start(noseList, first, first.Computed().m_MouldSamplesFront);
    if (tail)
        start(tailList, last, last.Computed().m_MouldSamplesRear);
    SampleUpperSections(m);
    BuildSkin(mesh, true, false);
    // Completes the outline with the upper samples and a point on the centre plane, so the closing
    // line in BuildEndCap runs straight down that plane.
    const auto finish = [](CPointList& list, COrdinata& f, const CPointList& samples) {
        for (const auto& p : samples)
            list.AddCopy(*p);
        list.AddPoint(0, f.m_MouldTopEnd.y, 1);
    };
    if (nose) {
        finish(noseList, first, first.Computed().m_MouldSamplesFront);
        BuildEndCap(mesh, noseList, first.m_XMM, true, false);
    }
    if (tail) {
        finish(tailList, last, last.Computed().m_MouldSamplesRear);
        BuildEndCap(mesh, tailList, last.m_XMM, false, false);
    }
    LoftRightSides(mesh, ns);
    BuildFlangeWalls(mesh, h);
    if (closedShell)
        BuildFlangeBase(mesh, h);
    if (block) {
        // For a negative the shell is mirrored before the block is added, which brings the flange
        // edge to the side where BuildMouldBlock puts its upper face. The second mirroring then
        // turns shell and block together.
        if (negative)
            mesh.MirrorY(0);
        BuildMouldBlock(mesh, h, blockLength, blockWidth, blockHeight, negative);
        if (negative)
            mesh.MirrorZ(1);
    }
    // Turning comes last, since the flange and block are computed with the centre plane at y 0 and
    // the heights along z.
    mesh.RotateX90();
    if (side == 0)
        mesh.MirrorY(1);
    return true;
}
