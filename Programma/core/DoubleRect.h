#pragma once

#include "core/PointListPoint.h"

class CFile;

// A world rectangle with y up. Set, Intersect and Union give the normal form
// left <= right, top >= bottom; the other operations keep what they are given.
// Four zeros is the null rectangle.
class CDoubleRect
{
public:
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    CDoubleRect() = default;
    CDoubleRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}

    void SetNull() { left = top = right = bottom = 0.0; }
    void Clear() { SetNull(); }
    CDoubleRect& Set(double x1, double y1, double x2, double y2);
    CDoubleRect& SetFromCorners(CPointListPoint p1, CPointListPoint p2);

    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
    // All four |values| below 1e-5.
    bool IsNull() const;
    // |width| and |height| below 1e-5.
    bool IsEmpty() const;

    // this = the overlap of a and b. False, with this made null, when they are
    // apart by 1e-4 or more on either axis; touching rectangles overlap.
    bool Intersect(const CDoubleRect& a, const CDoubleRect& b);
    bool Intersects(const CDoubleRect& other) const;
    // this = the smallest rectangle holding both; a null operand counts as the
    // origin.
    void Union(const CDoubleRect& a, const CDoubleRect& b);
    // Grows this to hold other in normal form; a null rectangle on either
    // side counts as nothing.
    void Include(const CDoubleRect& other);

    // Strictly inside the rectangle widened by 0.001 on every side.
    bool ContainsPoint(double x, double y) const;
    bool ContainsRect(const CDoubleRect& r) const;

    void Inflate(double dx, double dy);
    // Each side moves out by percent of the rectangle's size.
    void InflatePercent(double percent);
    void Offset(double dx, double dy);
    CPointListPoint CenterPoint() const;

    // Stream layout: left, right, bottom, top as little-endian doubles.
    // Read throws CFileException::endOfFile on a short stream and
    // CFileException::genericException on a NaN or infinite side, leaving the
    // rectangle as it was.
    int Write(CFile* file) const;
    int Read(CFile* file);
};
