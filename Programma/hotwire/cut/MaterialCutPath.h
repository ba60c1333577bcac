#pragma once

#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

class CCutBlockSettings;

// The path that trims the raw foam to the block before it is shaped: up the
// front face (with its joints), over or above the top, down the rear face
// (with its joints) and optionally home, for both carriages alike. Side view
// of the block: x from the front face (0) to the rear face (W), y from the
// material base (0) to its top (H); machine positions add the pre-cut offsets.
class CMaterialCutPath
{
public:
    enum { builtOk = 0, frontJointsMisplaced = 1, rearJointsMisplaced = 2 };
    enum { jointDovetail = 0, jointRectangle = 1, jointTriangle = 2 };

    // 0 when built; 1 or 2 (after message 64525 or 64526) when the front or
    // the rear joints do not fit the face, everything left empty.
    int Build(const CCutBlockSettings& settings, double blockWidth, double materialHeight);

    // Appends the vertices of one joint, from its lower to its upper end; at
    // the front face it reaches into the block, at the rear face beyond it.
    static void AddJointShape(CPointList& polyline, int shape, double faceX, double centreY, double width,
                              double depth);
    // A segment from the end of the set's last curve (or the origin) to the point.
    static void AppendSegmentTo(CDDKCurves& curves, const CPointListPoint& to, int colour);
    static void AppendCurveCopy(CDDKCurves& curves, const CElement& curve, int colour);

    CElement m_FrontEdge;
    CElement m_RearEdge;
    CElement m_MaterialRegion;
    CDDKCurves m_PathCurves; // colour 3 positioning, 1 cutting
    CPointList m_Path;       // flag 1 positioning, 0 cutting

    static constexpr int kPositioningColour = 3;
    static constexpr int kCuttingColour = 1;
};
