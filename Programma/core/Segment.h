#pragma once

#include "core/PtrArray.h"

#include <cstdint>

// One piece of a drawing curve: a straight line or a circular arc.
class CSegment
{
public:
    uint8_t isArc = 0;
    double centreX = 0.0, centreY = 0.0;
    double endX = 0.0, endY = 0.0;
    double startX = 0.0, startY = 0.0;
    double midX = 0.0, midY = 0.0;
    double radius = 0.0;
    double startAngle = 0.0; // of the start point seen from the centre, radians
    double sweep = 0.0;      // signed, positive counter-clockwise
    int32_t sense = 1;       // +1 counter-clockwise arc, -1 otherwise
    int32_t flag = 0;        // work flag

    void UpdateMidpoint();
    double GetLength() const;
    // The point at distance d along the piece from its start; false when d
    // exceeds the length or the piece is shorter than 1e-7.
    bool PointAtDistance(double d, double* x, double* y) const;
    // Direction of travel at the start and at the end, atan2 of the tangent.
    double GetStartAngle() const;
    double GetEndAngle() const;

private:
    double ArcTangentAngle(double pointAngle) const;
};

// An owning list of segments.
class CSegmentList : public COwningPtrArray<CSegment>
{
public:
    int AddCopy(const CSegment& segment);
    void InsertCopyAt(int index, const CSegment& segment);
    void RemoveAt(int index) { erase(begin() + index); }
    void RemoveAll() { clear(); }
};
