#include "drawing/annotation/AngularDimension.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::unique_ptr<CElementPayload> CAngularDimData::Clone() const
{
    return std::make_unique<CAngularDimData>(*this);
}

// The order and width of these fields are the file format, and Read takes them back in the same
// sequence. A change to one needs the same change to the other.
void CAngularDimData::Write(CFile* file) const
{
    for (const DimPoint* p : {&line1Start, &line1End, &line2Start, &line2End})
        WriteDimPoint(file, *p);
    WriteInt16LE(file, mode);
    for (int32_t r : {reservedA[0], reservedA[1], reservedB[0], reservedB[1]})
        WriteInt32LE(file, r);
    WriteByte(file, linesSwapped);
    WriteByte(file, line1Reversed);
    WriteByte(file, line2Reversed);
    WriteDimPoint(file, centre);
    for (double v : {radius, startAngle, endAngle, breakStart, breakEnd})
        WriteDoubleLE(file, v);
    WriteDimPoint(file, leaderStart);
    WriteDimPoint(file, leaderEnd);
    WriteByte(file, rotationFixed);
    WriteDoubleLE(file, textRotation);
    WriteByte(file, textPlacedByUser);
    WriteDimPoint(file, textPosition);
    WriteLengthPrefixedString(file, textOverride);
    WriteStyle(file);
}

bool CAngularDimData::Read(CFile* file)
{
    for (DimPoint* p : {&line1Start, &line1End, &line2Start, &line2End})
        *p = ReadDimPoint(file);
    mode = ReadInt16LE(file);
    for (int32_t* r : {&reservedA[0], &reservedA[1], &reservedB[0], &reservedB[1]})
        *r = ReadInt32LE(file);
    linesSwapped = ReadByte(file);
    line1Reversed = ReadByte(file);
    line2Reversed = ReadByte(file);
    centre = ReadDimPoint(file);
    for (double* v : {&radius, &startAngle, &endAngle, &breakStart, &breakEnd})
        *v = ReadDoubleLE(file);
    leaderStart = ReadDimPoint(file);
    leaderEnd = ReadDimPoint(file);
    rotationFixed = ReadByte(file);
    textRotation = ReadDoubleLE(file);
    textPlacedByUser = ReadByte(file);
    textPosition = ReadDimPoint(file);
    textOverride = ReadLengthPrefixedString(file);
    textBox.clear();
    // The value follows from the two angles just read, so it is computed here and not taken from
    // the field sequence above.
    RecomputeValue();
    return ReadStyle(file);
}

void CAngularDimData::SwapLines()
{
    std::swap(line1Start, line2Start);
    std::swap(line1End, line2End);
    std::swap(reservedA[0], reservedA[1]);
    std::swap(reservedB[0], reservedB[1]);
    // Toggled, not set, so a second swap returns both the lines and the flag to where they were.
    linesSwapped ^= 1;
}

void CAngularDimData::ReverseLine(int line)
{
    if (line == 1) {
        std::swap(line1Start, line1End);
        line1Reversed ^= 1;
    } else if (line == 2) {
        std::swap(line2Start, line2End);
        line2Reversed ^= 1;
    }
}

// Where the extension line starts. In the vertex modes it is the line's end point; between two
// lines it is the end nearer to the arc, or the arc point itself when that already lies on the
// line.
DimPoint CAngularDimData::ExtensionOrigin(int line) const
{
    const DimPoint a = ArcPoint(line == 1 ? startAngle : endAngle);
    const DimPoint& s = line == 1 ? line1Start : line2Start;
    const DimPoint& e = line == 1 ? line1End : line2End;
    const double d1 = Distance(a, s), d2 = Distance(a, e), d3 = Distance(e, s);
    // The point lies on the segment when the distances to its ends add up to its length: on a line
    // from 0 to 10, 4 gives 4 + 6 - 10 = 0, while 12 gives 12 + 2 - 10 = 4 and falls through to
    // the nearer end.
    if (mode == 2 && d1 + d2 - d3 < 1e-7)
        return a;
    return mode == 2 && d2 > d1 ? s : e;
}

void CAngularDimData::Place(CElement& element, const DimPoint& p, bool exchangeSides)
{
    reservedA[0] = reservedA[1] = reservedB[0] = reservedB[1] = 0;
    if (style.userPositionedText == 1) {
        textPlacedByUser = 1;
        textPosition = p;
    }
    if (mode != 2) {
        centre = line1Start;
    } else {
        DimPoint hit;
        // When no crossing is found, a centre set earlier is kept; one at 0,0 counts as unset and
        // is replaced by the middle of the two starts.
        if (CrossSegments(line1Start, line1End, line2Start, line2End, true, &hit))
            centre = hit;
        else if (std::fabs(centre.x) + std::fabs(centre.y) < 1e-7)
            centre = Midpoint(line1Start, line2Start);
    }
    radius = Distance(p, centre);
    // Read anew after each change to the lines, since a swap or reversal makes the old angles
    // stale. The second angle is wrapped relative to the first, so a2 - a1 is the sweep.
    auto directions = [this](double* a1, double* a2) {
        *a1 = Direction(line1Start, line1End);
        *a2 = WrapAngleFrom(Direction(line2Start, line2End), *a1);
    };
    double a1, a2;
    if (mode == 2) {
        // Each line is turned to start at the end nearer to the centre, so its direction points
        // away from the crossing. A sweep above a half turn is then swapped: 0 and 270 degrees
        // become 270 and 360, a sweep of 90.
        if (Distance(line1End, centre) < Distance(line1Start, centre))
            ReverseLine(1);
        if (Distance(line2End, centre) < Distance(line2Start, centre))
            ReverseLine(2);
        directions(&a1, &a2);
        if (a2 - a1 > kHalfTurn)
            SwapLines();
    }
    directions(&a1, &a2);
    // The location is exactly one radius from the centre, so in a sector of twice that radius only
    // its angle decides.
    const double r2 = 2 * radius;
    if (mode != 2) {
        if (!SectorContains(centre, r2, a1, a2 - a1, p))
            SwapLines();
    } else {
        if (SectorContains(centre, r2, a1, a2 - a1, p)) {
        } else if (SectorContains(centre, r2, a1 + kHalfTurn, a2 - a1 - kHalfTurn, p)) {
            ReverseLine(1);
            SwapLines();
        } else if (SectorContains(centre, r2, a1 + kHalfTurn, a2 - a1, p)) {
            ReverseLine(1);
            ReverseLine(2);
        } else if (SectorContains(centre, r2, a1, a2 - a1 - kHalfTurn, p)) {
            ReverseLine(2);
            SwapLines();
        }
        // This comes after the sector choice, which would otherwise undo it: a sweep from 0 to 60
        // degrees becomes one from 60 to 360.
        if (exchangeSides)
            SwapLines();
    }
    UpdateOutline(element);
    Regenerate(element);
}

void CAngularDimData::UpdateOutline(CElement& element)
{
    startAngle = Direction(line1Start, line1End);
    endAngle = WrapAngleFrom(Direction(line2Start, line2End), startAngle);
    // The arc below takes its sweep from measured, so the value must be renewed before the outline
    // is built.
    RecomputeValue();
    gk_curve_free(element.DetachCurve());
    element.FreeDisplayCurve();
    const DimPoint arcStart = ArcPoint(startAngle), arcEnd = ArcPoint(endAngle);
    const DimPoint o1 = ExtensionOrigin(1), o2 = ExtensionOrigin(2);
    // An extension line of no length is left out. The first one needs both its ends ahead of the
    // arc, the second only its far end, because the arc already stops at the other.
    if (!SamePoint(arcStart, o1)) {
        element.AddVertex(o1.x, o1.y);
        element.AddVertex(arcStart.x, arcStart.y);
    }
    element.AppendArcCenter(centre.x, centre.y, radius, startAngle, measured, 1, false);
    if (!SamePoint(arcEnd, o2))
        element.AddVertex(o2.x, o2.y);
}

void CAngularDimData::BuildExtensionLines(CElement& element, CDrawCanvas* canvas)
{
    const CDimLineAttributes ext = ResolveExtLines(element, canvas, style);
    const double dashScale = DimDashScale(element, canvas);
    const double scale = Scale();
    auto line = [&](int which) {
        const double angle = which == 1 ? startAngle : endAngle;
        const DimPoint origin = ExtensionOrigin(which);
        const double d = Distance(centre, origin);
        // Wrapped from minus a half turn, the difference is a half turn in size when the origin
        // lies across the centre from the arc end. At the centre itself there is no direction,
        // hence the test on d.
        const double turn = std::fabs(WrapAngleFrom(Direction(centre, origin) - angle, -kHalfTurn));
        const bool opposite = d > 1e-12 && std::fabs(turn - kHalfTurn) <= 1e-7;
        double outer = radius;
        // The line runs past the arc on the side away from its origin: with radius 10 and an
        // extension of 1 it ends at 11 for an origin at 4, and at 9 for one at 15.
        if (style.extBeyondDimLine > 0)
            outer = (radius > d || opposite) ? radius + double(style.extBeyondDimLine) * scale
                                             : radius - double(style.extBeyondDimLine) * scale;
        double inner = d;
        if (style.fixedLengthExtLines == 1) {
            const double k = double(style.fixedExtLineLength) * scale;
            inner = radius <= d ? radius + k : radius - k;
        } else if (style.extOffsetFromOrigin > 0) {
            // Leaves a gap between the origin and the line, on the way to the arc: an origin at 4
            // with offset 1 starts the line at 5. For an opposite origin the line starts that far
            // from the centre on the arc's side.
            const double o = double(style.extOffsetFromOrigin) * scale;
            inner = opposite ? o : (d < radius ? d + o : d - o);
        }
        if (SamePoint(ArcPoint(angle), origin))
            return;
        const DimPoint a = Polar(centre, inner, angle), b = Polar(centre, outer, angle);
        CLineType* type = which == 1 ? ext.lineType : ext.secondLineType;
        if (!(which == 1 ? ext.none : ext.secondNone))
            extLinePieces.DashLine(a.x, a.y, b.x, b.y, type, dashScale, ext.color);
    };
    if (!style.suppressExtLine1)
        line(1);
    if (!style.suppressExtLine2)
        line(2);
}

// --- the element's operations ---

CAngularDimData* CElement::GetKind20Payload() const
{
    return m_kind == 20 ? dynamic_cast<CAngularDimData*>(m_payload.get()) : nullptr;
}

void CElement::MakeAngularDimension(CPointListPoint vertex, CPointListPoint first, CPointListPoint second,
                                    CPointListPoint location, double textRotation, uint8_t rotationFixed,
                                    const std::string& text, const CDimStyle* style)
{
    Clear(false, false);
    auto data = std::make_unique<CAngularDimData>();
    // Both lines start at the vertex and mode keeps its default 0, so Place takes the vertex as
    // the centre.
    data->line1Start = data->line2Start = DimPoint(vertex.x, vertex.y);
    data->line1End = DimPoint(first.x, first.y);
    data->line2End = DimPoint(second.x, second.y);
    data->textRotation = textRotation;
    data->rotationFixed = rotationFixed;
    data->textOverride = NormalizeTextCodes(text);
    if (style)
        data->style = *style;
    // The plain pointer is taken before the move, which leaves data null. The element owns the
    // payload and has its kind before Place starts to work on it.
    CAngularDimData* d = data.get();
    m_payload = std::move(data);
    m_kind = 20;
    d->Place(*this, DimPoint(location.x, location.y), false);
    m_flags |= ELEMF_CHANGED;
    Invalidate();
}

void CElement::PlaceKind20(CPointListPoint location, bool exchangeSides)
{
    if (CAngularDimData* d = GetKind20Payload()) {
        d->Place(*this, DimPoint(location.x, location.y), exchangeSides);
        Invalidate();
    }
}

void CElement::RegenerateKind20()
{
    if (CAngularDimData* d = GetKind20Payload())
        d->Regenerate(*this);
}

bool CElement::BuildKind20Pieces(CDrawCanvas* canvas)
{
    CAngularDimData* d = GetKind20Payload();
    return d && d->BuildPieces(*this, canvas);
}

bool CElement::DrawKind20(CDrawCanvas* canvas)
{
    CAngularDimData* d = GetKind20Payload();
    return d && canvas && d->DrawDimension(*canvas, *this);
}
