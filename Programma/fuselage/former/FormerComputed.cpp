// A former's computed curves, regions, strips and preview meshes.
#include "fuselage/former/FormerComputed.h"

#include <utility>

CDDKCurves& FormerCurveTables()
{
    // Only the pointer is static. The tables are on the heap, so no destructor runs on them at
    // exit. The first call creates them, so other static objects can use them during their own
    // construction.
    static CDDKCurves* const tables = new CDDKCurves;
    return *tables;
}

// Each curve list is handed the shared tables here. A CDDKCurves member added to the struct needs
// its own entry in this list, or it is default-constructed without them.
CFormerComputed::CFormerComputed()
    : m_InnerContour(&FormerCurveTables()), m_SparSections(&FormerCurveTables()),
      m_SparNotches(&FormerCurveTables()), m_SparNotchLines(&FormerCurveTables()),
      m_Shape(&FormerCurveTables()), m_ShapeHoles(&FormerCurveTables()),
      m_SplitShapeHoles(&FormerCurveTables()), m_SplitShape(&FormerCurveTables()),
      m_ShapeSlots(&FormerCurveTables()), m_SplitShapeSlots(&FormerCurveTables()),
      m_MouldPieces(&FormerCurveTables())
{
}

const CFormerComputed& CFormerComputed::None()
{
    // Built on the first call and returned as const, so its readers cannot write into the set they
    // share.
    static const CFormerComputed none;
    return none;
}

// Copy assignment is deleted, so this goes member by member: a member added to the struct must be
// added here too, or the target keeps its old value.
void CFormerComputed::CopyFrom(const CFormerComputed& o)
{
    if (this == &o)
        return;
    // The pairs hold addresses, so taking them by value copies pointers only.
    for (auto [to, from] :
         {std::pair(&m_Outline, &o.m_Outline), std::pair(&m_PartUpper, &o.m_PartUpper),
          std::pair(&m_PartRight, &o.m_PartRight), std::pair(&m_PartLeft, &o.m_PartLeft),
          std::pair(&m_PartLower, &o.m_PartLower), std::pair(&m_InnerUpper, &o.m_InnerUpper),
          std::pair(&m_InnerSide, &o.m_InnerSide), std::pair(&m_InnerSideMirror, &o.m_InnerSideMirror),
          std::pair(&m_InnerLower, &o.m_InnerLower), std::pair(&m_OutlineRegion, &o.m_OutlineRegion),
          std::pair(&m_SheetingRing, &o.m_SheetingRing), std::pair(&m_SheetUpper, &o.m_SheetUpper),
          std::pair(&m_SheetSide, &o.m_SheetSide), std::pair(&m_SheetSideMirror, &o.m_SheetSideMirror),
          std::pair(&m_SheetLower, &o.m_SheetLower), std::pair(&m_HalfOutline, &o.m_HalfOutline)})
        to->Copy(*from);
    for (auto [to, from] :
         {std::pair(&m_InnerContour, &o.m_InnerContour), std::pair(&m_SparSections, &o.m_SparSections),
          std::pair(&m_SparNotches, &o.m_SparNotches), std::pair(&m_SparNotchLines, &o.m_SparNotchLines),
          std::pair(&m_Shape, &o.m_Shape), std::pair(&m_ShapeHoles, &o.m_ShapeHoles),
          std::pair(&m_SplitShapeHoles, &o.m_SplitShapeHoles), std::pair(&m_SplitShape, &o.m_SplitShape),
          std::pair(&m_ShapeSlots, &o.m_ShapeSlots), std::pair(&m_SplitShapeSlots, &o.m_SplitShapeSlots),
          std::pair(&m_MouldPieces, &o.m_MouldPieces)})
        to->Copy(const_cast<CDDKCurves*>(from)); // copying reads the source list only
    for (int i = 0; i < 2; ++i) {
        m_StripEdgeB[i] = o.m_StripEdgeB[i];
        m_StripEdgeA[i] = o.m_StripEdgeA[i];
        m_LoftEdgeB[i] = o.m_LoftEdgeB[i];
        m_LoftEdgeA[i] = o.m_LoftEdgeA[i];
        m_FlatSheetWidth[i] = o.m_FlatSheetWidth[i];
    }
    m_MouldSamplesFront = o.m_MouldSamplesFront;
    m_MouldSamplesRear = o.m_MouldSamplesRear;
    // The built flag travels with state and mesh, so a step counts as built here exactly when it
    // did in the source.
    for (int i = 0; i < kFormerPreviewSteps; ++i)
        m_PreviewSteps[i] = o.m_PreviewSteps[i];
    m_PreviewCurrent = o.m_PreviewCurrent;
}
