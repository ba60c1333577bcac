/*
 * Holds a 3D affine map as three rows of four numbers and combines or applies it. Translate builds
 * a pure move and passes it to Concatenate, which settles the order of the two maps.
 */
#include "core/Transform3D.h"

void CTransform3D::SetIdentity()
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

void CTransform3D::Translate(double tx, double ty, double tz, bool otherFirst)
{
    CTransform3D move;
    move.m[0][3] = tx;
    move.m[1][3] = ty;
    move.m[2][3] = tz;
    // The order matters: on a scale by 2, a move of 1 in x adds 2 when applied first and 1 when
    // applied last.
    Concatenate(move, otherFirst);
}

// The fourth row of both matrices is (0, 0, 0, 1).
void CTransform3D::Concatenate(const CTransform3D& other, bool otherFirst)
{
    const CTransform3D& left = otherFirst ? *this : other;
    const CTransform3D& right = otherFirst ? other : *this;
    // A separate result is needed because one factor is this matrix itself.
    double out[3][4];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The implied fourth row gives the constant column its extra term, left's own
            // constant.
            double s = c == 3 ? left.m[r][3] : 0.0;
            for (int k = 0; k < 3; ++k)
                s += left.m[r][k] * right.m[k][c];
            out[r][c] = s;
        }
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = out[r][c];
}

CPoint3D CTransform3D::TransformPoint(CPoint3D* p) const
{
    const double x = p->x;
    const double y = p->y;
    const double z = p->z;
    p->x = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
    p->y = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
    p->z = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
    return *p;
}
