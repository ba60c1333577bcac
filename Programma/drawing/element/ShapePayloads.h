#pragma once

#include "core/PointList.h"
#include "drawing/element/CornerPath.h"
#include "drawing/element/ElementPayload.h"

#include <cstdint>
#include <string>

// Kind 7: the points a spline is rebuilt from.
class CSplineData : public CElementPayload
{
public:
    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    bool Build(CElement& element) override;
    bool HasCurveInRecord() const override { return false; }

    CPointList points;
    int32_t withTangents = 0;
    int32_t controlPoints = 0;
    double startTangent[2] = {0.0, 0.0};
    double endTangent[2] = {0.0, 0.0};
};

// Kind 10: how a point is marked.
class CPointData : public CElementPayload
{
public:
    std::unique_ptr<CElementPayload> Clone() const override;
    // The position comes first in the record; the element writes it.
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    bool Build(CElement& element) override;
    bool HasCurveInRecord() const override { return false; }

    int32_t symbolMode = 0;
    int32_t sizeInUnits = 0;
    double size = 1.0;
    std::string symbolName;
    double angle = 0.0;
    // Last size used for drawing, in drawing units; not stored.
    double drawnSize = 0.0;
    // The position read from a record, until Build places the point.
    double x = 0.0, y = 0.0;
};

// Kind 11: a quadrilateral with shaped corners. The corners P0-P3 run round
// the shape; P0-P1 and P2-P3 are the horizontal sides.
class CSmartShapeData : public CElementPayload, public CPointList
{
public:
    // A copy keeps the corners, code, radii and mode; the corner piece
    // types and paths belong to the element the shape was first set on.
    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    bool Build(CElement& element) override;
    bool HasCurveInRecord() const override { return false; }

    int32_t shapeCode = 0;
    double radiusX[4] = {0, 0, 0, 0};
    double radiusY[4] = {0, 0, 0, 0};
    int32_t pieceTypeB = 0; // corners of side P2-P3
    int32_t pieceTypeA = 0; // corners of side P0-P1
    // The paths the corners of type 2 follow, in the same pairing.
    std::unique_ptr<CCornerPath> curveSetB;
    std::unique_ptr<CCornerPath> curveSetA;
    int32_t symmetricMode = 1;
};
