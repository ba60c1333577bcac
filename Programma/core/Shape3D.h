#pragma once

// Base of the 3D containers (contours, contour sets, triangles), so that owning
// lists can delete them through one type.
class CShape3D
{
public:
    CShape3D() = default;
    CShape3D(const CShape3D&) = default;
    CShape3D& operator=(const CShape3D&) = default;
    virtual ~CShape3D() = default;
};
