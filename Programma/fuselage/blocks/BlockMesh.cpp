#include "fuselage/blocks/BlockMesh.h"

#include "core/Contour3D.h"
#include "core/PointList.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/blocks/BlockPaths.h"
#include "fuselage/blocks/RuledPaths.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "preview3d/MeshBuilding.h"
#include "preview3d/StlMesh.h"

namespace {

// The chord tolerance of the preview's wire positions.
constexpr double kPreviewTolerance = 0.1;

} // namespace

void ToContour3D(const CPointList& points, double z, CContour3D& contour)
{
    contour.DeleteAll();
    for (const auto& p : points)
        contour.AddXYZ(p->x, p->y, z);
}

int BuildRuledBlockMesh(CFormerHost& host, int block, CStlMesh& mesh, double sheeting, int spars)
{
    COrdinataList* formers = host.GetWorkingFormers();
    if (!formers || block < 0 || block + 1 >= formers->GetCount())
        return 0;
    CDDKCurves front, rear;
    if (!BuildBlockPaths(host, block, front, rear, sheeting, 0.0, 0.0, 0, spars, 0.0))
        return 0;
    CPointList frontPoints, rearPoints;
    if (!BuildRuledPaths(front, rear, frontPoints, rearPoints, kPreviewTolerance, 0))
        return 0;
    CContour3D frontContour, rearContour;
    ToContour3D(frontPoints, formers->GetAt(block)->m_XMM, frontContour);
    ToContour3D(rearPoints, formers->GetAt(block + 1)->m_XMM, rearContour);
    const int first = int(mesh.triangles.size());
    if (!AddStripBetweenPolylines(&mesh, &frontContour, &rearContour))
        return 0;
    SmoothVertexNormals(&mesh.triangles, first, int(mesh.triangles.size()) - 1);
    frontContour.Reverse();
    const int frontCap = AddTriangulatedContours(&mesh, &frontContour);
    const int rearCap = AddTriangulatedContours(&mesh, &rearContour);
    return frontCap && rearCap ? 1 : 0;
}
