/*
 * Lays out and draws a dimension whose line is a circular arc, using the radius, angles and
 * origins that the derived class supplies. Regenerate decides where the text sits, where the arc
 * is broken and whether a leader is needed; BuildPieces turns this into dashed pieces, and
 * DrawDimension draws them with arrows and texts. They share textBox as the sign that the pieces
 * are current: Regenerate empties it, and BuildPieces fills it and returns early while it is
 * filled. A change of geometry or style therefore needs Regenerate before the next drawing.
 */
#include "drawing/annotation/ArcLikeDimension.h"

#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "drawing/render/Arrowheads.h"
#include "drawing/render/DrawCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Distance from p to the arc about c of radius r between two angles.
double DistanceToArc(const DimPoint& p, const DimPoint& c, double r, double start, double end)
{
    // Wrapping from start lets arcs across zero work: for 6.0 to 7.0, a direction of 0.3 becomes
    // about 6.58, which is 0.58 along and inside the sweep.
    const double along = WrapAngleFrom(Direction(c, p), start) - start;
    if (along <= end - start)
        return std::fabs(Distance(c, p) - r);
    return std::min(Distance(p, Polar(c, r, start)), Distance(p, Polar(c, r, end)));
}

} // namespace

void CArcLikeDimData::Regenerate(CElement& element)
{
    SetKindTexts();
    textBox.clear();
    RecomputeValue();
    MeasureText();
    const double scale = Scale();
    const double r = ArcRadius();
    const double start = ArcStartAngle(), end = ArcEndAngle();
    const double middle = start + (end - start) / 2;
    const double w = TextWidth(), h = TextHeight();
    const bool aboveAligned = style.verticalTextPlacement == 1 && style.textOrientation == 1;
    const int hp = style.horizontalTextPlacement;

    // A fixed rotation skips these rules, though it is still normalized below.
    if (!rotationFixed) {
        if (hp == 3)
            textRotation = start;
        else if (hp == 4)
            textRotation = end;
        else if (style.textOrientation == 0)
            textRotation = 0.0;
        else if (textPlacedByUser)
            textRotation = Direction(centre, textPosition) + kQuarterTurn;
    }

    const double length = (end - start) * r;
    const double arrowRoom = scale * double(style.arrowSize) * 4;
    // The box's diagonal is used as room, so a 6 by 8 text needs 10 whatever its angle to the arc.
    // Aligned text above the line takes no room on it.
    const double textRoom = aboveAligned ? 0.0 : std::hypot(w, h);
    fit = DecideDimFit(textPlacedByUser != 0, style.fitMode, textRoom, arrowRoom, length, true);

    if (!textPlacedByUser) {
        if (fit.textInside) {
            if (hp >= 0 && hp <= 2) {
                textPosition = ArcPoint(middle);
            } else if (hp == 3 || hp == 4) {
                // The text's centre goes half its width past the arc, plus the gap and the
                // extension overshoot: width 10, gap 1, overshoot 2 and scale 1 give 8.
                const double d = w / 2 + (double(style.textGap) + double(style.extBeyondDimLine)) * scale;
                textPosition = Polar(centre, r + d, hp == 3 ? start : end);
            }
            if (style.verticalTextPlacement != 0) {
                const double a = textRotation + kQuarterTurn;
                textPosition.x += h / 2 * std::cos(a);
                // The absolute value makes the shift go towards larger y even where the rotated
                // normal points the other way.
                textPosition.y += std::fabs(h / 2 * std::sin(a));
            }
        } else if (style.textMovement == 0) {
            double n = Gap() + textRoom / 2;
            if (!fit.arrowsInside && !style.suppressArrowsOutside)
                n += arrowRoom / 2;
            // A distance along the arc becomes an angle when divided by r: 5 units at radius 50
            // put the text 0.1 past the end. The test avoids dividing by a zero radius.
            textPosition = Polar(centre, r, r > 1e-7 ? end + n / r : end);
            if (!rotationFixed)
                textRotation = 0.0;
        } else if (style.textMovement == 1) {
            textPosition = Polar(centre, r + Gap() + textRoom / 2, middle);
        }
        if (style.textOrientation != 0 && !rotationFixed)
            textRotation = Direction(centre, textPosition) + kQuarterTurn;
    }
    // Keeps the text within a quarter turn of horizontal, so it does not stand upside down.
    textRotation = NormalizeAngleBetween(textRotation, -kQuarterTurn, kQuarterTurn);

    // Equal breaks mean an unbroken arc, which is what BuildPieces and GetArrows test for.
    breakStart = breakEnd = 0.0;
    leaderStart = leaderEnd = DimPoint(0, 0);
    if (!HasArc())
        return;
    const std::vector<DimPoint> box = MakeTextBox(textPosition, textRotation);
    const std::vector<DimPoint> crossings = CrossArcPolygon(centre, r, start, end - start, box);
    if (!fit.arrowsInside) {
        if (!style.suppressArrowsOutside) {
            // Outside arrows get stubs two arrow sizes long: size 2.5 at scale 1 and radius 50
            // gives 0.1 on each side. The breaks then lie outside the sweep, so BuildPieces draws
            // only the stubs.
            const double d = 2 * scale * double(style.arrowSize) / r;
            breakStart = start - d;
            breakEnd = end + d;
        }
    } else if (crossings.size() == 2) {
        // Both crossings are measured from start and then sorted, since they may come in either
        // order. Any other number of crossings leaves the arc whole.
        const double a = WrapAngleFrom(Direction(centre, crossings[0]), start);
        const double b = WrapAngleFrom(Direction(centre, crossings[1]), start);
        breakStart = std::min(a, b);
        breakEnd = std::max(a, b);
    }
    if (aboveAligned)
        breakStart = breakEnd = 0.0;

    // A leader is made only when the box misses the arc and the text's centre is off it by more
    // than the pick tolerance.
    if (crossings.empty() &&
        DistanceToArc(textPosition, centre, r, start, end) > ProgramContext().PickTolerance) {
        const DimPoint a = fit.arrowsInside ? ArcPoint(start) : ArcPoint(breakStart);
        const DimPoint b = fit.arrowsInside ? ArcPoint(end) : ArcPoint(breakEnd);
        const DimPoint m = ArcPoint(middle);
        const DimPoint& t = textPosition;
        if (Distance(a, m) > Distance(t, m))
            leaderStart = m;
        else
            leaderStart = Distance(t, b) <= Distance(t, a) ? b : a;
        // The leader stops at the text box. With no crossing both its ends coincide, and
        // BuildPieces draws none.
        const std::vector<DimPoint> hits = CrossSegmentPolygon(leaderStart, t, box);
        leaderEnd = hits.empty() ? leaderStart : hits.front();
    }
    (void)element;
}

bool CArcLikeDimData::BuildPieces(CElement& element, CDrawCanvas* canvas)
{
    if (!textBox.empty())
        return true;
    RecomputeValue();
    SetKindTexts();
    MeasureText();
    textBox = MakeTextBox(textPosition, textRotation);
    LayOutTextBlock(element, textPosition, textRotation);

    dimLinePieces.RemoveAll();
    const CDimLineAttributes dim = ResolveDimLine(element, canvas, style);
    const double dashScale = DimDashScale(element, canvas);
    const double r = ArcRadius();
    const double start = ArcStartAngle(), end = ArcEndAngle();
    if (HasArc() && !dim.none) {
        auto arc = [&](double from, double sweep) {
            dimLinePieces.DashArc(centre.x, centre.y, r, from, sweep, dim.lineType, dashScale, dim.color);
        };
        if (std::fabs(breakStart - breakEnd) < 1e-7) {
            arc(start, end - start);
        } else {
            const double extension = double(style.dimLineExtension);
            const double d = Scale() * extension / r;
            double s = start, e = end;
            // Only tick arrowheads let the line run past the extension line, and the side depends
            // on the break. With start 1.0 and d 0.02, a stub break at 0.9 starts at 1.02, while a
            // text break at 1.4 starts at 0.98.
            if (IsTickArrowhead(style.firstArrow) && extension > 0)
                s = breakStart <= start ? start + d : start - d;
            if (IsTickArrowhead(style.secondArrow) && extension > 0)
                e = breakEnd <= end ? end + d : end - d;
            if (!style.suppressDimLine1)
                arc(s, breakStart - s);
            if (!style.suppressDimLine2)
                arc(breakEnd, e - breakEnd);
        }
        if (!SamePoint(leaderStart, leaderEnd)) {
            // When the text's centre lies on the arc's circle the leader follows that circle,
            // taking the shorter way round: a sweep of 6.0 becomes about -0.28.
            if (std::fabs(Distance(centre, textPosition) - r) < 1e-7) {
                const double a0 = Direction(centre, leaderStart);
                double sweep = WrapAngleFrom(Direction(centre, leaderEnd) - a0, 0.0);
                if (sweep > kHalfTurn)
                    sweep -= kFullTurn;
                arc(a0, sweep);
            } else {
                dimLinePieces.DashLine(leaderStart.x, leaderStart.y, leaderEnd.x, leaderEnd.y, dim.lineType,
                                       dashScale, dim.color);
            }
        }
    }
    extLinePieces.RemoveAll();
    BuildExtensionLines(element, canvas);
    return true;
}

// The caller must set size1 and size2 first, as the angles depend on them. A suppressed side keeps
// the type it came with.
void CArcLikeDimData::GetArrows(CDimArrows& a) const
{
    if (!HasArc())
        return;
    const bool noStubs = std::fabs(breakStart - breakEnd) <= 1e-7;
    if (style.suppressArrowsOutside && noStubs)
        return;
    const double start = ArcStartAngle(), end = ArcEndAngle();
    const bool broken = std::fabs(breakStart - breakEnd) >= 1e-7;
    if (!style.suppressDimLine1) {
        // Half the angle the arrow spans, which tilts it onto the chord of the arc: size 2.5 at
        // radius 50 gives 0.025.
        const double g = a.size1 / ArcRadius() / 2;
        a.type1 = style.firstArrow;
        a.position1 = ArcPoint(start);
        // A break before start means outside stubs, so the arrow is turned round to point into the
        // sweep.
        a.angle1 = broken && breakStart < start ? start + kQuarterTurn - g : start - kQuarterTurn + g;
    }
    if (!style.suppressDimLine2) {
        const double g = a.size2 / ArcRadius() / 2;
        a.type2 = style.secondArrow;
        a.position2 = ArcPoint(end);
        a.angle2 = broken && breakEnd >= end ? end - kQuarterTurn + g : end + kQuarterTurn - g;
    }
}

bool CArcLikeDimData::DrawDimension(CDrawCanvas& canvas, CElement& element)
{
    if (!BuildPieces(element, &canvas))
        return false;
    CDimSelectedScope selected(canvas, element);
    canvas.SetElementPen(element);
    UseStyleWeight(canvas, style.extLineWeight);
    extLinePieces.Draw(canvas, element);
    DrawDefinitionPoint(canvas, centre);
    DrawDefinitionPoint(canvas, Origin1());
    DrawDefinitionPoint(canvas, Origin2());
    canvas.SetElementPen(element);
    UseStyleWeight(canvas, style.dimLineWeight);
    dimLinePieces.Draw(canvas, element);
    DrawTextBoxFrame(canvas);

    CDimArrows arrows;
    arrows.size1 = arrows.size2 = double(style.arrowSize) * Scale();
    GetArrows(arrows);
    const COLORREF color = DimColor(canvas, element, ResolveDimLine(element, &canvas, style).color);
    canvas.SetPen(PS_SOLID, canvas.penWidth, color);
    // A negative type means no arrowhead on this side.
    if (arrows.type1 >= 0)
        DrawArrowhead(canvas, arrows.type1, arrows.size1, arrows.position1.x, arrows.position1.y,
                      arrows.angle1, color);
    if (arrows.type2 >= 0)
        DrawArrowhead(canvas, arrows.type2, arrows.size2, arrows.position2.x, arrows.position2.y,
                      arrows.angle2, color);
    // The selection scope is ended before the texts, so it covers only the lines, frame and
    // arrows.
    selected.End();
    DrawTexts(canvas, element);
    return true;
}
