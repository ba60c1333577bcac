/*
 * Stores, loads and lays out the arc-length dimension, and gives CElement its entry points for it.
 * A placement starts in MakeArcDimension or PlaceKind18 and goes through Place, which sets the
 * radius of the dimension arc, rebuilds the element's curve and ends in the base class's
 * Regenerate. Drawing goes through the base class's BuildPieces, which calls back to
 * BuildExtensionLines here. Write and Read depend on one shared field order.
 */
#include "drawing/annotation/ArcDimension.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"

#include <cmath>

std::unique_ptr<CElementPayload> CArcDimData::Clone() const
{
    return std::make_unique<CArcDimData>(*this);
}

void CArcDimData::Write(CFile* file) const
{
    // The numbers go out without tags, so Read must take them in exactly this order; a field added
    // or moved on one side alone shifts all that follow it.
    WriteDoubleLE(file, measuredRadius);
    WriteDoubleLE(file, startAngle);
    WriteDoubleLE(file, endAngle);
    WriteDimPoint(file, centre);
    WriteInt32LE(file, reserved[0]);
    WriteInt32LE(file, reserved[1]);
    WriteDoubleLE(file, dimensionRadius);
    WriteDoubleLE(file, breakStart);
    WriteDoubleLE(file, breakEnd);
    WriteDimPoint(file, leaderStart);
    WriteDimPoint(file, leaderEnd);
    WriteByte(file, rotationFixed);
    WriteDoubleLE(file, textRotation);
    WriteByte(file, textPlacedByUser);
    WriteDimPoint(file, textPosition);
    WriteLengthPrefixedString(file, textOverride);
    WriteStyle(file);
}

bool CArcDimData::Read(CFile* file)
{
    measuredRadius = ReadDoubleLE(file);
    startAngle = ReadDoubleLE(file);
    endAngle = ReadDoubleLE(file);
    centre = ReadDimPoint(file);
    reserved[0] = ReadInt32LE(file);
    reserved[1] = ReadInt32LE(file);
    dimensionRadius = ReadDoubleLE(file);
    breakStart = ReadDoubleLE(file);
    breakEnd = ReadDoubleLE(file);
    leaderStart = ReadDimPoint(file);
    leaderEnd = ReadDimPoint(file);
    rotationFixed = ReadByte(file);
    textRotation = ReadDoubleLE(file);
    textPlacedByUser = ReadByte(file);
    textPosition = ReadDimPoint(file);
    textOverride = ReadLengthPrefixedString(file);
    // An empty textBox makes the next BuildPieces build from the data just read instead of
    // returning at once.
    textBox.clear();
    RecomputeValue();
    return ReadStyle(file);
}

void CArcDimData::SetKindTexts()
{
    switch (style.arcSymbolPosition) {
    case 0:
        style.kindPrefix = "A";
        style.kindSuffix.clear();
        break;
    case 1:
        style.kindPrefix.clear();
        style.kindSuffix = "A";
        break;
    case 2:
        style.kindPrefix.clear();
        style.kindSuffix.clear();
        break;
    // An unknown position leaves both strings as they were, while each known case sets or clears
    // both, so no symbol lingers from an earlier setting.
    default:
        break;
    }
}

void CArcDimData::Place(CElement& element, const DimPoint& p)
{
    reserved[0] = reserved[1] = 0;
    if (style.userPositionedText == 1) {
        textPlacedByUser = 1;
        textPosition = p;
    }
    // The dimension arc is kept at least an eighth of the measured radius from the centre: with
    // radius 80, a location 4 units from the centre still gives 10.
    const double nearest = measuredRadius * 0.125;
    const double d = Distance(p, centre);
    dimensionRadius = d > nearest ? d : nearest;
    RecomputeValue();
    gk_curve_free(element.DetachCurve());
    element.FreeDisplayCurve();
    const DimPoint m1 = Origin1(), a1 = ArcPoint(startAngle), m2 = Origin2();
    // The outline runs from the measured arc's start out to the dimension arc, along it, and back
    // to the measured arc's end, so the order of these four calls matters.
    element.AddVertex(m1.x, m1.y);
    element.AddVertex(a1.x, a1.y);
    element.AppendArcCenter(centre.x, centre.y, dimensionRadius, startAngle, endAngle - startAngle, 1, false);
    element.AddVertex(m2.x, m2.y);
    // Must come after dimensionRadius is set, because the text and break layout reads it through
    // ArcRadius.
    Regenerate(element);
}

void CArcDimData::BuildExtensionLines(CElement& element, CDrawCanvas* canvas)
{
    const CDimLineAttributes ext = ResolveExtLines(element, canvas, style);
    const double dashScale = DimDashScale(element, canvas);
    const double scale = Scale();
    const double big = measuredRadius, r = dimensionRadius;
    // The dimension arc may lie on either side of the measured one, which flips the sign of each
    // offset. With measured radius 100, overshoot 2, origin offset 3 and scale 1, a dimension
    // radius of 60 gives lines from 97 to 58, and 130 gives 103 to 132.
    const bool inside = r <= big;
    double outer = r;
    if (style.extBeyondDimLine > 0)
        outer =
            inside ? r - double(style.extBeyondDimLine) * scale : r + double(style.extBeyondDimLine) * scale;
    double inner = big;
    if (style.fixedLengthExtLines == 1) {
        // A fixed length is counted back from the dimension arc, and the origin offset is then
        // ignored.
        const double k = double(style.fixedExtLineLength) * scale;
        inner = inside ? r + k : r - k;
    } else if (style.extOffsetFromOrigin > 0) {
        const double o = double(style.extOffsetFromOrigin) * scale;
        inner = inside ? big - o : big + o;
    }
    auto line = [&](double angle, CLineType* type) {
        const DimPoint a = Polar(centre, inner, angle), b = Polar(centre, outer, angle);
        extLinePieces.DashLine(a.x, a.y, b.x, b.y, type, dashScale, ext.color);
    };
    if (!style.suppressExtLine1 && !ext.none)
        line(startAngle, ext.lineType);
    if (!style.suppressExtLine2 && !ext.secondNone)
        line(endAngle, ext.secondLineType);
}

// --- the element's operations ---

CArcDimData* CElement::GetArcDimData() const
{
    return m_kind == 18 ? dynamic_cast<CArcDimData*>(m_payload.get()) : nullptr;
}

void CElement::MakeArcDimension(CPointListPoint centre, double startAngle, double endAngle, double radius,
                                CPointListPoint location, double textRotation, uint8_t rotationFixed,
                                const std::string& text, const CDimStyle* style)
{
    Clear(false, false);
    auto data = std::make_unique<CArcDimData>();
    data->centre = DimPoint(centre.x, centre.y);
    data->startAngle = startAngle;
    data->endAngle = endAngle;
    data->measuredRadius = radius;
    data->textRotation = textRotation;
    data->rotationFixed = rotationFixed;
    data->textOverride = NormalizeTextCodes(text);
    // Without a style the payload keeps its default one; either way it must be in place before
    // Place reads it.
    if (style)
        data->style = *style;
    // The unique_ptr is empty after the move, so this plain pointer is kept for the Place call;
    // the element owns the object.
    CArcDimData* d = data.get();
    m_payload = std::move(data);
    m_kind = 18;
    d->Place(*this, DimPoint(location.x, location.y));
    m_flags |= ELEMF_CHANGED;
    Invalidate();
}

void CElement::PlaceKind18(CPointListPoint location)
{
    if (CArcDimData* d = GetArcDimData()) {
        d->Place(*this, DimPoint(location.x, location.y));
        Invalidate();
    }
}

void CElement::RegenerateKind18()
{
    if (CArcDimData* d = GetArcDimData())
        d->Regenerate(*this);
}

bool CElement::BuildKind18Pieces(CDrawCanvas* canvas)
{
    CArcDimData* d = GetArcDimData();
    return d && d->BuildPieces(*this, canvas);
}

bool CElement::DrawKind18(CDrawCanvas* canvas)
{
    CArcDimData* d = GetArcDimData();
    // Drawing needs a canvas and returns false without one, whereas BuildKind18Pieces hands a null
    // canvas on.
    return d && canvas && d->DrawDimension(*canvas, *this);
}
