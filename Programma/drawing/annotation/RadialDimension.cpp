/*
 * Shows the radius or diameter of a circle with a line along the leader angle, a second leader to
 * the text, one arrowhead and a centre mark. Place turns a point into outerDistance and
 * leaderAngle and sets the element's outline, then Regenerate positions the text and its leader.
 * BuildPieces caches the dashed lines and the text layout, and DrawDimension paints them. A
 * non-empty textBox means the cache is taken as current, so changed geometry has to pass through
 * code that clears it.
 */
#include "drawing/annotation/RadialDimension.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"
#include "drawing/render/Arrowheads.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/DimFormat.h"

#include <cmath>

std::unique_ptr<CElementPayload> CRadialDimData::Clone() const
{
    return std::make_unique<CRadialDimData>(*this);
}

void CRadialDimData::Write(CFile* file) const
{
    WriteDoubleLE(file, radius);
    WriteDoubleLE(file, outerDistance);
    WriteDoubleLE(file, leaderAngle);
    WriteDimPoint(file, centre);
    WriteByte(file, diameter);
    WriteInt32LE(file, reserved[0]);
    WriteInt32LE(file, reserved[1]);
    WriteDimPoint(file, leaderStart);
    WriteDimPoint(file, leaderEnd);
    WriteByte(file, rotationFixed);
    WriteDoubleLE(file, textRotation);
    WriteByte(file, textPlacedByUser);
    WriteDimPoint(file, textPosition);
    WriteLengthPrefixedString(file, textOverride);
    WriteStyle(file);
}

bool CRadialDimData::Read(CFile* file)
{
    radius = ReadDoubleLE(file);
    outerDistance = ReadDoubleLE(file);
    leaderAngle = ReadDoubleLE(file);
    centre = ReadDimPoint(file);
    diameter = ReadByte(file);
    reserved[0] = ReadInt32LE(file);
    reserved[1] = ReadInt32LE(file);
    leaderStart = ReadDimPoint(file);
    leaderEnd = ReadDimPoint(file);
    rotationFixed = ReadByte(file);
    textRotation = ReadDoubleLE(file);
    textPlacedByUser = ReadByte(file);
    textPosition = ReadDimPoint(file);
    textOverride = ReadLengthPrefixedString(file);
    textBox.clear();
    RecomputeValue();
    return ReadStyle(file);
}

// Replaces kind texts that came with a copied style and clears the suffix so that none is carried
// over. It runs before MeasureText so that the prefix is in place when the text is measured.
void CRadialDimData::SetKindTexts()
{
    style.kindPrefix = diameter ? kDiameterSign : "R";
    style.kindSuffix.clear();
}

void CRadialDimData::Place(CElement& element, const DimPoint& p)
{
    reserved[0] = reserved[1] = 0;
    // With this style setting the first placement also fixes the text position. Later calls find
    // textPlacedByUser set and leave the text there while the leader moves.
    if (style.userPositionedText == 1 && !textPlacedByUser) {
        textPlacedByUser = 1;
        textPosition = p;
    }
    outerDistance = Distance(p, centre);
    leaderAngle = Direction(centre, p);
    // Regenerate itself neither refreshes measured nor sets the outline, so both are done here.
    RecomputeValue();
    SetDimensionOutline(element, {CirclePoint(), OuterPoint()});
    Regenerate(element);
}

void CRadialDimData::Regenerate(CElement& element)
{
    SetKindTexts();
    textBox.clear();
    MeasureText();
    const double g = Gap();
    const double w = TextWidth(), h = TextHeight();
    const bool inside = outerDistance < radius;
    if (!rotationFixed) {
        // Orientation 0 gives horizontal text and 1 turns it along the leader. Other values follow
        // the leader inside the circle and lie horizontal outside it.
        const bool horizontal = style.textOrientation == 0 || (!inside && style.textOrientation != 1);
        textRotation = horizontal ? 0.0 : leaderAngle;
    }
    textRotation = NormalizeAngleBetween(textRotation, -kQuarterTurn, kQuarterTurn);
    const DimPoint o = OuterPoint();
    if (!textPlacedByUser) {
        if (inside) {
            textPosition = Polar(o, g + w / 2, leaderAngle + kHalfTurn);
        } else if (style.textOrientation == 1) {
            textPosition = Polar(o, g + w / 2, leaderAngle);
        } else {
            // With arrow size 3, gap 1, scale 1 and a text width of 10, m is 7 + 5 = 12, so an
            // outer point at (50, 20) to the right of the centre puts the text at (62, 20). An
            // outer point straight above the centre sends the text left.
            const double m = (2 * double(style.arrowSize) + double(style.textGap)) * Scale() + w / 2;
            textPosition = DimPoint(o.x > centre.x ? o.x + m : o.x - m, o.y);
        }
        // Lifts the text off the line, at right angles to its own rotation, by half its height
        // plus the gap.
        if (style.verticalTextPlacement > 0)
            textPosition = Polar(textPosition, g + h / 2, textRotation + kQuarterTurn);
    }
    leaderStart = o;
    // The leader stops where it meets the text box. Without a crossing it gets zero length, and
    // BuildPieces then leaves it out through SamePoint.
    const std::vector<DimPoint> hits =
        CrossSegmentPolygon(o, textPosition, MakeTextBox(textPosition, textRotation));
    leaderEnd = hits.empty() ? o : hits.front();
    (void)element;
}

bool CRadialDimData::BuildPieces(CElement& element, CDrawCanvas* canvas)
{
    if (!textBox.empty())
        return true;
    RecomputeValue();
    SetKindTexts();
    MeasureText();
    textBox = MakeTextBox(textPosition, textRotation);
    LayOutTextBlock(element, textPosition, textRotation);

    const double dashScale = DimDashScale(element, canvas);
    dimLinePieces.RemoveAll();
    const CDimLineAttributes dim = ResolveDimLine(element, canvas, style);
    if (!dim.none) {
        const DimPoint c = CirclePoint(), o = OuterPoint();
        dimLinePieces.DashLine(c.x, c.y, o.x, o.y, dim.lineType, dashScale, dim.color);
        if (!SamePoint(leaderStart, leaderEnd))
            dimLinePieces.DashLine(leaderStart.x, leaderStart.y, leaderEnd.x, leaderEnd.y, dim.lineType,
                                   dashScale, dim.color);
    }
    extLinePieces.RemoveAll();
    const CDimLineAttributes ext = ResolveExtLines(element, canvas, style);
    if (!ext.none) {
        const double m = double(style.centreMarkSize) * Scale();
        const DimPoint& c = centre;
        auto line = [&](double x1, double y1, double x2, double y2) {
            extLinePieces.DashLine(x1, y1, x2, y2, ext.lineType, dashScale, ext.color);
        };
        // With radius 20, m of 2 and the centre at 0, mode 2 draws the left line from -22 to -4
        // and the cross from -2 to 2, which leaves a gap of 2 between them. Mode 1 draws just the
        // cross.
        if (style.centreMarkMode == 2) {
            line(c.x - (radius + m), c.y, c.x - 2 * m, c.y);
            line(c.x + radius + m, c.y, c.x + 2 * m, c.y);
            line(c.x, c.y - (radius + m), c.x, c.y - 2 * m);
            line(c.x, c.y + radius + m, c.x, c.y + 2 * m);
        }
        if (style.centreMarkMode == 1 || style.centreMarkMode == 2) {
            line(c.x - m, c.y, c.x + m, c.y);
            line(c.x, c.y - m, c.x, c.y + m);
        }
    }
    return true;
}

// The angle points from the outer point towards the circle point: inwards when the leader lies
// outside, outwards when it lies inside. An outer point exactly on the circle counts as outside.
// The size is left to the caller.
void CRadialDimData::GetArrows(CDimArrows& a) const
{
    a.type1 = style.firstArrow;
    a.position1 = CirclePoint();
    a.angle1 = outerDistance >= radius ? leaderAngle + kHalfTurn : leaderAngle;
}

bool CRadialDimData::DrawDimension(CDrawCanvas& canvas, CElement& element)
{
    if (!BuildPieces(element, &canvas))
        return false;
    CDimSelectedScope selected(canvas, element);
    canvas.SetElementPen(element);
    UseStyleWeight(canvas, style.extLineWeight);
    extLinePieces.Draw(canvas, element);
    // The element pen is set again so that the extension line weight does not carry over to the
    // dimension line.
    canvas.SetElementPen(element);
    UseStyleWeight(canvas, style.dimLineWeight);
    dimLinePieces.Draw(canvas, element);
    DrawTextBoxFrame(canvas);
    CDimArrows arrows;
    arrows.size1 = double(style.arrowSize) * Scale();
    GetArrows(arrows);
    const COLORREF color = DimColor(canvas, element, ResolveDimLine(element, &canvas, style).color);
    canvas.SetPen(PS_SOLID, canvas.penWidth, color);
    DrawArrowhead(canvas, arrows.type1, arrows.size1, arrows.position1.x, arrows.position1.y, arrows.angle1,
                  color);
    selected.End();
    DrawTexts(canvas, element);
    return true;
}

// --- the element's operations ---

CRadialDimData* CElement::GetRadialDimData() const
{
    return m_kind == 21 ? dynamic_cast<CRadialDimData*>(m_payload.get()) : nullptr;
}

CPointListPoint CElement::GetKind21LeaderPoint() const
{
    const CRadialDimData* d = GetRadialDimData();
    return d ? CPointListPoint(d->CirclePoint().x, d->CirclePoint().y) : CPointListPoint(0, 0);
}

CPointListPoint CElement::GetKind21OuterPoint() const
{
    const CRadialDimData* d = GetRadialDimData();
    return d ? CPointListPoint(d->OuterPoint().x, d->OuterPoint().y) : CPointListPoint(0, 0);
}

void CElement::MakeRadialDimension(CPointListPoint centre, CPointListPoint circlePoint,
                                   CPointListPoint location, double textRotation, uint8_t rotationFixed,
                                   const std::string& text, const CDimStyle* style, uint8_t diameter)
{
    Clear(false, false);
    auto data = std::make_unique<CRadialDimData>();
    const DimPoint c(centre.x, centre.y), onCircle(circlePoint.x, circlePoint.y), at(location.x, location.y);
    data->centre = c;
    data->radius = Distance(c, onCircle);
    data->diameter = diameter;
    data->textPosition = at;
    // Marking the text as placed keeps Place and Regenerate from moving it off the given location.
    data->textPlacedByUser = 1;
    data->textRotation = textRotation;
    data->rotationFixed = rotationFixed;
    data->textOverride = NormalizeTextCodes(text);
    if (style)
        data->style = *style;
    // Where a horizontal line through the location meets the radius, else
    // halfway between the location and the circle.
    const double half = 100 * data->radius;
    // With centre (0, 0) and circle point (6, 8), a location at (30, 4) meets the radius at (3,
    // 4), so outerDistance is 5 and the leader lies inside. A location at (30, 20) misses it, and
    // the midpoint (18, 14) puts the leader outside.
    DimPoint placement;
    if (!CrossSegments(c, onCircle, DimPoint(at.x - half, at.y), DimPoint(at.x + half, at.y), false,
                       &placement))
        placement = Midpoint(at, onCircle);
    CRadialDimData* d = data.get();
    m_payload = std::move(data);
    m_kind = 21;
    d->Place(*this, placement);
    m_flags |= ELEMF_CHANGED;
    Invalidate();
}

void CElement::PlaceRadialDimension(CPointListPoint placement)
{
    if (CRadialDimData* d = GetRadialDimData()) {
        d->Place(*this, DimPoint(placement.x, placement.y));
        Invalidate();
    }
}

// Refits the text and its leader to the stored placement. The outline stays as the last Place left
// it, and no Invalidate is called here.
void CElement::RegenerateKind21()
{
    if (CRadialDimData* d = GetRadialDimData())
        d->Regenerate(*this);
}

bool CElement::BuildKind21Pieces(CDrawCanvas* canvas)
{
    CRadialDimData* d = GetRadialDimData();
    return d && d->BuildPieces(*this, canvas);
}

bool CElement::DrawKind21(CDrawCanvas* canvas)
{
    CRadialDimData* d = GetRadialDimData();
    return d && canvas && d->DrawDimension(*canvas, *this);
}
