// The canopy slots against the project: their outlines under the upper side
// outline, drawn on the project drawing, and the meshes that cut them out of
// the 3D preview's blocks.
#include "fuselage/project/Progetto.h"

#include "core/Contour3D.h"
#include "core/ProgramContext.h"
#include "core/ProgressService.h"
#include "core/Segment.h"
#include "drawing/element/EntityOps.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/common/ProjectLayers.h"
#include "preview3d/MeshBuilding.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr int kApplyingCanopySlots = 64591; // "Applying canopy slots....."
// The mesh reaches this far beyond the slot's border.
constexpr double kMeshMargin = 10.0;

double Distance(const CPointListPoint& a, const CPointListPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The polyline through the segments' ends, arcs kept.
void Rebuild(CElement& outline, const CSegmentList& segments)
{
    outline.MakePolyline(segments[0]->startX, segments[0]->startY);
    for (const auto& s : segments) {
        if (!s->isArc) {
            outline.AddVertex(s->endX, s->endY);
            continue;
        }
        CPointListPoint end;
        outline.GetEndPointXY(1, &end);
        // A fillet arc runs from the end reached so far.
        const bool reversed = Distance(end, CPointListPoint(s->startX, s->startY)) >
                              Distance(end, CPointListPoint(s->endX, s->endY));
        outline.AppendArcRecord(*s, reversed);
    }
}

} // namespace

int CCanopySlot::Compute(CProgetto& project)
{
    m_bValid = 0;
    m_Outline.Clear(false, false);
    m_Profile.Clear(false, false);
    if (!BuildOutline(project))
        return 0;
    m_bValid = 1;
    return 1;
}

int CCanopySlot::BuildOutline(CProgetto& project)
{
    if (PRearMM.x < PFrontMM.x)
        std::swap(PFrontMM, PRearMM);
    CPointListPoint a, b;
    if (!project.m_SideUpper.IntersectAtAngle(PFrontMM, &a, AngleFront) ||
        !project.m_SideUpper.IntersectAtAngle(PRearMM, &b, AngleRear))
        return 0;
    m_Outline.MakePolyline(a.x, a.y);
    for (const CPointListPoint& p : {PFrontMM, PRearMM, b})
        m_Outline.AddVertex(p.x, p.y);
    const double tolerance = ProgramContext().GeometricTolerance;
    m_FrontRadiusMM = std::max(0.0, RaggioFrontMM);
    m_RearRadiusMM = std::max(0.0, RaggioRearMM);
    if (!(RaggioFrontMM >= tolerance) && !(RaggioRearMM >= tolerance))
        return 1;
    // The fillets end 1 mm short of the edges' ends and share the base. An
    // edge under 1 mm takes no fillet.
    double front = std::max(0.0, std::min(RaggioFrontMM, Distance(a, PFrontMM) - 1.0));
    double rear = std::max(0.0, std::min(RaggioRearMM, Distance(b, PRearMM) - 1.0));
    const double k = Distance(PFrontMM, PRearMM) / (front + rear + 1.0);
    if (k < 1.0) {
        front *= k;
        rear *= k;
    }
    m_FrontRadiusMM = front;
    m_RearRadiusMM = rear;
    // Corners and crossings at one point leave no segment to fillet.
    CSegmentList segments;
    if (!m_Outline.GetSegments(segments, true) || segments.empty()) {
        m_Outline.Clear(false, false);
        return 0;
    }
    bool frontDone = false;
    if (front >= tolerance)
        frontDone = m_Outline.FilletPolylineCorner(segments, 0, front);
    if (rear >= tolerance)
        m_Outline.FilletPolylineCorner(segments, frontDone ? 2 : 1, rear);
    Rebuild(m_Outline, segments);
    return 1;
}

int CCanopySlot::BuildMesh(CProgetto& project)
{
    m_pMesh = std::make_unique<CStlMesh>();
    m_Profile.Copy(m_Outline);
    m_Profile.Lengthen(BorderSizeMM + kMeshMargin, false);
    m_Profile.Lengthen(BorderSizeMM + kMeshMargin, true);
    CPointListPoint s, e;
    if (!m_Profile.GetEndPointXY(0, &s) || !m_Profile.GetEndPointXY(1, &e))
        return 0;
    double lowest = 0, highest = 0;
    project.GetFormersRange(lowest, highest);
    // Without formers the fuselage's top is its upper outline's.
    if (highest < lowest)
        highest = project.m_SideUpper.GetExtents(false).top;
    const double top = highest + BorderSizeMM + kMeshMargin;
    for (const CPointListPoint& p : {CPointListPoint(e.x, top), CPointListPoint(s.x, top), s})
        m_Profile.AddVertex(p.x, p.y);
    const double w = 2 * project.m_TopLeft.GetExtents(false).Height();

    CElement flat;
    flat.Copy(m_Profile);
    if (!flat.IsClockwise(flat.GetCurve(1)))
        ReverseCurve(&flat, flat.GetCurve(1));
    flat.FlattenArcs(0.1);
    CPointList vertices;
    flat.GetVertices(vertices);
    CContour3D side0, side1;
    for (const auto& v : vertices) {
        side0.AddXYZ(v->x, w, v->y);
        side1.AddXYZ(v->x, -w, v->y);
    }
    AddStripBetweenPolylines(m_pMesh.get(), &side0, &side1);
    side0.Reverse();
    AddTriangulatedContours(m_pMesh.get(), &side0);
    AddTriangulatedContours(m_pMesh.get(), &side1);
    return 1;
}

int CCanopySlotList::ComputeAll(CProgetto& project, bool progress)
{
    CProgressScope window(progress, kApplyingCanopySlots, GetCount(), false);
    std::optional<CLayerRedraw> drawing;
    if (project.m_pDrawing) {
        CProgetto::EnsureDrawingLayers(project.m_pDrawing.get());
        drawing.emplace(*project.m_pDrawing->GetCurves(), "CANOPY_SLOTS");
    }
    int result = 1;
    for (int i = 0; i < GetCount(); ++i) {
        window.Step(i, GetCount());
        CCanopySlot& slot = *GetAt(i);
        if (!slot.Compute(project))
            result = 0;
        // Drawn while every slot so far has been computed.
        if (result && drawing)
            if (CElement* copy = drawing->AddCopy(slot.m_Outline))
                copy->Move(project.x1ImmagineFullMM, project.yImmagineFullSideMM);
    }
    return result;
}
