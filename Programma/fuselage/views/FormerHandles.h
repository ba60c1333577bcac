#pragma once

#include "core/PointList.h"

#include <string>

class COrdinata;

// What a drag on a former's construction handle does, free of any window:
// the limits a picked handle moves within and the former value its drop
// point gives. Handle codes: -1 position and 0 to 3 fillets in the side
// view; 10 to 13 fillets, 14 the widest point, 15 and 16 the slant, 17 and
// 18 custom spline points, 19 to 22 their tangents in the section view.

// Where the outlines start: the side and the top view's nose, and whether
// the drawing had the outline ends at all.
struct CFormerHandleFrame {
    CPointListPoint sideNose;
    CPointListPoint topNose;
    bool hasOutlineEnds = true;
    double lengthMM = 0.0;
};

// The command a picked handle starts and its limits.
struct CFormerHandleDrag {
    enum Command {
        kNone = 0,
        kPosition = 2,
        kSideRadius = 3,
        kShapeRadius = 4,
        kSlant = 5,
        kSplinePoint = 7,
        kSplineTangent = 8
    };
    int command = kNone;
    int handleCode = -1; // section-view fillet handles keep code - 10
    bool clampX = false, clampY = false;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// The limits of handle code picked on the former; ref is the handle's
// reference point (the former's centre in the section view), handleY the
// handle's own y, previous and next the neighbours' stations (mm). False
// when the code picks nothing.
bool PickFormerHandle(const COrdinata& former, int code, const CPointListPoint& ref, double handleY,
                      const CFormerHandleFrame& frame, double previousMM, double nextMM,
                      CFormerHandleDrag& drag);
void ClampToHandleLimits(const CFormerHandleDrag& drag, CPointListPoint& point);
// The former's value from the (clamped) point; the tip text to show. The
// upper and lower Y fillets of the section view put the point back onto the
// slanted side. splineIndex: the picked spline point.
std::string ApplyFormerHandle(COrdinata& former, const CFormerHandleDrag& drag, CPointListPoint& point,
                              const CPointListPoint& ref, const CFormerHandleFrame& frame, int splineIndex,
                              bool inches);
