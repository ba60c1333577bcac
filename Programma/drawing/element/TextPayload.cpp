#include "drawing/element/TextPayload.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "drawing/element/CoordinateLimit.h"
#include "drawing/element/Element.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/render/DashPath.h"

#include <cmath>

CTextData::CTextData() = default;

CTextData::~CTextData()
{
    delete glyphPath;
}

CTextData::CTextData(const CTextData& other)
    : CElementPayload(other), text(other.text), insertion(other.insertion), drawOrigin(other.drawOrigin),
      angle(other.angle), width(other.width), alignment(other.alignment), style(other.style)
{
}

std::unique_ptr<CElementPayload> CTextData::Clone() const
{
    return std::make_unique<CTextData>(*this);
}

void CTextData::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, text);
    WriteDoubleLE(file, insertion.x);
    WriteDoubleLE(file, insertion.y);
    WriteDoubleLE(file, drawOrigin.x);
    WriteDoubleLE(file, drawOrigin.y);
    WriteDoubleLE(file, angle);
    WriteDoubleLE(file, width);
    WriteInt32LE(file, alignment);
    style.Write(file, true);
}

bool CTextData::Read(CFile* file)
{
    text = ReadRecordString(file);
    insertion = {ReadDoubleLE(file), ReadDoubleLE(file), 1};
    drawOrigin = {ReadDoubleLE(file), ReadDoubleLE(file), 1};
    angle = ReadDoubleLE(file);
    width = ReadDoubleLE(file);
    alignment = ReadInt32LE(file);
    return style.Read(file, true);
}

bool TextNumbersUsable(const CPointListPoint& insertion, const CPointListPoint& drawOrigin, double angle,
                       double width, const CTextStyle& style)
{
    for (double v : {insertion.x, insertion.y, drawOrigin.x, drawOrigin.y, width})
        if (!WithinCoordinateLimit(v))
            return false;
    for (double v : {angle, double(style.height), double(style.widthFactor), double(style.slant)})
        if (!std::isfinite(v))
            return false;
    return true;
}

bool CTextData::Build(CElement& element)
{
    // Numbers no text can be drawn or measured with are damage.
    if (!TextNumbersUsable(insertion, drawOrigin, angle, width, style))
        return false;
    if (element.GetKind() == ELEM_TEXT)
        element.RecalcTextBox();
    else
        element.UpdateKind14Text();
    return true;
}

bool CTextData::BuildsCurve(int16_t kind) const
{
    return kind == ELEM_TEXT;
}

void CTextData::FreeCachedGeometry()
{
    delete glyphPath;
    glyphPath = nullptr;
}

void CTextData::Draw(CDrawCanvas& canvas, CElement& element)
{
    if (element.GetKind() == ELEM_TEXT)
        element.DrawText(canvas);
    else
        element.DrawKind14Text(&canvas);
}
