// What a point does at each step of a running command, and what the view
// shows at that step while the pointer moves: copies that follow the
// cursor, the rubber line, the polygon, the dynamic zoom box, the area.
#include "cad/gui/ViewCad.h"

#include "cad/SelectionPolygonPreview.h"
#include "cad/gui/ViewCadClipboard.h"
#include "cad/gui/ViewCad_EditPanel.h"
#include "cad/input/StepCodes.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <QCursor>

#include <cmath>
#include <memory>

namespace {

// Carries a running command from point to point, with m_nStepCode as the state. PointStep stores a
// point for the current step, then moves to the next step or ends the command; StepPreview redraws
// what that step shows at the cursor. They share the command record, the step points, where the
// first is usually the start of the rubber line, and the copies in rubber band 2. Those copies are
// mostly turned, moved or scaled by increments, so a step that refills them must also reset the
// matching running value. Scaling by cursor even commits the factor that the preview has built up.
enum : int {
    IDS_WINDOW_CORNER = 62929,
    IDS_COPIED = 63081,
    IDS_COPY_DISPLACEMENT = 63088,
    IDS_COPY_OF = 63089,
    IDS_MIRROR_SECOND = 63093,
    IDS_MIRROR_COPY = 63094,
    IDS_WINDOW_HEIGHT = 63328,
    IDS_SECOND_POINT = 63355,
    IDS_MOVE_SECOND = 63468,
    IDS_ROTATE_ANGLE = 63470,
    IDS_NEW_ANGLE = 63478,
    IDS_SCALE_FACTOR = 63482,
    IDS_NEW_LENGTH = 63489,
    IDS_ID = 63605,
    IDS_DIST = 63606,
    IDS_MODE_ADD = 63610,
    IDS_MODE_SUBTRACT = 63611,
    IDS_SELECT_OBJECTS = 63612,
    IDS_AREA_PERIMETER = 63613,
    IDS_CIRCLE_AREA_PERIMETER = 63614,
    IDS_TOTAL_AREA = 63615,
    IDS_NEXT_VERTEX = 63616,
};

// Angles are kept in radians and turned into degrees for display: pi/2 shows as 90.
constexpr double kRadiansToDegrees = 57.29577951308232;

double Distance(const CPointListPoint& a, const CPointListPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Lies between -pi and pi. Coincident points give 0, which looks like a real direction, so the
// rotation steps check the distance first.
double Angle(const CPointListPoint& from, const CPointListPoint& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

} // namespace

// Empties the list first, so repeated calls do not pile up copies; without a drawing it stays
// empty. The extents are renewed at the end because step 163 reads them at once.
void CViewCad::FillCopiesFromSelection(bool selectCopies)
{
    CDDKCurves* copies = m_rubberBands[2].get();
    copies->RemoveAll();
    if (CDDKCurves* curves = Curves())
        copies->Append(curves, true, nullptr, -998, false);
    if (selectCopies)
        for (CElement* e : *copies)
            e->SetSelected(true, 0);
    copies->RecalcExtents(false);
}

void CViewCad::RubberLine(const CPointListPoint& from)
{
    // Reuses one fixed slot, so each call replaces the line before it.
    m_tempElements[1].MakeSegment(from, CursorPoint(), ELEM_LINE);
}

// The result is not a success flag: false also comes back from steps that did use the point, such
// as 1, 194 and 211.
bool CViewCad::PointStep(const CPointListPoint& p)
{
    const double tolerance = m_dTolerance;
    CPointListPoint& s0 = m_stepPoints[0];
    CPointListPoint& s1 = m_stepPoints[1];
    CPointListPoint& s2 = m_stepPoints[2];
    // The rotation and length steps measure to the cursor instead of p, as the preview does, so
    // that the result agrees with what was shown.
    const CPointListPoint c = CursorPoint();
    // Lets a case end the command and return true in one statement. The steps that alter the
    // drawing pass recalc as true; those that only measure pass false.
    auto end = [&](bool recalc, bool redraw, bool full, bool line) {
        EndCommand(recalc, redraw, full, line);
        return true;
    };
    if (!StepTakesPoint(m_nStepCode))
        return false;
    // The clipboard steps get the point before the switch does.
    if (ClipboardPointStep(*this, p))
        return true;

    switch (m_nStepCode) {
    case 0:
        m_cmd.firstCorner = p;
        return false;
    case 1:
        m_cmd.firstCorner = p;
        m_nStepCode = 2;
        OpenMouseWindow(p, EMouseWindow::zoom);
        // With a colon: what is typed after it is the opposite corner.
        if (m_pPanel)
            m_pPanel->ShowPromptId(IDS_WINDOW_CORNER, true, 1000);
        return false;
    case 2:
        m_cmd.secondCorner = p;
        m_nStepCode = 0;
        if (m_pPanel)
            m_pPanel->ShowPrompt({}, false, 1000);
        CloseMouseWindow();
        viewport()->update();
        return false;
    case 163: {
        s0 = p;
        FillCopiesFromSelection(true);
        const CDoubleRect extents = m_rubberBands[2]->GetExtents(false);
        // Keeps the base point's distance from the left and bottom edges of the copies. With the
        // base at (12, 7) and the corner at (10, 5) it is (2, 2); a cursor at (50, 40) then puts
        // the corner at (48, 38).
        m_cmd.copyOffsetX = p.x - extents.left;
        m_cmd.copyOffsetY = p.y - extents.bottom;
        m_cmd.copyBaseX = p.x;
        m_cmd.copyBaseY = p.y;
        SetPrompt(164, IDS_COPY_DISPLACEMENT, false);
        return true;
    }
    case 164: {
        // The preview has placed the copies; a duplicate serves the next set.
        CDDKCurves duplicate(Curves());
        // Has to be taken before the commit, since the list is refilled from it afterwards.
        duplicate.Append(m_rubberBands[2].get(), false, nullptr, -998, false);
        CommitCopies(IDS_COPIED, IDS_COPY_OF, m_rubberBands[2]->GetCount());
        if (!m_cmd.multipleCopies && !m_bRepeatCommand)
            return end(true, true, false, true);
        // The duplicate may start where the last set was placed: the preview measures the extents
        // afresh and the offsets from step 163 still hold.
        m_rubberBands[2]->Append(&duplicate, false, nullptr, -998, false);
        for (CElement* e : *m_rubberBands[2])
            e->SetSelected(true, 0);
        SetPrompt(164, IDS_COPY_DISPLACEMENT, false);
        return true;
    }
    case 165:
        s1 = p;
        SetPrompt(166, IDS_MIRROR_SECOND, false);
        return true;
    case 166:
        s2 = p;
        // Two points this close give no mirror axis, so the same step asks again and the next
        // point overwrites this one.
        if (Distance(s1, s2) <= tolerance) {
            SetPrompt(166, IDS_MIRROR_SECOND, false);
            return true;
        }
        SetPromptWithText(167, IDS_MIRROR_COPY, m_cmd.copyFlag ? "Y" : "N", false);
        m_rubberBands[1]->RemoveAll();
        return true;
    case 194:
        // The outline in slot 3 and the vertex list grow together: the element shows the sides so
        // far, the list feeds the preview.
        if (m_cmd.polygonVertices.empty())
            m_tempElements[3].MakePolyline(p.x, p.y);
        else
            m_tempElements[3].AddVertex(p.x, p.y);
        m_cmd.polygonVertices.AddPoint(p.x, p.y, 1);
        return false;
    case 203:
        g_Opzioni.GridOffsetX = p.x;
        g_Opzioni.GridOffsetY = p.y;
        return end(false, true, false, true);
    case 208:
        m_cmd.firstCorner = p;
        m_nInputState = 3;
        // Joins the ordinary zoom window at its second corner, so step 2 finishes both.
        m_nStepCode = 2;
        OpenMouseWindow(p, EMouseWindow::zoom);
        if (m_pPanel)
            m_pPanel->ShowPromptId(IDS_WINDOW_CORNER, true, 1000);
        return false;
    case 209:
        m_cmd.zoomCentre = p;
        SetPromptFormat(210, IDS_WINDOW_HEIGHT, std::fabs(GetClientWorldRect().Height()), false);
        return true;
    case 211:
        viewport()->setCursor(Qt::SizeHorCursor);
        m_nStepCode = 212;
        // The pointer jumps to the right edge because the preview takes the width from its
        // distance to the centre. With centre 100 and width 40 it goes to 120, and twice 20 gives
        // 40 again; without the jump the box would change size at once.
        MoveCursorTo(m_cmd.dynamicCentre.x + m_cmd.dynamicWidth / 2, m_cmd.dynamicCentre.y);
        return false;
    case 212:
        viewport()->setCursor(Qt::SizeAllCursor);
        m_nStepCode = 211;
        // Back to the centre for the same reason: step 211 makes the cursor the centre of the box.
        MoveCursorTo(m_cmd.dynamicCentre.x, m_cmd.dynamicCentre.y);
        return false;
    case 247:
        s1 = s0 = p;
        // The preview moves the copies by the difference from this point, so it must start at the
        // base point.
        m_cmd.lastDragWorld = s1;
        FillCopiesFromSelection(false);
        SetPrompt(249, IDS_MOVE_SECOND, false);
        return true;
    case 248:
        // Here the point itself is the displacement: (3, 4) moves by 3 and 4.
        m_cmd.moveDx = p.x;
        m_cmd.moveDy = p.y;
        MoveSelected(p.x, p.y);
        return end(true, true, false, true);
    case 249:
        s2 = p;
        m_cmd.moveDx = s2.x - s1.x;
        // Taken from the two points, not from the preview's small moves, so their rounding does
        // not reach the drawing.
        m_cmd.moveDy = s2.y - s1.y;
        MoveSelected(m_cmd.moveDx, m_cmd.moveDy);
        return end(true, true, false, true);
    case 250:
        m_cmd.centre = s0 = p;
        // The fresh copies are not turned yet, so the angle already applied starts at zero.
        m_cmd.lastAppliedAngle = 0.0;
        FillCopiesFromSelection(false);
        SetPromptFormat(251, IDS_ROTATE_ANGLE, m_cmd.rotationAngle * kRadiansToDegrees, false);
        return true;
    case 251:
        if (Distance(m_cmd.centre, c) <= 1e-7)
            return false;
        m_cmd.rotationAngle = Angle(m_cmd.centre, c);
        // With a reference angle the turn is the difference: reference 30 degrees and new angle 90
        // turn by 60. The stored angle stays 90, which a later prompt offers as its value.
        RotateSelected(m_cmd.centre, m_cmd.rotationAngle - (m_cmd.referenceFlag ? m_cmd.referenceAngle : 0.0),
                       m_cmd.copyFlag != 0);
        return end(true, true, false, true);
    case 252:
        // This step runs twice: the flag tells the first reference point from the second.
        if (!m_cmd.referenceFirstSet) {
            m_cmd.referenceFirstSet = 1;
            m_cmd.referenceFirst = p;
            SetPrompt(252, IDS_SECOND_POINT, false);
            s0 = m_cmd.referenceFirst;
            return true;
        }
        if (Distance(m_cmd.referenceFirst, p) <= tolerance)
            return false;
        m_cmd.referenceAngle = Angle(m_cmd.referenceFirst, p);
        m_cmd.referenceFlag = 1;
        m_cmd.lastAppliedAngle = 0.0;
        FillCopiesFromSelection(false);
        SetPromptFormat(251, IDS_NEW_ANGLE, m_cmd.rotationAngle * kRadiansToDegrees, false);
        // The first reference point had borrowed this slot for its rubber line; the new angle is
        // drawn from the centre again.
        s0 = m_cmd.centre;
        SetDynamicPoints2(m_cmd.centre);
        return true;
    case 253:
        s1 = p;
        m_cmd.lastAppliedAngle = 0.0;
        FillCopiesFromSelection(false);
        s0 = s1;
        SetPrompt(254, IDS_SECOND_POINT, false);
        return true;
    case 254:
        if (Distance(s1, c) <= 1e-7)
            return false;
        // The direction comes from the two picked points, but the turn is still about the centre
        // chosen earlier.
        RotateSelected(m_cmd.centre, Angle(s1, c) - (m_cmd.referenceFlag ? m_cmd.referenceAngle : 0.0),
                       m_cmd.copyFlag != 0);
        return end(true, true, false, true);
    case 255:
        m_cmd.centre = s0 = p;
        m_cmd.runningScale = 1.0;
        FillCopiesFromSelection(false);
        SetPromptFormat(256, IDS_SCALE_FACTOR, m_cmd.scaleFactor, false);
        return true;
    case 256:
        // The factor is the one the preview accumulated. Written as a negated comparison, the test
        // also turns away a value that is not a number.
        if (!(m_cmd.runningScale > 1e-6) || !std::isfinite(m_cmd.runningScale))
            return false;
        m_cmd.scaleFactor = m_cmd.runningScale;
        ScaleSelected(m_cmd.centre, m_cmd.scaleFactor, m_cmd.copyFlag != 0);
        return end(true, true, false, true);
    case 257:
        s1 = s0 = p;
        SetPrompt(258, IDS_SECOND_POINT, false);
        return true;
    case 258: {
        const double d = Distance(c, s1);
        // Step 261 divides by this length, so a near-zero one is refused and the step keeps
        // waiting.
        if (d <= 1e-7)
            return false;
        ClearTemporaryElements();
        m_cmd.referenceLength = d;
        SetPromptFormat(259, IDS_NEW_LENGTH, m_cmd.newLength, false);
        return true;
    }
    case 260:
        s1 = s0 = p;
        m_cmd.runningScale = 1.0;
        FillCopiesFromSelection(false);
        SetPrompt(261, IDS_SECOND_POINT, false);
        return true;
    case 261: {
        const double d = Distance(c, s1);
        if (d <= 1e-7)
            return false;
        m_cmd.newLength = d;
        // A reference length of 20 and a new length of 50 give 2.5, worked out directly and not
        // from the preview's running factor.
        m_cmd.scaleFactor = d / m_cmd.referenceLength;
        ScaleSelected(m_cmd.centre, m_cmd.scaleFactor, m_cmd.copyFlag != 0);
        return end(true, true, false, true);
    }
    case 316:
        StretchVertices(p);
        return true;
    case 317:
        SetStretchBase(p);
        return true;
    case 318:
        ShowMessage(FormatC(LoadString(IDS_ID).c_str(), p.x, p.y));
        return end(false, true, true, true);
    case 319:
        s1 = s0 = p;
        SetPrompt(320, IDS_SECOND_POINT, false);
        return true;
    case 320:
        s2 = p;
        ShowMessage(FormatC(LoadString(IDS_DIST).c_str(), Distance(s1, s2), Angle(s1, s2) * kRadiansToDegrees,
                            s2.x - s1.x, s2.y - s1.y));
        return end(false, true, true, true);
    case 351:
        MoveOrigin(p.x, p.y);
        return end(true, true, false, true);
    // The first vertex and the later ones share this code; from the first on, the step is 323.
    case 321:
    case 323:
        m_cmd.areaVertices.AddPoint(p.x, p.y, 1);
        SetPrompt(323, IDS_NEXT_VERTEX, false);
        return true;
    case 322: {
        s1 = p;
        int id = -1;
        CDDKCurves* curves = Curves();
        // No single hit, no drawing or an unknown id leaves the step waiting for another point.
        CElement* e = SelezionaEx(p, false, 0, &id) == 1 && curves ? curves->FindById(id) : nullptr;
        if (!e)
            return false;
        // Drops the sign, so that the mode alone decides between adding and subtracting.
        const double area = std::fabs(e->GetArea());
        const double perimeter = e->GetLength();
        const bool circle = e->GetKind() == ELEM_CIRCLE;
        DeselectAll(false);
        ShowMessage(FormatC(LoadString(circle ? IDS_CIRCLE_AREA_PERIMETER : IDS_AREA_PERIMETER).c_str(), area,
                            perimeter));
        if (m_cmd.areaMode == 0)
            return end(false, true, true, true);
        // Mode 0 has ended above. From a total of 100, an area of 25 gives 125 in mode 1 and 75 in
        // the other.
        m_cmd.areaTotal += m_cmd.areaMode == 1 ? area : -area;
        ShowMessage(FormatC(LoadString(IDS_TOTAL_AREA).c_str(), m_cmd.areaTotal));
        SetPromptText(322,
                      LoadString(m_cmd.areaMode == 1 ? IDS_MODE_ADD : IDS_MODE_SUBTRACT) +
                          LoadString(IDS_SELECT_OBJECTS),
                      false);
        return true;
    }
    default:
        return false;
    }
}

void CViewCad::BuildDynamicBox()
{
    const CDoubleRect& kept = m_rcDynamicZoomKept;
    const double keptWidth = std::fabs(kept.Width());
    // The width is a divisor below; without a usable one the box stays as it was.
    if (!(keptWidth > 0))
        return;
    const double halfWidth = m_cmd.dynamicWidth / 2;
    // Keeps the proportions of the kept view: for 200 by 100 and a box width of 50, half the
    // height is 12.5.
    const double halfHeight = std::fabs(kept.Height()) * m_cmd.dynamicWidth / keptWidth / 2;
    const double cx = m_cmd.dynamicCentre.x, cy = m_cmd.dynamicCentre.y;
    CElement& box = m_tempElements[3];
    box.MakePolyline(cx - halfWidth, cy - halfHeight);
    box.AddVertex(cx + halfWidth, cy - halfHeight);
    box.AddVertex(cx + halfWidth, cy + halfHeight);
    box.AddVertex(cx - halfWidth, cy + halfHeight);
    // Repeats the first corner to close the box.
    box.AddVertex(cx - halfWidth, cy - halfHeight);
}

void CViewCad::StepPreview()
{
    const CPointListPoint c = CursorPoint();
    const CPointListPoint& s0 = m_stepPoints[0];
    const CPointListPoint& s1 = m_stepPoints[1];
    CDDKCurves* copies = m_rubberBands[2].get();
    const double tolerance = m_dTolerance;
    if (ClipboardStepPreview(*this))
        return;
    // The copies already carry the last angle, so they turn by the difference alone: from 30 to 45
    // degrees is a turn of 15. Passing the whole angle each time would make them spin ahead of the
    // cursor.
    auto turnCopies = [&](const CPointListPoint& from) {
        if (Distance(from, c) <= 1e-7)
            return;
        const double a = Angle(from, c) - (m_cmd.referenceFlag ? m_cmd.referenceAngle : 0.0);
        copies->RotateAll(m_cmd.centre, a - m_cmd.lastAppliedAngle);
        m_cmd.lastAppliedAngle = a;
        RubberLine(s0);
    };

    switch (m_nStepCode) {
    case 164: {
        // The previous move shifted the copies, so the corner has to be measured again before it
        // is set against the cursor.
        copies->RecalcExtents(false);
        const CDoubleRect extents = copies->GetExtents(false);
        if (!extents.IsNull())
            copies->MoveAll(c.x - m_cmd.copyOffsetX - extents.left, c.y - m_cmd.copyOffsetY - extents.bottom);
        RubberLine(s0);
        break;
    }
    case 166:
        // Mirrors fresh copies each time; without the refill the last mirror image would itself be
        // mirrored.
        FillCopiesFromSelection(true);
        if (Distance(s1, c) > 1e-7)
            copies->MirrorAll(s1, c);
        m_tempElements[1].MakeSegment(s1, c, ELEM_LINE);
        break;
    case 194:
        if (!m_cmd.polygonVertices.empty())
            MakeSelectionPolygonPreview(m_cmd.polygonVertices, c,
                                        m_cmd.polygonKind == 1 ? ESelectionPolygon::window
                                                               : ESelectionPolygon::crossing,
                                        m_tempElements[4]);
        break;
    case 211:
        m_cmd.dynamicCentre = c;
        BuildDynamicBox();
        break;
    case 212:
        // The cursor may lie on either side of the centre.
        m_cmd.dynamicWidth = std::fabs(2 * (c.x - m_cmd.dynamicCentre.x));
        BuildDynamicBox();
        break;
    case 249:
        copies->MoveAll(c.x - m_cmd.lastDragWorld.x, c.y - m_cmd.lastDragWorld.y);
        RubberLine(s0);
        // Must follow the move: with an old point kept here, the same distance would be added
        // again at each cursor move.
        m_cmd.lastDragWorld = c;
        break;
    case 251:
        turnCopies(m_cmd.centre);
        break;
    case 252:
        if (m_cmd.referenceFirstSet)
            RubberLine(s0);
        break;
    case 254:
        turnCopies(s1);
        break;
    case 256: {
        m_snaps.DeleteMarkers();
        const double d = Distance(m_cmd.centre, c);
        if (!(d > tolerance))
            break;
        copies->RecalcExtents(false);
        const CDoubleRect extents = copies->GetExtents(false);
        const double size = std::fabs(extents.Width()) + std::fabs(extents.Height());
        // Copies without extent (points only) give no factor.
        if (!(size >= 1e-7))
            break;
        // Scaling by r brings width plus height to 4 times d, whatever it was. Copies of 20 by 20
        // with the cursor 20 away give 80 / 40 = 2; at the same place the next factor is 80 / 80 =
        // 1, so a still cursor changes nothing.
        const double r = 4 * d / size;
        // The product is tested too, so that the running factor stays finite for the commit.
        if (!std::isfinite(r) || !std::isfinite(m_cmd.runningScale * r))
            break;
        copies->ScaleAll(m_cmd.centre, r);
        m_cmd.runningScale *= r;
        RubberLine(s0);
        break;
    }
    case 261: {
        const double d = Distance(s1, c);
        if (!(d > tolerance) || !(m_cmd.referenceLength > 0) || !(m_cmd.runningScale > 0))
            break;
        // Divides out the scale the copies already have. With reference 20, distance 50 and
        // running factor 2, it is 2.5 / 2 = 1.25.
        const double s = (d / m_cmd.referenceLength) / m_cmd.runningScale;
        if (!std::isfinite(s))
            break;
        copies->ScaleAll(m_cmd.centre, s);
        // Set from the lengths instead of multiplied up, so rounding does not build up.
        m_cmd.runningScale = d / m_cmd.referenceLength;
        RubberLine(s0);
        break;
    }
    case 316:
        StretchCursor(c);
        break;
    case 320:
        RubberLine(s0);
        break;
    case 323: {
        const CPointList& vertices = m_cmd.areaVertices;
        if (vertices.empty())
            break;
        CDDKCurves* areaList = m_rubberBands[1].get();
        // The area is rebuilt from the vertices at each move, so the old one has to go first.
        areaList->RemoveAll();
        CElement outline;
        outline.MakePolyline(vertices[0]->x, vertices[0]->y);
        for (size_t i = 1; i < vertices.size(); ++i)
            outline.AddVertex(vertices[i]->x, vertices[i]->y);
        // Closes the outline on its first vertex, as the region is made from it.
        outline.AddVertex(vertices[0]->x, vertices[0]->y);
        CElement region;
        if (region.MakeRegion(&outline, false, false, nullptr)) {
            region.SetRegionFillColor(m_cmd.areaMode == -1 ? 1 : 4);
            region.SetRegionTransparency(70);
            region.SetColor(5);
            areaList->AddCopy(region, -998);
        } else {
            // When no region can be made from the vertices, the bare outline is shown instead.
            areaList->AddCopy(outline, -998);
        }
        // The region covers the picked vertices alone; this line shows the side that the next
        // point would add.
        m_tempElements[1].MakeSegment(*vertices.back(), c, ELEM_LINE);
        break;
    }
    default:
        break;
    }
}
