#include "drawing/element/LeaderPayload.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DashPath.h"

#include <cmath>

void CLeaderSettings::Write(CFile* file) const
{
    WriteInt16LE(file, reserved0);
    WriteInt16LE(file, reserved1);
    WriteInt16LE(file, reserved2);
    WriteByte(file, reserved3);
    WriteByte(file, 0);
    WriteInt32LE(file, reserved4);
    WriteInt16LE(file, attachLeft);
    WriteInt16LE(file, attachRight);
    WriteByte(file, keepLeftAlignment);
    WriteByte(file, frameText);
    WriteByte(file, underlineLast);
}

void CLeaderSettings::Read(CFile* file)
{
    reserved0 = ReadInt16LE(file);
    reserved1 = ReadInt16LE(file);
    reserved2 = ReadInt16LE(file);
    reserved3 = ReadByte(file);
    ReadByte(file);
    reserved4 = ReadInt32LE(file);
    attachLeft = ReadInt16LE(file);
    attachRight = ReadInt16LE(file);
    keepLeftAlignment = ReadByte(file);
    frameText = ReadByte(file);
    underlineLast = ReadByte(file);
}

CLeaderData::CLeaderData()
    : generated(std::make_unique<CDDKCurves>()), dashPath(std::make_unique<CDashPath>())
{
}

CLeaderData::~CLeaderData()
{
    gk_curve_free(frameCurve);
}

CLeaderData::CLeaderData(const CLeaderData& other)
    : CElementPayload(other), points(other.points), isSpline(other.isSpline), settings(other.settings),
      textLines(other.textLines),
      tolerance(other.tolerance ? std::make_unique<CToleranceSpec>(*other.tolerance) : nullptr),
      textAngle(other.textAngle), dimStyle(other.dimStyle),
      frameCurve(other.frameCurve ? gk_curve_copy(other.frameCurve) : nullptr),
      generated(std::make_unique<CDDKCurves>()), dashPath(std::make_unique<CDashPath>())
{
    for (CElement* e : *other.generated)
        generated->AddCopy(*e, -999);
}

std::unique_ptr<CElementPayload> CLeaderData::Clone() const
{
    return std::make_unique<CLeaderData>(*this);
}

void CLeaderData::Write(CFile* file) const
{
    WriteUInt32LE(file, uint32_t(points.size()));
    for (const auto& p : points) {
        WriteDoubleLE(file, p->x);
        WriteDoubleLE(file, p->y);
    }
    WriteByte(file, isSpline);
    settings.Write(file);
    WriteUInt32LE(file, uint32_t(textLines.size()));
    for (const std::string& line : textLines)
        WriteLengthPrefixedString(file, line);
    WriteByte(file, tolerance ? 1 : 0);
    if (tolerance)
        tolerance->Write(file);
    WriteDoubleLE(file, textAngle);
    dimStyle.Write(file, true);
}

bool CLeaderData::Read(CFile* file)
{
    points.RemoveAll();
    const uint32_t n = ReadUInt32LE(file);
    // Counts are checked against the bytes left before anything is made.
    RequireRemaining(file, n, 16);
    for (uint32_t i = 0; i < n; ++i) {
        const double x = ReadDoubleLE(file);
        const double y = ReadDoubleLE(file);
        points.AddPoint(x, y, 1);
    }
    isSpline = ReadByte(file);
    settings.Read(file);
    textLines.clear();
    const uint32_t lines = ReadUInt32LE(file);
    RequireRemaining(file, lines, 4);
    for (uint32_t i = 0; i < lines; ++i)
        textLines.push_back(ReadRecordString(file));
    if (ReadByte(file) == 1) {
        tolerance = std::make_unique<CToleranceSpec>();
        tolerance->Read(file);
    } else {
        tolerance.reset();
    }
    textAngle = ReadDoubleLE(file);
    return dimStyle.Read(file, true);
}

bool CLeaderData::Build(CElement& element)
{
    for (const auto& p : points)
        if (!std::isfinite(p->x) || !std::isfinite(p->y))
            return false;
    if (!std::isfinite(textAngle))
        return false;
    element.RebuildKind23();
    return true;
}

void CLeaderData::FreeCachedGeometry()
{
    dashPath->RemoveAll();
}

void CLeaderData::Draw(CDrawCanvas& canvas, CElement& element)
{
    element.DrawKind23(canvas);
}

void CLeaderData::RegenerateDimension(CElement& element)
{
    element.RebuildKind23();
    dashPath->RemoveAll();
}

bool CLeaderData::ApplyTextStyle(CElement& element, const CTextStyle& style)
{
    const float previous = dimStyle.textStyle.height < 1e-7 ? float(ProgramContext().DefaultTextHeight)
                                                            : dimStyle.textStyle.height;
    dimStyle.textStyle = style;
    dimStyle.textStyle.height = previous;
    RegenerateDimension(element);
    return true;
}
