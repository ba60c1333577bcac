// The spars' solids in the 3D preview: the band between the sections of
// consecutive formers and a cap on the first and the last section; x runs
// along the fuselage, y across it, z up.
#include "core/ColorRef.h"
#include "core/Contour3D.h"
#include "core/Segment.h"
#include "core/StringTable.h"
#include "fuselage/former/ElementPoints.h"
#include "fuselage/parts/SparList.h"
#include "preview3d/MeshBuilding.h"
#include "preview3d/Scene3D.h"
#include "preview3d/StlMesh.h"

#include <algorithm>
#include <cmath>

using formergeometry::BoxOf;

namespace {

constexpr int kSpars = 64176;   // "Spars"
constexpr int kPhantom = 64445; // " - Phantom"

// Turns section coordinates into scene ones: the section's x becomes the scene's y, and its y the
// scene's z.
CPoint3D At(double station, double x, double y)
{
    return CPoint3D(station, x, y);
}

CPolyline3D* NewObject(CSceneGroup& group, const std::string& name, COLORREF colour, int value)
{
    CPolyline3D* object = group.primitives.AddNew();
    object->name = name;
    object->colour = colour;
    object->value = value;
    object->kind = 0;
    return object;
}

// A flat cap over the section at its station.
void AddCap(CSceneGroup& group, CElement& section, const std::string& name, COLORREF colour, int value)
{
    CPointList vertices;
    // Fewer than three vertices enclose no area, so there is no cap.
    if (!section.GetVertices(vertices) || vertices.size() < 3)
        return;
    CContour3D contour;
    for (const auto& v : vertices)
        contour.AddPoint(At(section.Extras().referencePoint.x, v->x, v->y));
    contour.Close();
    CStlMesh cap;
    // Triangulated before the object is made, so a failure leaves no empty object in the group.
    if (!AddTriangulatedContours(&cap, &contour))
        return;
    CPolyline3D* object = NewObject(group, name, colour, value);
    // Triangles share no points: each three points in a row are one triangle, as in the bands.
    for (const auto& t : cap.triangles)
        for (int k = 0; k < 3; ++k)
            object->points.AddPoint(t->vertices[k]);
}

} // namespace

// Takes the sections in list order, so neighbours in the list must be neighbours along the spar. A
// highlighted spar is red instead of blue, with its caps in the darker shade.
void CSpar::Build3D(CSceneGroup& group, int value)
{
    const COLORREF solid = m_bHighlight ? RGB(255, 0, 0) : RGB(0, 0, 255);
    const COLORREF caps = m_bHighlight ? RGB(128, 0, 0) : RGB(0, 0, 128);
    const int n = m_Sections.GetCount();
    for (int i = 0; i + 1 < n; ++i) {
        CElement& a = *m_Sections.GetAt(i);
        CElement& b = *m_Sections.GetAt(i + 1);
        const double sa = a.Extras().referencePoint.x, sb = b.Extras().referencePoint.x;
        const CPointListPoint ca = BoxOf(a).CenterPoint(), cb = BoxOf(b).CenterPoint();
        // Sections far apart for their stations belong to separate stretches.
        if (std::hypot(cb.x - ca.x, cb.y - ca.y) > 2 * std::fabs(sb - sa))
            continue;
        CSegmentList segmentsA, segmentsB;
        if (!a.GetSegments(segmentsA, false) || !b.GetSegments(segmentsB, false))
            continue;
        CPolyline3D* band = NewObject(group, Nome, solid, value);
        // Segment k of one section is joined to segment k of the next, so both outlines need to
        // start at a matching place and run the same way round.
        const size_t count = std::min(segmentsA.size(), segmentsB.size());
        for (size_t k = 0; k < count; ++k) {
            const CSegment& p = *segmentsA[k];
            const CSegment& q = *segmentsB[k];
            // Two triangles for each pair of segments, sharing the diagonal from the end on
            // section a to the start on section b. Four pairs make 24 points.
            for (const CPoint3D& v :
                 {At(sa, p.startX, p.startY), At(sa, p.endX, p.endY), At(sb, q.startX, q.startY),
                  At(sa, p.endX, p.endY), At(sb, q.endX, q.endY), At(sb, q.startX, q.startY)})
                band->points.AddPoint(v);
        }
    }
    if (n > 0) {
        AddCap(group, *m_Sections.GetAt(0), Nome, caps, value);
        // A single section gets one cap, not two in the same place.
        if (n > 1)
            AddCap(group, *m_Sections.GetAt(n - 1), Nome, caps, value);
    }
}

// The phantom group is made, and hidden, only when the first phantom spar turns up; the main group
// is made even for an empty list. The main pointer is still used after the second FindOrAdd, so
// adding a group must not move the others.
void CSparList::Build3D(CScene3D& scene, int value)
{
    const std::string name = LoadString(kSpars);
    CSceneGroup* main = scene.groups.FindOrAdd(name);
    CSceneGroup* phantom = nullptr;
    for (const auto& spar : *this) {
        if (spar->Phantom && !phantom) {
            phantom = scene.groups.FindOrAdd(name + LoadString(kPhantom));
            phantom->visible = 0;
        }
        spar->Build3D(spar->Phantom ? *phantom : *main, value);
    }
}
