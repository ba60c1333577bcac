#pragma once

#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "preview3d/StlMesh.h"

#include <cstdint>

// The number of 3D-preview build steps a former caches.
constexpr int kFormerPreviewSteps = 6;

// What a 3D-preview step keeps of the block that starts at a former: built
// flag, whether the step's result is its own mesh (0) or the previous
// step's result unchanged (1), its own meshes, and how often they were built.
struct CFormerPreviewCache {
    int32_t m_bValid = 0;
    int32_t m_State = 0;
    CStlFile m_Mesh;
    int32_t m_nBuilds = 0;
};

// The style tables of every former's curve lists and custom holes. Those
// hold plain curves on layer "0", so one set serves them all: a set each
// cost a large project's formers more than their settings. Never freed, so
// that a former outliving the program's statics still finds them.
CDDKCurves& FormerCurveTables();

// The curves, regions, strips, mould samples and preview meshes a former
// computes from its settings and the project's outlines. A former makes
// them when they are first asked for: a project read from its file holds
// its formers' settings alone, and these cost several kilobytes a former.
struct CFormerComputed {
    CFormerComputed();
    CFormerComputed(const CFormerComputed&) = delete;
    CFormerComputed& operator=(const CFormerComputed&) = delete;
    // Every member made equal to other's.
    void CopyFrom(const CFormerComputed& other);
    // Nothing computed: what a former reads as before its first computation.
    static const CFormerComputed& None();

    // The outline and its parts: upper, right side (x > 0), left side, lower.
    CElement m_Outline{-1};
    CElement m_PartUpper{-1};
    CElement m_PartRight{-1};
    CElement m_PartLeft{-1};
    CElement m_PartLower{-1};
    CDDKCurves m_InnerContour; // the regions inside the sheeting
    CElement m_InnerUpper{-1};
    CElement m_InnerSide{-1};
    CElement m_InnerSideMirror{-1};
    CElement m_InnerLower{-1};
    CElement m_OutlineRegion{-1};
    CElement m_SheetingRing{-1};
    CElement m_SheetUpper{-1};
    CElement m_SheetSide{-1};
    CElement m_SheetSideMirror{-1};
    CElement m_SheetLower{-1};
    CDDKCurves m_SparSections;
    CDDKCurves m_SparNotches;
    CDDKCurves m_SparNotchLines;
    CDDKCurves m_Shape;
    CDDKCurves m_ShapeHoles;
    CDDKCurves m_SplitShapeHoles;
    CDDKCurves m_SplitShape;
    CDDKCurves m_ShapeSlots;
    CDDKCurves m_SplitShapeSlots;
    // Sheeting strips, [0] upper and [1] lower.
    CPointList m_StripEdgeB[2]; // this former's edge of the strip in front of it
    CPointList m_StripEdgeA[2]; // this former's edge of the strip behind it
    CPointList m_LoftEdgeB[2];
    CPointList m_LoftEdgeA[2];
    CPointList m_FlatSheetWidth[2];
    CElement m_HalfOutline{-1};
    CPointList m_MouldSamplesFront;
    CPointList m_MouldSamplesRear;
    CDDKCurves m_MouldPieces;
    CFormerPreviewCache m_PreviewSteps[kFormerPreviewSteps];
    CFormerPreviewCache m_PreviewCurrent;
};
