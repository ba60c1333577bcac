#pragma once

// Helpers shared by the element operations of drawing/ops: the values of a
// grip drag, point transforms and the snap candidate test.

#include "core/PointListPoint.h"

#include <string>

class CAttributeData;
struct CAttributeDescriptor;
class CDrawCanvas;
class CElement;
class CPointCache;
class CTextStyle;
class CTransform2D;
struct GkPoint;

// One call of a grip drag: where the grip goes, what the view lends for its
// rubber band and status line, and the element as it was before the call.
struct CGripDrag {
    double x = 0.0;
    double y = 0.0;
    CDrawCanvas* canvas = nullptr;
    CElement* rubber = nullptr;
    std::string* status = nullptr;
    double* anchor = nullptr;
    CPointListPoint* second = nullptr;
    CPointCache* cache = nullptr;
    const CElement* backup = nullptr;

    // Tell the view the point its rubber band turns about, and the second
    // point it shows, when it asked for them.
    void SetAnchor(double ax, double ay) const
    {
        if (anchor) {
            anchor[0] = ax;
            anchor[1] = ay;
        }
    }
    void SetSecond(double sx, double sy) const
    {
        if (second) {
            second->x = sx;
            second->y = sy;
        }
    }
};

// Reflects q in the line p1-p2: q - 2((q - p1)·n)n with the unit normal n.
void MirrorPointAbout(const CPointListPoint& p1, const CPointListPoint& p2, CPointListPoint& q);
// Turns the point about the centre by the angle (radians, counter-clockwise).
void RotatePointAbout(const CPointListPoint& centre, double angle, CPointListPoint& point);

// A snap candidate (cx, cy) replaces the best when strictly nearer to the
// cursor (x, y); a box b > 0 first refuses |dx| > b or |dy| > b.
bool ConsiderSnapCandidate(double box, double cx, double cy, double x, double y, double& bestSq, double& outX,
                           double& outY);
// Whether angle lies strictly inside the arc from start over sweep.
bool AngleInArc(double start, double sweep, double angle);
// The angle in [0, 2π).
double NormalizeAngle2Pi(double angle);
// The angle in [-π, π].
double NormalizeAnglePi(double angle);

// The region boundaries (holes) a payload keeps; 0 and null for other kinds.
int ElementBoundaryCount(const CElement& element);
CElement* ElementBoundaryAt(const CElement& element, int index);

// Grip drags on one polyline loop (polylines, texts on a path, region loops):
// vertex i to (drag.x, drag.y), or segment i by the drag vector (dx, dy);
// arc neighbours keep passing through their captured midpoints.
bool DragPolylineVertex(CElement& element, int i, const CGripDrag& drag);
bool DragPolylineSegment(CElement& element, int i, double dx, double dy, const CGripDrag& drag);
// The same on the loop of a region holding global vertex or segment k; the
// loop stays closed. False when the result is no valid region.
bool DragRegionVertex(CElement& region, int k, const CGripDrag& drag);
bool DragRegionSegment(CElement& region, int k, double dx, double dy, const CGripDrag& drag);
// A value kept for the whole drag in the current slot of the cache: stored
// on the first call, then returned instead of the value given.
GkPoint CaptureDragPoint(CPointCache* cache, bool second, GkPoint value);

// The values of a text or attribute that mirroring and scaling change.
struct CTextPlacement {
    CPointListPoint position;
    double angle = 0.0;
    double length = 0.0; // along the baseline
    double height = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
    int backwards = 0;
    int upsideDown = 0;
    int alignment = 0;
};
// The text rule of a mirror in p1-p2: with reversal the text reads mirrored
// (a flag toggles); without, an upside-down result turns by π and its
// insertion point moves along the baseline by its alignment.
void MirrorTextPlacement(const CPointListPoint& p1, const CPointListPoint& p2, bool reversal,
                         CTextPlacement& t);
// Scaling by (sx, sy) about base: baseline and up vectors scaled, flags
// toggled where the text would read backwards or upside down.
void ScaleTextPlacement(const CPointListPoint& base, double sx, double sy, CTextPlacement& t);
// The text's values under an affine map: the baseline and the (slanted) up
// direction are mapped; a text that would read backwards or upside down
// turns by π and toggles the flag instead.
void TransformTextPlacement(const CTransform2D& t, CTextPlacement& p);

// What CElement::SetAttribute needs to make the attribute again as it is;
// the style pointer refers into the data.
CAttributeDescriptor AttributeDescriptorOf(const CAttributeData& data);
// A text's values from its place and style, and its style taking the
// placed width factor, slant and flags.
CTextPlacement TextPlacementOf(const CPointListPoint& position, double angle, double length,
                               const CTextStyle& style, int alignment);
void TakePlacedStyle(CTextStyle& style, const CTextPlacement& placed);
// The attribute's text values, and the attribute made again at placed ones
// (its style taking the placed width factor, slant and flags).
CTextPlacement AttributePlacementOf(const CAttributeData& data);
void PlaceAttribute(CElement& element, const CAttributeData& data, const CTextPlacement& placed);
