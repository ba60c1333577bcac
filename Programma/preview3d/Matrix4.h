#pragma once

#include "preview3d/Scene3D.h"

// 4x4 matrices in the row-vector convention of the preview (p' = p * M,
// translation in the fourth row) and a left-handed eye space: the viewer
// looks along +z, clip depth runs from 0 at the near to 1 at the far plane.

struct Vec3f {
    float x = 0, y = 0, z = 0;
};

Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b);
Matrix4 MatrixTranslation(float x, float y, float z);
Matrix4 MatrixScaling(float x, float y, float z);
// The rotation of the unit quaternion (x, y, z, w).
Matrix4 MatrixRotationQuaternion(float x, float y, float z, float w);
Matrix4 MatrixLookAtLH(Vec3f eye, Vec3f at, Vec3f up);
Matrix4 MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
Matrix4 MatrixOrthoLH(float width, float height, float zNear, float zFar);
// The 3x4 transform as a 4x4 matrix of this convention.
Matrix4 MatrixFromTransform(const CTransform3D& t);
bool MatrixInverse(const Matrix4& m, Matrix4* out);

struct Viewport {
    float x = 0, y = 0, width = 1, height = 1, minZ = 0, maxZ = 1;
};

// World point to window pixels (x right, y down) and depth.
Vec3f ProjectPoint(Vec3f p, const Viewport& vp, const Matrix4& projection, const Matrix4& view,
                   const Matrix4& world);
// The inverse of ProjectPoint.
Vec3f UnprojectPoint(Vec3f p, const Viewport& vp, const Matrix4& projection, const Matrix4& view,
                     const Matrix4& world);
