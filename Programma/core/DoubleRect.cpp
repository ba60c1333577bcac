/*
 * Does the arithmetic of a rectangle whose top is the larger y, with small tolerances so that
 * rectangles a hair apart still overlap and points just outside still count as contained. Set
 * orders the corners, and Include builds on it and on Union to gather an extent from several
 * rectangles. Read and Write share one side order, which differs from the order of the members.
 */
#include "core/DoubleRect.h"

#include "core/BinaryStream.h"
#include "core/File.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kNullTolerance = 1e-5;
constexpr double kOverlapTolerance = 1e-4;
constexpr double kContainMargin = 0.001;
} // namespace

CDoubleRect& CDoubleRect::Set(double x1, double y1, double x2, double y2)
{
    left = std::min(x1, x2);
    right = std::max(x1, x2);
    top = std::max(y1, y2);
    bottom = std::min(y1, y2);
    return *this;
}

CDoubleRect& CDoubleRect::SetFromCorners(CPointListPoint p1, CPointListPoint p2)
{
    return Set(p1.x, p1.y, p2.x, p2.y);
}

bool CDoubleRect::IsNull() const
{
    return std::fabs(left) < kNullTolerance && std::fabs(top) < kNullTolerance &&
           std::fabs(right) < kNullTolerance && std::fabs(bottom) < kNullTolerance;
}

bool CDoubleRect::IsEmpty() const
{
    return std::fabs(Width()) < kNullTolerance && std::fabs(Height()) < kNullTolerance;
}

bool CDoubleRect::Intersect(const CDoubleRect& a, const CDoubleRect& b)
{
    left = std::max(a.left, b.left);
    top = std::min(a.top, b.top);
    right = std::min(a.right, b.right);
    bottom = std::max(a.bottom, b.bottom);
    // Sides 0.00005 apart give a width of -0.00005, which still passes; the result then keeps its
    // left slightly greater than its right.
    if (right - left > -kOverlapTolerance && top - bottom > -kOverlapTolerance)
        return true;
    SetNull();
    return false;
}

bool CDoubleRect::Intersects(const CDoubleRect& other) const
{
    CDoubleRect overlap;
    return overlap.Intersect(*this, other);
}

void CDoubleRect::Union(const CDoubleRect& a, const CDoubleRect& b)
{
    // Each side depends only on the same side of the operands, so this may itself be an operand,
    // as in Include.
    left = std::min(a.left, b.left);
    top = std::max(a.top, b.top);
    right = std::max(a.right, b.right);
    bottom = std::min(a.bottom, b.bottom);
}

void CDoubleRect::Include(const CDoubleRect& other)
{
    if (other.IsNull())
        return;
    // Union would stretch the extent to the origin here: a first rectangle from 10 to 20 would
    // come out as 0 to 20.
    if (IsNull()) {
        Set(other.left, other.top, other.right, other.bottom);
        return;
    }
    Union(*this, CDoubleRect().Set(other.left, other.top, other.right, other.bottom));
}

bool CDoubleRect::ContainsPoint(double x, double y) const
{
    return left - kContainMargin < x && x < right + kContainMargin && bottom - kContainMargin < y &&
           y < top + kContainMargin;
}

bool CDoubleRect::ContainsRect(const CDoubleRect& r) const
{
    // Two opposite corners are enough as long as r is in normal form.
    return ContainsPoint(r.left, r.bottom) && ContainsPoint(r.right, r.top);
}

void CDoubleRect::Inflate(double dx, double dy)
{
    left -= dx;
    right += dx;
    top += dy;
    bottom -= dy;
}

void CDoubleRect::InflatePercent(double percent)
{
    // The share is applied on both sides: 10 percent of a width of 200 moves left and right by 20
    // each, giving 240.
    double w = Width() * percent * 0.01;
    double h = Height() * percent * 0.01;
    Inflate(w, h);
}

void CDoubleRect::Offset(double dx, double dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

CPointListPoint CDoubleRect::CenterPoint() const
{
    return CPointListPoint((left + right) * 0.5, (top + bottom) * 0.5, 1);
}

int CDoubleRect::Write(CFile* file) const
{
    WriteDoubleLE(file, left);
    WriteDoubleLE(file, right);
    WriteDoubleLE(file, bottom);
    WriteDoubleLE(file, top);
    return 1;
}

int CDoubleRect::Read(CFile* file)
{
    RequireRemaining(file, 4, 8);
    // The sides wait here until all four have passed, so a bad value cannot leave the rectangle
    // half changed.
    double sides[4];
    for (double& side : sides) {
        side = ReadDoubleLE(file);
        // A NaN or infinite side would spread through every fit and overlap test.
        if (!std::isfinite(side))
            throw CFileException(CFileException::genericException, file->GetFilePath());
    }
    left = sides[0];
    right = sides[1];
    bottom = sides[2];
    top = sides[3];
    return 1;
}
