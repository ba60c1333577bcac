#pragma once

#include "core/DoubleRect.h"
#include "core/PtrArray.h"
#include "drawing/element/CornerPath.h"
#include "kernel/GeomKernel.h"

#include <cstdint>
#include <string>
#include <vector>

class CDDKCurves;
class CElement;
class CPointList;
class CSettingsFile;

// One control point of a normalised curve: a corner point (type 1) with two
// tangents of its own, or a smooth point (type 2) the curve passes through.
class CNormCurvePoint
{
public:
    virtual ~CNormCurvePoint() = default;

    // Stored: "PuntoNormX", "PuntoNormY", "TipoPunto", "Tang0XNorm",
    // "Tang0YNorm", "Tang1XNorm", "Tang1YNorm".
    GkPoint PuntoNorm{0, 0};
    int32_t TipoPunto = 0;
    GkPoint Tang0Norm{0, 0}; // start tangent of the piece leaving the point
    GkPoint Tang1Norm{0, 0}; // end tangent of the piece arriving at it
    // In millimetres, where the curve was last placed; not stored.
    GkPoint m_Punto{0, 0};
    GkPoint m_Tang0{0, 0};
    GkPoint m_Tang1{0, 0};
};

// A custom rounding path of a former: control points normalised so that the
// first lies at (0, 0) and the last at (1, 1), the same shape fitting any
// box. Placing it into a box gives the real values (millimetres).
class CNormCurve : public COwningPtrArray<CNormCurvePoint>, public CCornerPath
{
public:
    CNormCurve() = default;
    CNormCurve(const CNormCurve& other) : COwningPtrArray<CNormCurvePoint>(), CCornerPath()
    {
        CopyFrom(other);
    }
    CNormCurve& operator=(const CNormCurve& other)
    {
        CopyFrom(other);
        return *this;
    }

    // --- persistence: keys name + "RCP" + "Num", then per point
    // name + "RCP_#<i>_" + the point's keys; normalised values only ---
    void Load(CSettingsFile& settings, const std::string& section, const std::string& name);
    void Save(CSettingsFile& settings, const std::string& section, const std::string& name) const;
    void CopyFrom(const CNormCurve& other);

    CNormCurvePoint* AddNew();
    // Before the index; null when it is not in [0, count - 1].
    CNormCurvePoint* InsertNewAt(int index);
    void RemoveAll();
    void RemoveAt(int index);
    int GetCount() const { return int(size()); }
    CNormCurvePoint* GetAt(int index) const { return (*this)[size_t(index)].get(); }

    // --- building from real points ---
    int AddSmoothPoint(const GkPoint& point);
    // Tangent 0 = handle - point on the last point (a new one at the point
    // when the curve is empty), type 1.
    int SetStartTangent(const GkPoint& point, const GkPoint& handle);
    // A corner point at the point with tangent 1 = handle - point.
    int AddEndPoint(const GkPoint& point, const GkPoint& handle);
    // Normalised values from the real ones; fewer than two points empty the curve.
    void Normalize();
    // Real values inside the box; the first point lands on the corner with the smaller y.
    void Denormalize(double x0, double y0, double x1, double y1);
    CDoubleRect GetBox() const;
    CDoubleRect GetSegmentBox(int i, int j) const;
    // n control points taken from a polyline (kind 6) or spline (kind 7); 0 otherwise.
    int FromElement(CElement& element, int n);
    int FromPolyline(CElement& polyline, int n);
    int FromSpline(CElement& spline, int n);

    // --- editing in real coordinates; each returns 0 for a missing index ---
    int SetPoint(int index, const GkPoint& point);
    int SetTangentIn(int index, const GkPoint& handle);
    int SetTangentOut(int index, const GkPoint& handle);
    bool InsertPointAt(const GkPoint& point);
    bool InsertTangentPointAt(const GkPoint& point);
    bool ChangePointTypeAt(const GkPoint& point, double tolerance);
    int FindPointAt(const GkPoint& point, double tolerance) const;
    int FindSegmentAt(const GkPoint& point) const;
    int CountCornerPoints() const;
    void GetCornerPointIndexes(std::vector<int32_t>& out) const;

    // --- geometry (NormCurveBuild.cpp) ---
    // One element per piece between corner points, placed in the box P0-P1; 1.
    int BuildCurves(CDDKCurves& out, const GkPoint& p0, const GkPoint& p1);
    // The pieces joined into one polyline; false when no piece could be made.
    bool BuildJoinedCurve(CElement& out, const GkPoint& p0, const GkPoint& p1);
    // n normalised points along the range (the real values must be current).
    bool SampleRange(int first, int last, CPointList& out, int n);
    // Appends the blend of a range of A and a range of B at t.
    void BlendRange(CNormCurve& a, int a0, int a1, CNormCurve& b, int b0, int b1, double t);
    // This curve becomes the blend of A (t = 0) and B (t = 1).
    void InterpolateFrom(CNormCurve& a, CNormCurve& b, double t);

    // --- as the path of a smart shape's corners ---
    std::unique_ptr<CCornerPath> ClonePath() const override;
    bool BuildPiece(CElement& target, const CPointListPoint& start, const CPointListPoint& end) override;
    void FitInto(const CPointListPoint& a, const CPointListPoint& b) override;

    // 1 after Normalize and after a blend, 0 after a point is added or removed.
    int32_t m_bNormalized = 0;

private:
    CNormCurvePoint* InsertAfter(int index, int type);
};
