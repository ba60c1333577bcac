#pragma once

#include <cstdint>

class CFile;

// The program's 3D point and 3D vector. In tool-position lists the flag is the
// move kind (0 cutting, non-zero rapid); vectors carry flag 0.
class CTransform3D;

class CPoint3D
{
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    uint8_t flag = 0;

    CPoint3D() = default;
    CPoint3D(double px, double py, double pz, uint8_t pflag = 0) : x(px), y(py), z(pz), flag(pflag) {}

    double DistanceTo(const CPoint3D& p) const;
    // |dx| + |dy| + |dz|: the distance behind every coincidence test.
    double ManhattanDistanceTo(const CPoint3D& p) const;
    // Every component within 1e-10 of zero.
    bool IsNull() const;
    // Manhattan distance strictly below 1e-7.
    bool IsSameAs(const CPoint3D& p) const;
    bool IsDifferentFrom(const CPoint3D& p) const { return !IsSameAs(p); }
    // Each coordinate to the nearest multiple of step, halves away from zero.
    void SnapToGrid(double step);
    // Replaces the point by its image; the flag stays.
    void Transform(const CTransform3D& t);
    // x, y, z as little-endian doubles, then the flag byte when withFlag.
    // False for a null file, writing nothing, and when the file fails.
    bool Write(CFile* file, bool withFlag) const;
};

// a - b and a + b, flag 0.
CPoint3D Point3DSubtract(const CPoint3D& a, const CPoint3D& b);
CPoint3D Point3DAdd(const CPoint3D& a, const CPoint3D& b);

// The nearest integer value; exact halves go away from zero (2.5 -> 3, -2.5 -> -3).
double RoundHalfAwayFromZero(double v);
