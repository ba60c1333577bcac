// The grips of texts, linear dimensions and leaders: their defining points
// (type 1) and their handles (type 2).
#include "core/PointList.h"
#include "drawing/annotation/AngularDimension.h"
#include "drawing/annotation/ArcDimension.h"
#include "drawing/annotation/LinearDimension.h"
#include "drawing/annotation/OrdinateDimension.h"
#include "drawing/annotation/RadialDimension.h"
#include "drawing/element/Element.h"
#include "drawing/element/LeaderPayload.h"
#include "drawing/element/TextPayload.h"
#include "drawing/ops/ElementOps.h"
#include "drawing/render/DrawCanvas.h"

#include <cmath>

namespace {

void AddGrip(CPointList& grips, const CPointListPoint& p)
{
    grips.AddPoint(p.x, p.y, 1);
}

// Adds a handle at the given distance and direction from a point: length 10 at angle 0 from (2, 3)
// gives (12, 3).
void AddAlong(CPointList& grips, const CPointListPoint& from, double length, double angle)
{
    grips.AddPoint(from.x + length * std::cos(angle), from.y + length * std::sin(angle), 1);
}

} // namespace

void CTextData::GetGrips(CElement& element, CPointList& grips)
{
    if (element.GetKind() == ELEM_TEXT)
        AddGrip(grips, insertion);
}

void CTextData::BuildSecondaryGrips(CElement& element, CDrawCanvas* canvas, CPointList& grips)
{
    // The baseline end handle only where the canvas shows text handles.
    if (element.GetKind() == ELEM_TEXT && canvas && canvas->gripOption)
        AddAlong(grips, insertion, width, angle);
}

// The order of this list is the index MoveGrip switches on: 0 and 1 the origins, 2 and 3 the line
// ends, 4 the text.
void CLinearDimData::GetGrips(CElement&, CPointList& grips)
{
    for (const DimPoint* p : {&origin1, &origin2, &lineStart, &lineEnd, &textPosition})
        AddGrip(grips, *p);
}

void CLinearDimData::BuildSecondaryGrips(CElement&, CDrawCanvas*, CPointList& grips)
{
    // Half the text frame's first side once the pieces are built, else a
    // fraction of the text size.
    const double length =
        textBox.size() >= 2 ? Distance(textBox[0], textBox[1]) / 2 : 0.2 * double(style.textHeight) * Scale();
    // The handle lies in the direction of the text, so MoveGrip2 can read the new rotation
    // straight from where it is dropped.
    AddAlong(grips, textPosition, length, textRotation);
}

void CLeaderData::GetGrips(CElement&, CPointList& grips)
{
    for (const auto& p : points)
        AddGrip(grips, *p);
}

void CLeaderData::BuildSecondaryGrips(CElement&, CDrawCanvas*, CPointList& grips)
{
    if (isSpline)
        return;
    // One handle in the middle of each edge, so n points give n - 1, and handle i belongs to the
    // edge from point i to point i + 1. Starting at 1 also covers an empty list and a single
    // point, which have no edge.
    for (size_t i = 1; i < points.size(); ++i)
        grips.AddPoint((points[i - 1]->x + points[i]->x) / 2, (points[i - 1]->y + points[i]->y) / 2, 1);
}

// --- dragging them ---

void CTextData::MoveGrip(CElement& element, const CGripDrag& drag, int)
{
    if (element.GetKind() == ELEM_TEXT) {
        insertion = CPointListPoint(drag.x, drag.y, 1);
        element.RecalcTextBox();
    } else {
        element.UpdateKind14Text(); // its path was edited
    }
}

void CTextData::MoveGrip2(CElement& element, const CGripDrag& drag, int index)
{
    if (element.GetKind() != ELEM_TEXT) {
        element.UpdateKind14Text();
        return;
    }
    // Dropped onto its own position the handle gives no direction.
    if (index != 0 || (std::fabs(drag.x - insertion.x) < 1e-7 && std::fabs(drag.y - insertion.y) < 1e-7))
        return;
    // The handle sets only the direction; how far it was dragged has no effect on the text's width
    // here.
    angle = std::atan2(drag.y - insertion.y, drag.x - insertion.x);
    element.RecalcTextBox();
}

void CLinearDimData::MoveGrip(CElement& element, const CGripDrag& drag, int index)
{
    const DimPoint to(drag.x, drag.y);
    // Taken before Place runs, so that a text placed by the user can be put back, or shifted,
    // afterwards.
    const DimPoint placedText = textPosition;
    const bool placed = textPlacedByUser != 0;
    switch (index) {
    case 0:
    case 1:
        (index == 0 ? origin1 : origin2) = to;
        // Moving an origin passes the middle of the present dimension line as the location, in
        // place of the drag point.
        Place(element, Midpoint(lineStart, lineEnd));
        break;
    case 2:
    case 3: {
        // The start of the line before and after Place gives the shift for the text: from (0, 5)
        // to (0, 8) moves a placed text up by 3.
        const DimPoint before = lineStart;
        Place(element, to);
        if (placed) {
            // A placed text travels with the dimension line.
            textPosition =
                DimPoint(placedText.x + lineStart.x - before.x, placedText.y + lineStart.y - before.y);
            textPlacedByUser = 1;
            Regenerate(element);
        }
        return;
    }
    case 4:
        textPosition = to;
        textPlacedByUser = 1;
        Regenerate(element);
        return;
    default:
        return;
    }
    // Only a moved origin gets here, as the other cases return. The placed text goes back to its
    // old position, and the dimension is regenerated because Place ran with another state.
    if (placed) {
        textPosition = placedText;
        textPlacedByUser = 1;
        Regenerate(element);
    }
}

void CLinearDimData::MoveGrip2(CElement& element, const CGripDrag& drag, int index)
{
    if (index != 0)
        return;
    textRotation = std::atan2(drag.y - textPosition.y, drag.x - textPosition.x);
    // Marks the rotation as fixed, as it now comes from the user's drag.
    rotationFixed = 1;
    Regenerate(element);
}

void CLeaderData::MoveGrip(CElement& element, const CGripDrag& drag, int index)
{
    // The index is checked for a negative value first, because the cast would turn it into a huge
    // number.
    if (index < 0 || size_t(index) >= points.size())
        return;
    points[size_t(index)]->x = drag.x;
    points[size_t(index)]->y = drag.y;
    element.RebuildKind23();
}

void CLeaderData::MoveGrip2(CElement& element, const CGripDrag& drag, int index)
{
    // An edge handle moves its edge parallel by the drag.
    if (isSpline || index < 0 || size_t(index) + 1 >= points.size())
        return;
    CPointListPoint& a = *points[size_t(index)];
    CPointListPoint& b = *points[size_t(index) + 1];
    // The shift is taken once from the edge's old middle, before either end changes. An edge from
    // (0, 0) to (10, 0) dropped at (5, 3) has its middle at (5, 0), so both ends rise by 3. The
    // neighbouring edges share these points and stretch along.
    const double dx = drag.x - (a.x + b.x) / 2, dy = drag.y - (a.y + b.y) / 2;
    a.x += dx;
    a.y += dy;
    b.x += dx;
    b.y += dy;
    element.RebuildKind23();
}

// --- ordinate and radial dimensions ---

namespace {

// Half the text frame's first side once the pieces are built.
double HalfFrameSide(const CDimensionData& d, double otherwise)
{
    return d.textBox.size() >= 2 ? Distance(d.textBox[0], d.textBox[1]) / 2 : otherwise;
}

} // namespace

void COrdinateDimData::GetGrips(CElement&, CPointList& grips)
{
    AddGrip(grips, feature);
    AddGrip(grips, leaderEnd);
}

void COrdinateDimData::BuildSecondaryGrips(CElement&, CDrawCanvas*, CPointList& grips)
{
    // Stands in for the frame size while no text box is built: a feature at (0, 0) and a leader
    // end at (3, 4) give 7, so the handle sits 3.5 away.
    const double manhattan = std::fabs(feature.x - leaderEnd.x) + std::fabs(feature.y - leaderEnd.y);
    // The rotation handle must be added before the origin, since MoveGrip2 knows them as 0 and 1.
    AddAlong(grips, leaderEnd, HalfFrameSide(*this, manhattan / 2), textRotation);
    AddGrip(grips, origin);
}

void COrdinateDimData::MoveGrip(CElement& element, const CGripDrag& drag, int index)
{
    if (index == 0) {
        feature = DimPoint(drag.x, drag.y);
        reserved[0] = 0;
    } else if (index == 1) {
        leaderEnd = DimPoint(drag.x, drag.y);
    } else {
        // An unknown index leaves the dimension untouched and skips the regeneration that both
        // valid grips share.
        return;
    }
    Regenerate(element);
}

void COrdinateDimData::MoveGrip2(CElement& element, const CGripDrag& drag, int index)
{
    if (index == 0) {
        textRotation = std::atan2(drag.y - leaderEnd.y, drag.x - leaderEnd.x);
        rotationFixed = 1;
    } else if (index == 1) {
        origin = DimPoint(drag.x, drag.y);
    } else {
        return;
    }
    Regenerate(element);
}

// MoveGrip goes by this order: 0 sets the radius and direction, 1 the outer point and 2 the text.
void CRadialDimData::GetGrips(CElement&, CPointList& grips)
{
    AddGrip(grips, CirclePoint());
    AddGrip(grips, OuterPoint());
    AddGrip(grips, textPosition);
}

void CRadialDimData::BuildSecondaryGrips(CElement&, CDrawCanvas*, CPointList& grips)
{
    AddAlong(grips, textPosition, HalfFrameSide(*this, 0.2 * double(style.textHeight) * Scale()),
             textRotation);
    AddGrip(grips, centre);
}

void CRadialDimData::MoveGrip(CElement& element, const CGripDrag& drag, int index)
{
    const DimPoint to(drag.x, drag.y);
    switch (index) {
    case 0:
        // A new radius and direction; the leader keeps its length outside.
        radius = Distance(centre, to);
        // The radius and angle are both renewed before OuterPoint is asked for the location that
        // Place receives.
        leaderAngle = Direction(centre, to);
        Place(element, OuterPoint());
        break;
    case 1:
        Place(element, to);
        break;
    case 2:
        textPosition = to;
        textPlacedByUser = 1;
        Regenerate(element);
        break;
    default:
        break;
    }
}

void CRadialDimData::MoveGrip2(CElement& element, const CGripDrag& drag, int index)
{
    if (index == 0) {
        textRotation = std::atan2(drag.y - textPosition.y, drag.x - textPosition.x);
        rotationFixed = 1;
        Regenerate(element);
    } else if (index == 1) {
        // Only the centre is set from the drag; the outer point is then asked for again and the
        // dimension placed through it.
        centre = DimPoint(drag.x, drag.y);
        Place(element, OuterPoint());
    }
}

// --- arc and angular dimensions ---

void CArcDimData::GetGrips(CElement&, CPointList& grips)
{
    AddGrip(grips, Origin1());
    AddGrip(grips, Origin2());
    AddGrip(grips, ArcPoint(startAngle));
    AddGrip(grips, ArcPoint(endAngle));
    // The arc's own handle sits a third of the way along, not in the middle: on a sweep from 0 to
    // 90 degrees it is at 30.
    AddGrip(grips, ArcPoint(startAngle + (endAngle - startAngle) / 3));
    AddGrip(grips, textPosition);
}

void CArcDimData::BuildSecondaryGrips(CElement&, CDrawCanvas*, CPointList& grips)
{
    AddAlong(grips, textPosition, HalfFrameSide(*this, 0.2 * double(style.textHeight) * Scale()),
             textRotation);
    AddGrip(grips, centre);
}

void CArcDimData::MoveGrip(CElement& element, const CGripDrag& drag, int index)
{
    const DimPoint to(drag.x, drag.y);
    const DimPoint placedText = textPosition;
    const bool placed = textPlacedByUser != 0;
    if (index == 5) {
        textPosition = to;
        textPlacedByUser = 1;
        Regenerate(element);
        return;
    }
    // Index 5 has returned above, so from here on it is 0 to 4: two origins, then three points on
    // the arc.
    if (index < 0 || index > 5)
        return;
    // The arc grips 2 to 4 pass the drag point itself to Place; the origins replace it below with
    // a point on the present arc.
    DimPoint through = to;
    if (index <= 1) {
        // An end of the measured arc: its angle and the measured radius.
        const double a = Direction(centre, to);
        if (index == 0) {
            // Whole turns in one step: a stored angle far out (or infinite)
            // would keep a turn-by-turn loop going for ever.
            startAngle = a;
            // Brings the start to or below the end in whole turns. A start of 350 degrees with an
            // end of 80 differs by 270, which rounds up to one turn and gives -10, a sweep of 90.
            if (startAngle > endAngle)
                startAngle -= kFullTurn * std::ceil((startAngle - endAngle) / kFullTurn);
        } else {
            endAngle = a;
            // The same for the end, which must not fall below the start: 10 degrees after a start
            // of 300 becomes 370, a sweep of 70.
            if (endAngle < startAngle)
                endAngle += kFullTurn * std::ceil((startAngle - endAngle) / kFullTurn);
        }
        measuredRadius = Distance(centre, to);
        // The middle of the new sweep lies inside it whichever end was moved, so Place gets a
        // location on the measured side.
        through = ArcPoint((startAngle + endAngle) / 2);
    }
    Place(element, through);
    // Place is given no text position, so one placed by the user is restored here, with its flag,
    // and the dimension regenerated.
    if (placed) {
        textPosition = placedText;
        textPlacedByUser = 1;
        Regenerate(element);
    }
}

void CArcDimData::MoveGrip2(CElement& element, const CGripDrag& drag, int index)
{
    if (index == 0) {
        textRotation = std::atan2(drag.y - textPosition.y, drag.x - textPosition.x);
        rotationFixed = 1;
        Regenerate(element);
    } else if (index == 1) {
        // Dragging the centre moves the whole element by the same distance, so the arc, its
        // origins and its text keep their relation to each other.
        element.Move(drag.x - centre.x, drag.y - centre.y);
    }
}

// The order fixes the indices in MoveGrip: 0 and 1 move the legs, 2 to 4 change the radius and 5
// moves the text.
void CAngularDimData::GetGrips(CElement&, CPointList& grips)
{
    AddGrip(grips, Origin1());
    AddGrip(grips, Origin2());
    AddGrip(grips, ArcPoint(startAngle));
    AddGrip(grips, ArcPoint(endAngle));
    AddGrip(grips, ArcPoint(startAngle + (endAngle - startAngle) / 3));
    AddGrip(grips, textPosition);
}

void CAngularDimData::BuildSecondaryGrips(CElement&, CDrawCanvas*, CPointList& grips)
{
    AddAlong(grips, textPosition, HalfFrameSide(*this, 0.2 * double(style.textHeight) * Scale()),
             textRotation);
    // In the vertex modes this is the vertex that both legs share, and MoveGrip2 sets both starts
    // from it.
    AddGrip(grips, line1Start);
}

void CAngularDimData::MoveGrip(CElement& element, const CGripDrag& drag, int index)
{
    const DimPoint to(drag.x, drag.y);
    switch (index) {
    case 0:
    case 1:
        reservedA[0] = reservedA[1] = 0;
        (index == 0 ? line1End : line2End) = to;
        break;
    case 2:
    case 3:
    case 4:
        // Only the distance from the centre counts for the arc grips. It must be set before the
        // ArcPoint call below, from whose result Place measures the radius again.
        radius = Distance(centre, to);
        break;
    case 5:
        textPosition = to;
        textPlacedByUser = 1;
        Regenerate(element);
        return;
    default:
        return;
    }
    // A point a third of the way along lies inside the sweep, which tells Place to keep measuring
    // that side. After a leg has moved, the angles here are still the old ones; in the vertex
    // modes Place swaps the lines if the new sweep leaves this point outside.
    Place(element, ArcPoint(startAngle + (endAngle - startAngle) / 3), false);
}

void CAngularDimData::MoveGrip2(CElement& element, const CGripDrag& drag, int index)
{
    if (index == 0) {
        textRotation = std::atan2(drag.y - textPosition.y, drag.x - textPosition.x);
        rotationFixed = 1;
        Regenerate(element);
    } else if (index == 1) {
        // Both legs start at the vertex.
        reservedA[0] = reservedA[1] = 0;
        line1Start = line2Start = DimPoint(drag.x, drag.y);
        // The arc point is computed from the old centre before Place runs. In the vertex modes
        // Place then makes the new vertex the centre and measures the radius to that point, so the
        // arc still passes through it while its radius changes.
        Place(element, ArcPoint(startAngle + (endAngle - startAngle) / 3), false);
    }
}
