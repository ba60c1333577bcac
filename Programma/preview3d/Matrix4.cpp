/*
 * Builds 4x4 float matrices, combines and inverts them, and carries points between the world and
 * the window. Elements lie row by row in a flat array and points multiply from the left, so the
 * left factor of a product acts first. ProjectPoint therefore chains world, view and projection in
 * that order, then divides by the fourth component and applies the viewport; UnprojectPoint takes
 * the same steps backwards through the inverse. The functions share no state.
 */
#include "preview3d/Matrix4.h"

#include <cmath>

namespace {

// A zero vector comes back unchanged instead of being divided by zero.
Vec3f normalize(Vec3f v)
{
    float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len > 0)
        return {v.x / len, v.y / len, v.z / len};
    return v;
}

Vec3f cross(Vec3f a, Vec3f b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(Vec3f a, Vec3f b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// (x, y, z, 1) * m, with the fourth component.
void transform(const Matrix4& m, Vec3f p, float out[4])
{
    for (int c = 0; c < 4; ++c)
        out[c] = p.x * m[size_t(c)] + p.y * m[size_t(4 + c)] + p.z * m[size_t(8 + c)] + m[size_t(12 + c)];
}

} // namespace

// The order matters: a translation by 2 times a scaling by 3 takes x = 1 to 9, the reverse order
// takes it to 5.
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[size_t(4 * i + k)] * b[size_t(4 * k + j)];
            r[size_t(4 * i + j)] = s;
        }
    return r;
}

Matrix4 MatrixTranslation(float x, float y, float z)
{
    Matrix4 m = IdentityMatrix4();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Matrix4 MatrixScaling(float x, float y, float z)
{
    Matrix4 m = IdentityMatrix4();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

// The quaternion is not normalised here. A quarter turn about z (z = w = 0.7071) gives the first
// row (0, 1, 0), so the x axis turns to y.
Matrix4 MatrixRotationQuaternion(float x, float y, float z, float w)
{
    return {1 - 2 * (y * y + z * z),
            2 * (x * y + z * w),
            2 * (x * z - y * w),
            0,
            2 * (x * y - z * w),
            1 - 2 * (x * x + z * z),
            2 * (y * z + x * w),
            0,
            2 * (x * z + y * w),
            2 * (y * z - x * w),
            1 - 2 * (x * x + y * y),
            0,
            0,
            0,
            0,
            1};
}

// The axes of the eye space form the columns, and the last row moves the eye to the origin. up
// must not be parallel to the viewing direction, or its cross product with zaxis vanishes.
Matrix4 MatrixLookAtLH(Vec3f eye, Vec3f at, Vec3f up)
{
    Vec3f zaxis = normalize({at.x - eye.x, at.y - eye.y, at.z - eye.z});
    Vec3f xaxis = normalize(cross(up, zaxis));
    Vec3f yaxis = cross(zaxis, xaxis);
    return {xaxis.x, yaxis.x, zaxis.x, 0, xaxis.y,          yaxis.y,          zaxis.y,          0,
            xaxis.z, yaxis.z, zaxis.z, 0, -dot(xaxis, eye), -dot(yaxis, eye), -dot(zaxis, eye), 1};
}

// fovY is the full vertical angle in radians. The 1 in the third row copies z into the fourth
// component for the later division. With near 1 and far 101, z = 101 gives 101 * 1.01 - 1.01 =
// 101, and divided by 101 a depth of 1.
Matrix4 MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    float yScale = 1.0f / std::tan(fovY / 2);
    float xScale = yScale / aspect;
    return {xScale,
            0,
            0,
            0,
            0,
            yScale,
            0,
            0,
            0,
            0,
            zFar / (zFar - zNear),
            1,
            0,
            0,
            -zNear * zFar / (zFar - zNear),
            0};
}

// The fourth component stays 1, so size does not depend on depth.
Matrix4 MatrixOrthoLH(float width, float height, float zNear, float zFar)
{
    return {
        2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, 1 / (zFar - zNear), 0, 0, 0, zNear / (zNear - zFar),
        1};
}

Matrix4 MatrixFromTransform(const CTransform3D& t)
{
    Matrix4 m = IdentityMatrix4();
    // Rows and columns change places: the translation t.m[i][3] lands in elements 12 to 14.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            m[size_t(4 * j + i)] = float(t.m[i][j]);
    return m;
}

// Gauss-Jordan elimination in double precision on m with the identity beside it. out is written
// only at the end, so it keeps its value on failure and may be m itself.
bool MatrixInverse(const Matrix4& m, Matrix4* out)
{
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j)
            a[i][j] = j < 4 ? m[size_t(4 * i + j)] : (j - 4 == i ? 1.0 : 0.0);
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        // Taking the largest pivot in the column limits rounding errors and avoids a zero on the
        // diagonal while another row can serve.
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        if (a[pivot][c] == 0.0)
            return false;
        for (int j = 0; j < 8; ++j)
            std::swap(a[c][j], a[pivot][j]);
        double d = a[c][c];
        for (int j = 0; j < 8; ++j)
            a[c][j] /= d;
        for (int r = 0; r < 4; ++r)
            if (r != c) {
                // Copied first, because the loop turns a[r][c] itself to zero.
                double f = a[r][c];
                for (int j = 0; j < 8; ++j)
                    a[r][j] -= f * a[c][j];
            }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            (*out)[size_t(4 * i + j)] = float(a[i][j + 4]);
    return true;
}

Vec3f ProjectPoint(Vec3f p, const Viewport& vp, const Matrix4& projection, const Matrix4& view,
                   const Matrix4& world)
{
    const Matrix4 m = MatrixMultiply(MatrixMultiply(world, view), projection);
    float c[4];
    transform(m, p, c);
    if (c[3] != 0) {
        c[0] /= c[3];
        c[1] /= c[3];
        c[2] /= c[3];
    }
    // Clip y runs up and window y down, hence the minus: in a window 100 high at the origin, y = 1
    // maps to 0 and y = -1 to 100.
    return {vp.x + (1 + c[0]) * vp.width / 2, vp.y + (1 - c[1]) * vp.height / 2,
            vp.minZ + c[2] * (vp.maxZ - vp.minZ)};
}

// Returns the zero vector when the combined matrix has no inverse. The viewport needs a width,
// height and depth range other than zero.
Vec3f UnprojectPoint(Vec3f p, const Viewport& vp, const Matrix4& projection, const Matrix4& view,
                     const Matrix4& world)
{
    Matrix4 inverse;
    if (!MatrixInverse(MatrixMultiply(MatrixMultiply(world, view), projection), &inverse))
        return {};
    Vec3f ndc{(p.x - vp.x) * 2 / vp.width - 1, 1 - (p.y - vp.y) * 2 / vp.height,
              (p.z - vp.minZ) / (vp.maxZ - vp.minZ)};
    float c[4];
    transform(inverse, ndc, c);
    if (c[3] != 0)
        return {c[0] / c[3], c[1] / c[3], c[2] / c[3]};
    return {c[0], c[1], c[2]};
}
