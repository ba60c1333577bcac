// The wing slots against the project: drawn on its drawing, and swept
// across its formers into the mesh that cuts them out of the 3D preview.
#include "fuselage/project/Progetto.h"

#include "core/Contour3D.h"
#include "core/ProgressService.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/common/ProjectLayers.h"
#include "preview3d/MeshBuilding.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kApplyingWingSlots = 64601; // "Applying wing slots....."

} // namespace

int CWingSlotList::ApplyAll(bool progress)
{
    CProgressScope window(progress, kApplyingWingSlots, GetCount(), false);
    std::optional<CLayerRedraw> drawing;
    if (m_pOwner && m_pOwner->m_pDrawing) {
        CProgetto::EnsureDrawingLayers(m_pOwner->m_pDrawing.get());
        drawing.emplace(*m_pOwner->m_pDrawing->GetCurves(), "WING_SLOTS");
    }
    int result = 1;
    for (int i = 0; i < GetCount(); ++i) {
        window.Step(i, GetCount());
        CWingSlot& slot = *GetAt(i);
        if (!slot.Compute())
            result = 0;
        // Drawn while every slot so far has been computed.
        if (result && drawing)
            if (CElement* copy = drawing->AddCopy(slot.m_Region))
                copy->Move(m_pOwner->x1ImmagineFullMM, m_pOwner->yImmagineFullSideMM);
    }
    return result;
}

int CWingSlot::Build3D(CProgetto& project)
{
    m_pMesh = std::make_unique<CStlMesh>();
    CDoubleRect box;
    m_Region.GetBoundingRect(box);
    // Across the fuselage: half again the widest former at the slot's
    // stations, else a little more than the widest former.
    double halfSpan = 10;
    if (!project.m_OrdinateWork.empty()) {
        double widest = 0, widestHere = 0;
        for (const auto& former : project.m_OrdinateWork) {
            CDoubleRect shape;
            former->Computed().m_Outline.GetBoundingRect(shape);
            widest = std::max(widest, shape.right);
            if (former->m_XMM >= box.left - 10 && former->m_XMM <= box.right + 10)
                widestHere = std::max(widestHere, shape.right);
        }
        halfSpan = widestHere >= 1e-7 ? 1.5 * widestHere : widest + 10;
    }
    // A little longer along the fuselage than the slot, so that it cuts clean.
    const double centre = (box.left + box.right) / 2;
    const double stretch = box.Width() > 1e-7 ? (box.Width() + 0.4) / box.Width() : 1.0;
    CContour3D left, right;
    for (const auto& p : m_OutlinePoints) {
        const double x = centre + (p->x - centre) * stretch;
        left.AddXYZ(x, halfSpan, p->y);
        right.AddXYZ(x, -halfSpan, p->y);
    }
    AddStripBetweenPolylines(m_pMesh.get(), &left, &right);
    left.Reverse();
    AddTriangulatedContours(m_pMesh.get(), &left);
    AddTriangulatedContours(m_pMesh.get(), &right);
    return 1;
}
