#pragma once

#include "core/PointListPoint.h"

#include <cstdint>

class CFile;
struct GkCurve;

// A 2D affine transform x' = m00·x + m01·y + m02, y' = m10·x + m11·y + m12,
// built by concatenating elementary operations (each acts after the earlier
// ones). The six coefficients have the layout of the curve kernel's matrix.
class CTransform2D
{
public:
    CTransform2D() = default;
    CTransform2D(const CTransform2D& other) = default;
    CTransform2D& operator=(const CTransform2D& other) = default;
    virtual ~CTransform2D() = default;

    void SetIdentity();
    // Counter-clockwise by angle (radians) about centre.
    void Rotate(CPointListPoint centre, double angle);
    void RotateAboutOrigin(double angle);
    void Translate(double dx, double dy);
    void ScaleAbout(CPointListPoint centre, double sx, double sy);
    // Reflection in the line through p1 and p2; nothing when they coincide.
    void MirrorAbout(CPointListPoint p1, CPointListPoint p2);
    // Shear of x by -tan(angle)·(y - baseY), angle clamped to ±88.2°; returns the angle used.
    double Oblique(double baseY, double angle);
    // this := other applied after this.
    void Concatenate(const CTransform2D& other);
    // row 0..1, col 0..2; other indices are ignored (Get answers 1.0).
    void SetElement(int row, int col, double value);
    double GetElement(int row, int col) const;

    bool IsIdentity() const;
    bool IsTranslation() const;
    // A uniform scale (mirror allowed) that maps the x direction onto itself.
    bool KeepsAxes() const;
    bool KeepsOrientation() const;
    // Keeps circles round (turns, mirrors and uniform scales), as the curve
    // kernel judges it: the kernel's transform keeps its arcs arcs.
    bool IsSimilarity() const;
    double Determinant() const;

    // x and y mapped, flag 1, angle and tag cleared.
    void TransformPoint(CPointListPoint* p) const;
    void TransformXY(double xy[2]) const;
    void TransformVector(double* x, double* y) const;
    void TransformAngle(double* angle) const;
    void TransformAngleAndLength(double* angle, double* length) const;
    // Applies the map to a kernel curve in place (an arc may become a conic); null on failure.
    GkCurve* TransformCurve(GkCurve* curve) const;

    // One byte (1: identity), then for a non-identity the six coefficients as
    // little-endian doubles. Read throws CFileException, leaving the transform as
    // it was, when the stream ends early or a coefficient is not a finite number.
    void Write(CFile* file) const;
    void Read(CFile* file);

    double m00 = 1.0, m01 = 0.0, m02 = 0.0;
    double m10 = 0.0, m11 = 1.0, m12 = 0.0;
    // Cached answers: 1 yes, 0 no, 255 to be computed.
    mutable uint8_t keepsAxes = 1;
    mutable uint8_t keepsOrientation = 1;

private:
    void Concatenate(double a, double b, double c, double d, double e, double f);
    void Changed();
};
