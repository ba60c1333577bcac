/*
 * Computes, stores and draws a dimension that measures two origins along a line of given
 * direction. MakeLinearDimension and PlaceLinearDimension go through Place, which settles the
 * direction and projects the origins onto the dimension line; Regenerate then decides where text,
 * arrows, gap and leader go. Drawing starts with BuildPieces, which turns those points into dashed
 * pieces and keeps them until textBox is emptied. The points inner1 and inner2 are shared by all
 * these steps: equal, they mean an unbroken line; different, they are the inner ends of its two
 * parts.
 */
#include "drawing/annotation/LinearDimension.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/ProgramContext.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"
#include "drawing/render/Arrowheads.h"
#include "drawing/render/DrawCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Kind 17 keeps its texts' rotations in a range a hair short of -pi/2.
constexpr double kLinearRotationLow = -1.570796226794897;

// A negative distance steps backwards, which the centred lines and the outside arrow stubs use.
DimPoint Along(const DimPoint& p, double distance, double angle)
{
    return Polar(p, distance, angle);
}

} // namespace

std::unique_ptr<CElementPayload> CLinearDimData::Clone() const
{
    return std::make_unique<CLinearDimData>(*this);
}

// The order and widths of the fields are the stored format and must match Read exactly. The text
// box and the line pieces are not stored, as BuildPieces makes them again.
void CLinearDimData::Write(CFile* file) const
{
    WriteDimPoint(file, origin1);
    WriteDimPoint(file, origin2);
    for (int32_t r : reserved)
        WriteInt32LE(file, r);
    for (const DimPoint* p : {&lineStart, &lineEnd, &inner1, &inner2, &leaderStart, &leaderEnd})
        WriteDimPoint(file, *p);
    WriteDoubleLE(file, angle);
    WriteInt16LE(file, type);
    WriteDoubleLE(file, obliqueAngle);
    WriteByte(file, obliqueFlag);
    WriteByte(file, rotationFixed);
    WriteDoubleLE(file, textRotation);
    WriteByte(file, textPlacedByUser);
    WriteDimPoint(file, textPosition);
    WriteLengthPrefixedString(file, textOverride);
    WriteStyle(file);
}

bool CLinearDimData::Read(CFile* file)
{
    origin1 = ReadDimPoint(file);
    origin2 = ReadDimPoint(file);
    for (int32_t& r : reserved)
        r = ReadInt32LE(file);
    for (DimPoint* p : {&lineStart, &lineEnd, &inner1, &inner2, &leaderStart, &leaderEnd})
        *p = ReadDimPoint(file);
    angle = ReadDoubleLE(file);
    type = ReadInt16LE(file);
    obliqueAngle = ReadDoubleLE(file);
    obliqueFlag = ReadByte(file);
    rotationFixed = ReadByte(file);
    textRotation = ReadDoubleLE(file);
    textPlacedByUser = ReadByte(file);
    textPosition = ReadDimPoint(file);
    textOverride = ReadLengthPrefixedString(file);
    // An empty box makes the next BuildPieces rebuild the pieces from the fields just read.
    textBox.clear();
    RecomputeValue();
    return ReadStyle(file);
}

// Takes the point the dimension line passes through and derives everything else from it and the
// origins. A type outside 0 to 3 keeps the angle as it stands.
void CLinearDimData::Place(CElement& element, const DimPoint& p)
{
    std::fill(std::begin(reserved), std::end(reserved), 0);
    if (style.userPositionedText == 1) {
        textPlacedByUser = 1;
        textPosition = p;
    }
    const double s = Distance(origin1, origin2);
    const double t = Distance(origin1, p);
    // The crossings below are between finite segments, so each helper line reaches well past both
    // origins and the point: with distances of 30 and 40 it runs 700 each way.
    const double r = 10 * (s + t);
    auto centredLine = [r](const DimPoint& c, double a, DimPoint* a1, DimPoint* a2) {
        *a1 = Along(c, -r, a);
        *a2 = Along(c, r, a);
    };
    if (type == 1) {
        angle = 0.0;
    } else if (type == 2) {
        angle = kQuarterTurn;
    } else if (type == 3) {
        angle = Direction(origin1, origin2);
    } else if (type == 0) {
        double a = angle;
        DimPoint l1, l2, m1, m2, hit;
        centredLine(p, a, &l1, &l2);
        centredLine(p, a + kQuarterTurn, &m1, &m2);
        const bool along = CrossSegments(l1, l2, origin1, origin2, false, &hit);
        const bool across = CrossSegments(m1, m2, origin1, origin2, false, &hit);
        // Type 0 chooses between the given direction and its perpendicular by where the point
        // lies. With origins (0,0) and (10,4), angle 0 and the point (20,2), the level line
        // crosses the segment between the origins and the upright one does not, so the dimension
        // turns upright and measures 4. The point (5,10) keeps it level and measures 10.
        if (along && !across)
            a = WrapAngleFrom(a + kQuarterTurn, 0.0);
        angle = a;
        // The choice is stored as a type, so a later Place takes that type's fixed angle instead
        // of choosing again.
        type = std::fabs(std::sin(a)) >= 1e-7 ? 2 : 1;
    }
    double e = angle + kQuarterTurn;
    if (obliqueFlag == 1) {
        e = WrapAngleFrom(e, 0.0);
        double x = obliqueAngle;
        // Raises the oblique angle by half turns until it is at most half a turn below the
        // perpendicular. With e at 3 pi/2 and x at 0, x becomes pi. The line through the origin
        // stays the same, as it is drawn both ways. Infinite or NaN angles skip the step.
        if (std::isfinite(x) && e - x > kHalfTurn)
            x += std::ceil((e - x - kHalfTurn) / kHalfTurn) * kHalfTurn;
        e = x;
    }
    DimPoint d1, d2, e1, e2;
    centredLine(p, angle, &d1, &d2);
    centredLine(origin1, e, &e1, &e2);
    // If the extension direction does not meet the dimension line, the origin itself becomes the
    // end point.
    if (!CrossSegments(e1, e2, d1, d2, false, &lineStart))
        lineStart = origin1;
    centredLine(origin2, e, &e1, &e2);
    if (!CrossSegments(e1, e2, d1, d2, false, &lineEnd))
        lineEnd = origin2;
    // Measured along the dimension line, not between the origins: (0,0) and (10,4) on a level line
    // give 10.
    measured = Distance(lineStart, lineEnd);
    // Taken again from the projected ends so that it points from the first to the second; with the
    // origins in reverse order a level line gets pi instead of 0.
    angle = Direction(lineStart, lineEnd);
    SetDimensionOutline(element, {origin1, lineStart, lineEnd, origin2});
    Regenerate(element);
}

// Returns how much of the dimension line a text centred here would cover, and sets inner1 and
// inner2 to the gap it needs. Both are reset first, so each call discards an earlier gap.
double CLinearDimData::TextCover(const DimPoint& centre)
{
    inner1 = inner2 = DimPoint(0, 0);
    if (style.horizontalTextPlacement == 3 || style.horizontalTextPlacement == 4)
        return 0.0;
    const std::vector<DimPoint> box = MakeTextBox(centre, textRotation);
    const std::vector<DimPoint> hits = CrossSegmentPolygon(lineStart, lineEnd, box);
    if (hits.size() == 2) {
        // The line is broken only for text centred on it; other placements still report the
        // covered length but leave the line whole.
        if (style.verticalTextPlacement == 0) {
            // The hits come in no assumed order, and inner1 has to be the one towards lineStart.
            const bool firstNearer = Distance(hits[0], lineStart) < Distance(hits[1], lineStart);
            inner1 = firstNearer ? hits[0] : hits[1];
            inner2 = firstNearer ? hits[1] : hits[0];
        }
        return Distance(hits[0], hits[1]);
    }
    // The box reaches over an end of the line, so there are no two crossings to measure. The full
    // text width and a gap on both sides count instead: width 10 and gap 1 give 12.
    if (PolygonContains(box, lineStart) || PolygonContains(box, lineEnd))
        return 2 * (TextWidth() / 2 + Gap());
    return 0.0;
}

// Works from the line ends Place has set and does not move them. Texts are set before they are
// measured, and the text box is emptied so that BuildPieces runs again.
void CLinearDimData::Regenerate(CElement& element)
{
    SetKindTexts();
    textBox.clear();
    MeasureText();
    const double scale = Scale();
    const double w = TextWidth(), h = TextHeight();
    const int hp = style.horizontalTextPlacement;
    const bool aboveAligned = style.verticalTextPlacement == 1 && style.textOrientation == 1;

    // A fixed rotation or text placed by the user keeps its stored rotation; otherwise it follows
    // the style. Placements 3 and 4 run the text along the extension line.
    if (!rotationFixed && !textPlacedByUser) {
        if (hp == 3 || hp == 4)
            textRotation = angle + kQuarterTurn;
        else
            textRotation = style.textOrientation != 0 ? angle : 0.0;
    }
    textRotation = NormalizeAngleBetween(textRotation, kLinearRotationLow, kQuarterTurn);

    const DimPoint middle = Midpoint(lineStart, lineEnd);
    double cover = TextCover(textPlacedByUser ? textPosition : middle);
    const double textLength = aboveAligned ? 0.0 : cover;
    // Room for both arrowheads, two arrow sizes at each end: size 2.5 at scale 1 gives 10.
    const double arrowRoom = 4 * double(style.arrowSize) * scale;
    const double length = measured;
    fit = DecideDimFit(textPlacedByUser != 0, style.fitMode, textLength, arrowRoom, length, false);
    const double u = angle; // direction of the dimension line

    if (!textPlacedByUser) {
        if (fit.textInside) {
            if (hp == 0 || hp == 1 || hp == 2 || hp > 4 || hp < 0) {
                textPosition = middle;
                // Half of what arrows and text leave free. For a length of 100, arrow room 10 and
                // text 20 this is 35, so placement 1 centres the text at 15, and it covers 5 to
                // 25, clear of the first arrow. The gap has to move by the same shift.
                const double d = (length - arrowRoom - textLength) / 2;
                if ((hp == 1 || hp == 2) && d > 0) {
                    const double shift = hp == 1 ? -d : d;
                    textPosition = Along(middle, shift, u);
                    if (!SamePoint(inner1, inner2)) {
                        inner1 = Along(inner1, shift, u);
                        inner2 = Along(inner2, shift, u);
                    }
                }
            } else {
                const DimPoint& origin = hp == 3 ? origin1 : origin2;
                const DimPoint& onLine = hp == 3 ? lineStart : lineEnd;
                // The text starts past the overhang of the extension line, and half its width
                // leads to its centre. An origin on the dimension line gives no direction, so the
                // perpendicular stands in.
                const double along = (double(style.textGap) + double(style.extBeyondDimLine)) * scale + w / 2;
                const double direction =
                    SamePoint(origin, onLine) ? angle + kQuarterTurn : Direction(origin, onLine);
                textPosition = Along(onLine, along, direction);
            }
            if (style.verticalTextPlacement != 0) {
                const double a = textRotation + kQuarterTurn;
                textPosition.x += h / 2 * std::cos(a);
                // The absolute value means this step never lowers the text, whichever way it is
                // turned.
                textPosition.y += std::fabs(h / 2 * std::sin(a));
            }
        } else {
            if (style.textOrientation == 2) {
                textRotation = 0.0;
                // Turning the text level changes its box, so the covered length is measured again
                // before it is used below.
                cover = TextCover(middle);
            }
            const double t = aboveAligned ? 0.0 : cover;
            if (style.textMovement == 0) {
                // Puts the near edge of the text one gap past lineEnd, or past the arrow stub if
                // arrows are drawn outside. With gap 1, cover 20 and arrow size 2.5 the centre is
                // 1 + 10 + 5 = 16 beyond the end.
                double n = Gap() + t / 2;
                if (!fit.arrowsInside && !style.suppressArrowsOutside)
                    n += arrowRoom / 2;
                textPosition = Along(lineEnd, n, u);
            } else if (style.textMovement == 1) {
                textPosition = middle;
                const double bw = w / 2 + Gap(), bh = h / 2 + Gap();
                const std::vector<DimPoint> box = MakeTextBox(middle, textRotation);
                const double half = 10 * (bw + bh);
                const std::vector<DimPoint> hits = CrossSegmentPolygon(
                    Along(middle, -half, u + kQuarterTurn), Along(middle, half, u + kQuarterTurn), box);
                // Half the box's extent across the line is enough to clear it. The text moves away
                // from the origins, and stays in the middle if origin1 lies on the line.
                const double shift =
                    hits.size() == 2 ? Distance(hits[0], hits[1]) / 2 : 1.5 * std::max(bw, bh);
                if (shift > 0 && !SamePoint(origin1, lineStart))
                    textPosition = Along(middle, shift, Direction(origin1, lineStart));
            }
            inner1 = inner2 = DimPoint(0, 0);
        }
    }
    if (!fit.arrowsInside) {
        if (style.suppressArrowsOutside) {
            inner1 = lineStart;
            inner2 = lineEnd;
        } else {
            // With arrows outside, inner1 and inner2 lie beyond the ends, so BuildPieces draws two
            // stubs and nothing between the extension lines.
            const double stub = 2 * double(style.arrowSize) * scale;
            inner1 = Along(lineStart, -stub, u);
            inner2 = Along(lineEnd, stub, u);
        }
    }
    // Runs after the arrow step on purpose of order: it overrides the stubs as well, and the line
    // is drawn whole.
    if (aboveAligned)
        inner1 = inner2 = DimPoint(0, 0);

    leaderStart = leaderEnd = DimPoint(0, 0);
    const std::vector<DimPoint> box = MakeTextBox(textPosition, textRotation);
    // A leader is needed only when the text box misses the line and its centre is farther away
    // than the pick tolerance. Equal leader points mean there is none.
    if (CrossSegmentPolygon(lineStart, lineEnd, box).empty() &&
        DistanceToSegment(textPosition, lineStart, lineEnd) > ProgramContext().PickTolerance) {
        const double toStart = Distance(textPosition, lineStart);
        const double toEnd = Distance(textPosition, lineEnd);
        if (toStart < length && toEnd < length)
            leaderStart = middle;
        else
            leaderStart = toStart < toEnd ? lineStart : lineEnd;
        // The text's centre is inside its box, so the leader stops at the box's edge instead of
        // running into the text.
        const std::vector<DimPoint> hits = CrossSegmentPolygon(leaderStart, textPosition, box);
        leaderEnd = hits.empty() ? leaderStart : hits.front();
    }
    (void)element;
}

bool CLinearDimData::BuildPieces(CElement& element, CDrawCanvas* canvas)
{
    // A filled text box marks the pieces as current; Place, Regenerate and Read empty it.
    if (!textBox.empty())
        return true;
    RecomputeValue();
    SetKindTexts();
    MeasureText();
    textBox = MakeTextBox(textPosition, textRotation);
    LayOutTextBlock(element, textPosition, textRotation);

    const double scale = Scale();
    const double dashScale = DimDashScale(element, canvas);
    dimLinePieces.RemoveAll();
    extLinePieces.RemoveAll();
    const CDimLineAttributes dim = ResolveDimLine(element, canvas, style);
    if (!dim.none) {
        const double g = style.dimLineExtension > 0 ? double(style.dimLineExtension) * scale : 0.0;
        DimPoint s = lineStart, e = lineEnd;
        // Only tick arrowheads let the line run on past its ends.
        if (IsTickArrowhead(style.firstArrow))
            s = Along(s, -g, angle);
        if (IsTickArrowhead(style.secondArrow))
            e = Along(e, g, angle);
        if (!SamePoint(inner1, inner2)) {
            // Suppressed outside arrows leave stubs of no length: nothing to draw.
            if (!style.suppressDimLine1 && !SamePoint(inner1, s))
                dimLinePieces.DashLine(inner1.x, inner1.y, s.x, s.y, dim.lineType, dashScale, dim.color);
            if (!style.suppressDimLine2 && !SamePoint(inner2, e))
                dimLinePieces.DashLine(inner2.x, inner2.y, e.x, e.y, dim.lineType, dashScale, dim.color);
        } else {
            dimLinePieces.DashLine(s.x, s.y, e.x, e.y, dim.lineType, dashScale, dim.color);
        }
        if (!SamePoint(leaderStart, leaderEnd))
            dimLinePieces.DashLine(leaderStart.x, leaderStart.y, leaderEnd.x, leaderEnd.y, dim.lineType,
                                   dashScale, dim.color);
    }
    const CDimLineAttributes ext = ResolveExtLines(element, canvas, style);
    auto extension = [&](const DimPoint& origin, const DimPoint& onLine, CLineType* lineType) {
        // An origin lying exactly on the dimension line has no extension line and no direction to
        // compute.
        if (SamePoint(origin, onLine, 0.0))
            return;
        const double u = Direction(origin, onLine);
        const DimPoint outer =
            style.extBeyondDimLine > 0 ? Along(onLine, double(style.extBeyondDimLine) * scale, u) : onLine;
        DimPoint inner = origin;
        // A fixed length is measured back from the dimension line and takes precedence over the
        // offset from the origin. For an origin at 0, a line at 20 and an overhang of 1, an offset
        // of 0.5 draws from 0.5 to 21, a fixed length of 5 from 15 to 21.
        if (style.fixedLengthExtLines == 1)
            inner = Along(onLine, -double(style.fixedExtLineLength) * scale, u);
        else if (style.extOffsetFromOrigin > 0)
            inner = Along(origin, double(style.extOffsetFromOrigin) * scale, u);
        extLinePieces.DashLine(inner.x, inner.y, outer.x, outer.y, lineType, dashScale, ext.color);
    };
    if (!style.suppressExtLine1 && !ext.none)
        extension(origin1, lineStart, ext.lineType);
    if (!style.suppressExtLine2 && !ext.secondNone)
        extension(origin2, lineEnd, ext.secondLineType);
    return true;
}

void CLinearDimData::GetArrows(CDimArrows& a) const
{
    // Regenerate sets both inner points to the line ends together, so testing the first is enough.
    // The caller's arrow values then stay untouched.
    if (style.suppressArrowsOutside && SamePoint(inner1, lineStart))
        return;
    const bool whole = SamePoint(inner1, inner2);
    if (!style.suppressDimLine1) {
        a.type1 = style.firstArrow;
        a.position1 = lineStart;
        // The arrow points from the inner end to the line end. For a line from 0 to 100, an inner
        // point at 40 gives pi, and a stub starting at -5 gives 0, which turns the arrow inwards.
        a.angle1 = whole ? Direction(lineEnd, lineStart) : Direction(inner1, lineStart);
    }
    if (!style.suppressDimLine2) {
        a.type2 = style.secondArrow;
        a.position2 = lineEnd;
        a.angle2 = whole ? Direction(lineStart, lineEnd) : Direction(inner2, lineEnd);
    }
}

bool CLinearDimData::DrawDimension(CDrawCanvas& canvas, CElement& element)
{
    if (!BuildPieces(element, &canvas))
        return false;
    CDimSelectedScope selected(canvas, element);
    canvas.SetElementPen(element);
    UseStyleWeight(canvas, style.extLineWeight);
    extLinePieces.Draw(canvas, element);
    DrawDefinitionPoint(canvas, origin1);
    DrawDefinitionPoint(canvas, origin2);
    // Extension and dimension lines have separate weights, so the pen is set up afresh before the
    // second is applied.
    canvas.SetElementPen(element);
    UseStyleWeight(canvas, style.dimLineWeight);
    dimLinePieces.Draw(canvas, element);
    DrawTextBoxFrame(canvas);

    CDimArrows arrows;
    arrows.size1 = arrows.size2 = double(style.arrowSize) * Scale();
    GetArrows(arrows);
    const COLORREF color = DimColor(canvas, element, ResolveDimLine(element, &canvas, style).color);
    canvas.SetPen(PS_SOLID, canvas.penWidth, color);
    if (arrows.type1 >= 0)
        DrawArrowhead(canvas, arrows.type1, arrows.size1, arrows.position1.x, arrows.position1.y,
                      arrows.angle1, color);
    if (arrows.type2 >= 0)
        DrawArrowhead(canvas, arrows.type2, arrows.size2, arrows.position2.x, arrows.position2.y,
                      arrows.angle2, color);
    // The selected state ends here, before the texts are drawn.
    selected.End();
    DrawTexts(canvas, element);
    return true;
}

// --- the element's operations ---

CLinearDimData* CElement::GetLinearDimData() const
{
    return m_kind == 17 ? dynamic_cast<CLinearDimData*>(m_payload.get()) : nullptr;
}

// The angle matters only for types that Place does not give a direction of their own, as types 1
// to 3 overwrite it. A null style keeps the payload's default one.
void CElement::MakeLinearDimension(CPointListPoint origin1, CPointListPoint origin2, CPointListPoint location,
                                   double angle, int16_t type, double textRotation, uint8_t rotationFixed,
                                   const std::string& text, const CDimStyle* style, const int32_t reserved[4])
{
    Clear(false, false);
    auto data = std::make_unique<CLinearDimData>();
    data->origin1 = DimPoint(origin1.x, origin1.y);
    data->origin2 = DimPoint(origin2.x, origin2.y);
    if (reserved)
        std::copy(reserved, reserved + 4, data->reserved);
    data->angle = angle;
    data->type = type;
    data->textRotation = textRotation;
    data->rotationFixed = rotationFixed;
    data->textOverride = NormalizeTextCodes(text);
    if (style)
        data->style = *style;
    // The plain pointer stays usable after the payload has moved into the element, which needs its
    // payload and kind in place before Place works on it.
    CLinearDimData* d = data.get();
    m_payload = std::move(data);
    m_kind = 17;
    d->Place(*this, DimPoint(location.x, location.y));
    m_flags |= ELEMF_CHANGED;
    Invalidate();
}

void CElement::PlaceLinearDimension(CPointListPoint location)
{
    if (CLinearDimData* d = GetLinearDimData()) {
        d->Place(*this, DimPoint(location.x, location.y));
        Invalidate();
    }
}

// Lays text and arrows out again, for instance after a style change, without projecting the
// origins anew.
void CElement::RegenerateKind17()
{
    if (CLinearDimData* d = GetLinearDimData())
        d->Regenerate(*this);
}

bool CElement::BuildKind17Pieces(CDrawCanvas* canvas)
{
    CLinearDimData* d = GetLinearDimData();
    return d && d->BuildPieces(*this, canvas);
}

bool CElement::DrawKind17(CDrawCanvas* canvas)
{
    CLinearDimData* d = GetLinearDimData();
    return d && canvas && d->DrawDimension(*canvas, *this);
}
