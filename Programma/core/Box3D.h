#pragma once

#include "core/Point3D.h"

// Axis-aligned 3D box; all zero is the null box.
class CBox3D
{
public:
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    double minZ = 0.0;
    double maxZ = 0.0;

    void SetNull() { minX = maxX = minY = maxY = minZ = maxZ = 0.0; }

    double SizeX() const { return maxX - minX; }
    double SizeY() const { return maxY - minY; }
    double SizeZ() const { return maxZ - minZ; }
    // All six |values| below 1e-5.
    bool IsNull() const;
    // On every axis the boxes overlap or are apart by less than 1e-4.
    bool Intersects(CBox3D other) const;
    // Strictly inside the box widened by 0.001 on every axis.
    bool ContainsPoint(double x, double y, double z) const;
    bool ContainsBox(CBox3D other) const;
    CPoint3D Center() const;
};
