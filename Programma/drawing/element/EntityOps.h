#pragma once

#include "core/PointListPoint.h"
#include "kernel/GeomKernel.h"

#include <cstdint>
#include <string>

class CElement;
class CTransform2D;
class CPointList;

// Free routines of the entity operations on single elements.

// The look of the point elements that CElement::PlaceDivisionPoints makes.
struct CDivisionPointSettings {
    int32_t symbolMode = 0;
    int32_t sizeInUnits = 0;
    double size = 5.0;
    std::string label;
    double angle = 0.0;
    bool alignWithElement = false;
};

// Appends the meeting points of two kernel curves (flag 1); nothing when a
// curve is null or of an unknown type. raw: on the carriers, unmerged.
void IntersectCurves(const GkCurve* a, const GkCurve* b, CPointList* out, int raw);
// The points where the tangents from P touch the circle (C, r); false when P
// lies on or inside the circle.
bool TangentPointsFromPoint(double px, double py, double cx, double cy, double r, CPointListPoint* t1,
                            CPointListPoint* t2);
bool CircleCenterThrough3Points(const CPointListPoint& a, const CPointListPoint& b, const CPointListPoint& c,
                                CPointListPoint* centre);
// Display name of an element kind; empty for 0, 24 and codes above 28.
void GetKindName(std::string& out, int kind);
// Wraps into [base, base + 2π]; an angle outside ±100 or not a number becomes 0.
void NormalizeAngleFrom(double* angle, double base);
// Wraps into [a, b] by the period |b - a| (which must be above 0).
void NormalizeAngleBetween(double* angle, double a, double b);

// Reverses a polyline or a line in place; other curves are left alone.
void ReverseCurve(CElement* element, GkCurve* curve);
// Drops vertices that coincide (|dx|, |dy| < 1e-7) with their successor; true
// when any was dropped.
bool PolylineRemoveCoincidentVertices(GkCurve* curve);
// A new polyline through points of any curve within the chord tolerance;
// null when there is no point.
GkCurve* FlattenCurve(const GkCurve* curve, double tolerance);
// The distance within which a transferred parameter counts as on a vertex.
double ParameterVertexTolerance();
// Appends the other curve (a line, arc or polyline) at the polyline's end,
// or at its start (the polyline is reversed first and stays so); reversed
// runs the other curve backwards.
void JoinCurve(CElement* polyline, CElement* other, bool atStart, bool reversed);

// Maps a loop's curve (a region's outline or hole, a text's path), its arcs
// flattened first at the pick tolerance of the owner.
void TransformRegionLoop(CElement* owner, CElement* loop, const CTransform2D& t);
