/*
 * Stores the numbers that splines, marked points and four-cornered shapes are made from, and turns
 * a stored record back into an element. Read takes the fields in the order Write puts them, with
 * no tags between them, so a change to one needs the same change in the other. Build runs after
 * Read: it refuses numbers that cannot be used, then calls an element setter that installs a
 * payload of its own. Clone gives an independent copy.
 */
#include "drawing/element/ShapePayloads.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "drawing/element/CoordinateLimit.h"
#include "drawing/element/Element.h"
#include "drawing/files/RecordVersion.h"

#include <algorithm>
#include <cmath>

namespace {

void WritePoints(CFile* file, const CPointList& points)
{
    WriteInt32LE(file, int32_t(points.size()));
    for (const auto& p : points) {
        WriteDoubleLE(file, p->x);
        WriteDoubleLE(file, p->y);
    }
}

// False leaves the list empty. A point takes two 8-byte doubles, so with 40 bytes left 40 / 16 = 2
// points are accepted and a count of 3 is refused.
bool ReadPoints(CFile* file, CPointList& points)
{
    points.RemoveAll();
    const int32_t count = ReadInt32LE(file);
    // A count beyond the bytes left is damage, not a reason to allocate.
    if (count < 0 || uint64_t(count) > file->GetRemaining() / 16)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const double x = ReadDoubleLE(file);
        const double y = ReadDoubleLE(file);
        points.AddPoint(x, y, 1);
    }
    return true;
}

} // namespace

std::unique_ptr<CElementPayload> CSplineData::Clone() const
{
    return std::make_unique<CSplineData>(*this);
}

void CSplineData::Write(CFile* file) const
{
    WritePoints(file, points);
    WriteInt32LE(file, withTangents);
    WriteInt32LE(file, controlPoints);
    // The tangents are written even when withTangents is 0, so the part after the points is 4 + 4
    // + 32 = 40 bytes long for either kind of spline.
    for (double v : {startTangent[0], startTangent[1], endTangent[0], endTangent[1]})
        WriteDoubleLE(file, v);
}

bool CSplineData::Read(CFile* file)
{
    if (!ReadPoints(file, points))
        return false;
    withTangents = ReadInt32LE(file);
    controlPoints = ReadInt32LE(file);
    for (double* v : {&startTangent[0], &startTangent[1], &endTangent[0], &endTangent[1]})
        *v = ReadDoubleLE(file);
    return true;
}

bool CSplineData::Build(CElement& element)
{
    // Beyond the coordinate limit is damage. The kernel would build such a
    // spline or not by the tolerances that the drawing's stated extents set,
    // so a save and reopen could lose it.
    for (const auto& p : points)
        if (!WithinCoordinateLimit(p->x) || !WithinCoordinateLimit(p->y))
            return false;
    // Unused tangents are not checked, so odd values there do not cost a spline that ignores them.
    if (withTangents)
        for (double v : {startTangent[0], startTangent[1], endTangent[0], endTangent[1]})
            if (!WithinCoordinateLimit(v))
                return false;
    // The setters replace this payload: work on copies.
    CPointList copy(points);
    const double s[2] = {startTangent[0], startTangent[1]};
    const double e[2] = {endTangent[0], endTangent[1]};
    // Tangents win when both flags are set; with neither flag the curve passes through the points.
    if (withTangents)
        return element.SetSplineWithTangents(&copy, s[0], s[1], e[0], e[1]);
    if (controlPoints)
        return element.SetSplineControlPoints(&copy);
    return element.SetSplineThroughPoints(&copy);
}

std::unique_ptr<CElementPayload> CPointData::Clone() const
{
    return std::make_unique<CPointData>(*this);
}

void CPointData::Write(CFile* file) const
{
    WriteInt32LE(file, symbolMode);
    WriteInt32LE(file, sizeInUnits);
    WriteDoubleLE(file, size);
    WriteDoubleLE(file, angle);
    WriteLengthPrefixedString(file, symbolName);
}

bool CPointData::Read(CFile* file)
{
    // The element writes these two itself, so Read takes 16 bytes more than Write puts out.
    x = ReadDoubleLE(file);
    y = ReadDoubleLE(file);
    symbolMode = ReadInt32LE(file);
    sizeInUnits = ReadInt32LE(file);
    size = ReadDoubleLE(file);
    angle = ReadDoubleLE(file);
    symbolName = ReadRecordString(file);
    return true;
}

bool CPointData::Build(CElement& element)
{
    if (!WithinCoordinateLimit(x) || !WithinCoordinateLimit(y))
        return false;
    const CPointData copy(*this);
    return element.SetPoint(copy.x, copy.y, copy.symbolMode, copy.sizeInUnits, copy.size, copy.symbolName,
                            copy.angle);
}

std::unique_ptr<CElementPayload> CSmartShapeData::Clone() const
{
    // The unique_ptr paths rule out a copy constructor, so the fields are copied by hand; a new
    // field has to be added here and in SetSmartShape.
    auto copy = std::make_unique<CSmartShapeData>();
    copy->Copy(*this, false);
    copy->shapeCode = shapeCode;
    std::copy(std::begin(radiusX), std::end(radiusX), copy->radiusX);
    std::copy(std::begin(radiusY), std::end(radiusY), copy->radiusY);
    copy->symmetricMode = symmetricMode;
    return copy;
}

void CSmartShapeData::Write(CFile* file) const
{
    WriteInt32LE(file, shapeCode);
    // There are four slots whatever the list holds, a missing corner going out as 0, 0. The record
    // is thus 4 + 4 * 32 = 132 bytes long.
    for (int i = 0; i < 4; ++i) {
        const CPointListPoint* p = i < int(size()) ? (*this)[i].get() : nullptr;
        WriteDoubleLE(file, p ? p->x : 0.0);
        WriteDoubleLE(file, p ? p->y : 0.0);
        WriteDoubleLE(file, radiusX[i]);
        WriteDoubleLE(file, radiusY[i]);
    }
}

bool CSmartShapeData::Read(CFile* file)
{
    RemoveAll();
    shapeCode = ReadInt32LE(file);
    for (int i = 0; i < 4; ++i) {
        const double x = ReadDoubleLE(file);
        const double y = ReadDoubleLE(file);
        AddPoint(x, y, 1);
        radiusX[i] = ReadDoubleLE(file);
        radiusY[i] = ReadDoubleLE(file);
    }
    return true;
}

bool CSmartShapeData::Build(CElement& element)
{
    for (const auto& p : *this)
        if (!std::isfinite(p->x) || !std::isfinite(p->y))
            return false;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(radiusX[i]) || !std::isfinite(radiusY[i]))
            return false;
    // SetSmartShape clears the element before it reads its source, so the source has to be a copy
    // that outlives the call.
    const std::unique_ptr<CElementPayload> copy = Clone();
    return element.SetSmartShape(static_cast<const CSmartShapeData&>(*copy));
}
