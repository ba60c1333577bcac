#pragma once

#include "core/Point3D.h"

// A 3D affine transform as a 3x4 matrix in row order (row r: the
// coefficients of x, y, z and the constant of coordinate r).
class CTransform3D
{
public:
    CTransform3D() { SetIdentity(); }
    virtual ~CTransform3D() = default;
    CTransform3D(const CTransform3D&) = default;
    CTransform3D& operator=(const CTransform3D&) = default;

    void SetIdentity();
    void Translate(double tx, double ty, double tz, bool otherFirst);
    // otherFirst: this := this × other (other applied first); else this := other × this.
    void Concatenate(const CTransform3D& other, bool otherFirst);
    // Maps x, y and z of the point in place and returns it.
    CPoint3D TransformPoint(CPoint3D* p) const;

    double m[3][4];
};
