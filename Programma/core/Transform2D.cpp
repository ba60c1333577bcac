/*
 * Builds and applies a 2D affine map. Each elementary operation is turned into six coefficients
 * and multiplied in from the left by the private Concatenate, so operations act in the order they
 * are called. Two lazily computed answers are cached beside the coefficients; Changed marks them
 * stale, and code that alters coefficients must call it or set the answers itself. Curves go to
 * the geometry kernel with the same six numbers.
 */
#include "core/Transform2D.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t kUnknown = 255;
constexpr double kObliqueLimit = 1.5393804002589986; // 88.2 degrees
constexpr double kIdentityTolerance = 1e-7;

} // namespace

void CTransform2D::Changed()
{
    keepsAxes = kUnknown;
    keepsOrientation = kUnknown;
}

void CTransform2D::SetIdentity()
{
    m00 = m11 = 1.0;
    m01 = m02 = m10 = m12 = 0.0;
    keepsAxes = 1;
    keepsOrientation = 1;
}

// this := (a b c; d e f) × this
void CTransform2D::Concatenate(double a, double b, double c, double d, double e, double f)
{
    // All six results are computed before any is stored, since each needs old values from both
    // rows. The implied third row (0 0 1) adds c and f to the constants only: scaling by 2 and
    // then moving by 5 gives m00 = 2, m02 = 5.
    const double n00 = a * m00 + b * m10;
    const double n01 = a * m01 + b * m11;
    const double n02 = a * m02 + b * m12 + c;
    const double n10 = d * m00 + e * m10;
    const double n11 = d * m01 + e * m11;
    const double n12 = d * m02 + e * m12 + f;
    m00 = n00;
    m01 = n01;
    m02 = n02;
    m10 = n10;
    m11 = n11;
    m12 = n12;
    Changed();
}

void CTransform2D::Concatenate(const CTransform2D& other)
{
    Concatenate(other.m00, other.m01, other.m02, other.m10, other.m11, other.m12);
}

void CTransform2D::Rotate(CPointListPoint centre, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The constants keep centre fixed: for centre (1, 0) and a quarter turn they are 1 and -1, and
    // (1, 0) maps to itself.
    Concatenate(c, -s, (1 - c) * centre.x + s * centre.y, s, c, centre.y - (s * centre.x + c * centre.y));
}

void CTransform2D::RotateAboutOrigin(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    Concatenate(c, -s, 0, s, c, 0);
}

void CTransform2D::Translate(double dx, double dy)
{
    Concatenate(1, 0, dx, 0, 1, dy);
}

void CTransform2D::ScaleAbout(CPointListPoint centre, double sx, double sy)
{
    // The constant cancels the centre's own shift: with centre.x = 10 and sx = 2 it is -10, so 10
    // maps to 20 - 10 = 10.
    Concatenate(sx, 0, (1 - sx) * centre.x, 0, sy, (1 - sy) * centre.y);
}

void CTransform2D::MirrorAbout(CPointListPoint p1, CPointListPoint p2)
{
    // The direction from p1 to p2 turned by a right angle.
    const GkPoint normal{p2.y - p1.y, p1.x - p2.x};
    GkPoint n;
    if (!gk_vector_unit(&normal, &n))
        return; // no line to mirror in
    // The line's signed distance from the origin along n. For the line x = 3 with n = (1, 0) it is
    // 3, and the map becomes x' = -x + 6.
    const double e = p1.x * n.x + p1.y * n.y;
    Concatenate(1 - 2 * n.x * n.x, -2 * n.x * n.y, 2 * e * n.x, -2 * n.x * n.y, 1 - 2 * n.y * n.y,
                2 * e * n.y);
}

double CTransform2D::Oblique(double baseY, double angle)
{
    // The tangent grows without bound towards 90 degrees, so the angle stops short of it.
    angle = std::clamp(angle, -kObliqueLimit, kObliqueLimit);
    // Moving baseY to 0 and back keeps points at that height in place; at 45 degrees a point 5
    // above it moves 5 to the left.
    Translate(0, -baseY);
    Concatenate(1, -std::tan(angle), 0, 0, 1, 0);
    Translate(0, baseY);
    return angle;
}

void CTransform2D::SetElement(int row, int col, double value)
{
    if (row < 0 || row > 1 || col < 0 || col > 2)
        return;
    double* rows[2][3] = {{&m00, &m01, &m02}, {&m10, &m11, &m12}};
    *rows[row][col] = value;
    Changed();
}

double CTransform2D::GetElement(int row, int col) const
{
    if (row < 0 || row > 1 || col < 0 || col > 2)
        return 1.0;
    const double rows[2][3] = {{m00, m01, m02}, {m10, m11, m12}};
    return rows[row][col];
}

bool CTransform2D::IsIdentity() const
{
    // The deviations are summed here, whereas IsTranslation tests each one alone and ignores m02
    // and m12.
    return std::fabs(m00 - 1) + std::fabs(m11 - 1) + std::fabs(m01) + std::fabs(m02) + std::fabs(m10) +
               std::fabs(m12) <
           kIdentityTolerance;
}

bool CTransform2D::IsTranslation() const
{
    return std::fabs(m00 - 1) < kIdentityTolerance && std::fabs(m11 - 1) < kIdentityTolerance &&
           std::fabs(m01) < kIdentityTolerance && std::fabs(m10) < kIdentityTolerance;
}

bool CTransform2D::KeepsAxes() const
{
    if (keepsAxes == kUnknown) {
        // Rows of equal length and perpendicular columns, compared within the tolerance.
        const bool uniform =
            std::fabs((m00 * m00 + m01 * m01) - (m10 * m10 + m11 * m11)) < kIdentityTolerance &&
            std::fabs(m00 * m01 + m10 * m11) < kIdentityTolerance;
        keepsAxes = uniform ? 1 : 0;
    }
    // The direction of x is checked even when the cached answer is yes. A mirror that flips y
    // passes, but a half turn gives an angle of pi and fails.
    if (keepsAxes == 1) {
        double angle = 0.0;
        TransformAngle(&angle);
        // Negating the less-than makes a NaN angle answer no as well.
        if (!(std::fabs(angle) < kIdentityTolerance))
            keepsAxes = 0;
    }
    return keepsAxes == 1;
}

bool CTransform2D::KeepsOrientation() const
{
    if (keepsOrientation == kUnknown)
        keepsOrientation = Determinant() > 0 ? 1 : 0;
    return keepsOrientation == 1;
}

bool CTransform2D::IsSimilarity() const
{
    const GkMatrix m{m00, m01, m02, m10, m11, m12};
    return gk_matrix_is_similarity(&m);
}

double CTransform2D::Determinant() const
{
    return m00 * m11 - m10 * m01;
}

void CTransform2D::TransformPoint(CPointListPoint* p) const
{
    double xy[2] = {p->x, p->y};
    TransformXY(xy);
    *p = CPointListPoint(xy[0], xy[1], 1);
}

void CTransform2D::TransformXY(double xy[2]) const
{
    // Both inputs are copied first because xy[0] is overwritten before y' is computed.
    const double x = xy[0];
    const double y = xy[1];
    xy[0] = m00 * x + m01 * y + m02;
    xy[1] = m10 * x + m11 * y + m12;
}

void CTransform2D::TransformVector(double* x, double* y) const
{
    // The constants are left out because a vector is a difference of points, so a translation does
    // not change it.
    const double vx = *x;
    const double vy = *y;
    *x = m00 * vx + m01 * vy;
    *y = m10 * vx + m11 * vy;
}

void CTransform2D::TransformAngle(double* angle) const
{
    double length = 1.0;
    TransformAngleAndLength(angle, &length);
}

void CTransform2D::TransformAngleAndLength(double* angle, double* length) const
{
    // Mapping both ends and subtracting cancels the translation. The new angle lies in -pi to pi,
    // and a length of 0 loses the direction and gives angle 0.
    double origin[2] = {0.0, 0.0};
    double tip[2] = {*length * std::cos(*angle), *length * std::sin(*angle)};
    TransformXY(origin);
    TransformXY(tip);
    const double dx = tip[0] - origin[0];
    const double dy = tip[1] - origin[1];
    *angle = std::atan2(dy, dx);
    *length = std::hypot(dx, dy);
}

GkCurve* CTransform2D::TransformCurve(GkCurve* curve) const
{
    const GkMatrix m{m00, m01, m02, m10, m11, m12};
    return gk_curve_transform(curve, &m);
}

void CTransform2D::Write(CFile* file) const
{
    // A map within the identity tolerance is stored as the flag alone, so its tiny deviations are
    // dropped. The record takes 1 byte or 1 + 48.
    const bool identity = IsIdentity();
    const uint8_t flag = identity ? 1 : 0;
    file->Write(&flag, 1);
    if (identity)
        return;
    for (double v : {m00, m01, m02, m10, m11, m12})
        WriteDoubleLE(file, v);
}

void CTransform2D::Read(CFile* file)
{
    // Any non-zero flag means identity, and no coefficients follow it.
    if (ReadByte(file) != 0) {
        SetIdentity();
        return;
    }
    RequireRemaining(file, 6, sizeof(double));
    // Values are gathered here first, so an exception leaves the current coefficients untouched.
    // Their order must match Write.
    double v[6];
    for (double& x : v)
        x = ReadDoubleLE(file);
    // One NaN or infinity here would turn every point it maps into one.
    for (double x : v)
        if (!std::isfinite(x))
            throw CFileException(CFileException::genericException, file->GetFilePath());
    m00 = v[0];
    m01 = v[1];
    m02 = v[2];
    m10 = v[3];
    m11 = v[4];
    m12 = v[5];
    Changed();
}
