// What a typed token does at each step of a running command: options,
// numbers and angles. Tokens a step does not take go on as points or words.
#include "cad/gui/ViewCad.h"

#include "cad/gui/ViewCad_EditPanel.h"
#include "cad/input/ZoomAnswer.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <QCursor>

#include <algorithm>
#include <cmath>

namespace {

// Several of these strings are formats that FormatC or SetPromptFormat fills in, so the
// placeholders in the string table must agree in number and type with the values passed below.
enum : int {
    IDS_COPY_BASE_ONLY = 63087,
    IDS_COPY_DISPLACEMENT = 63088,
    IDS_COPIED = 63081,
    IDS_COPY_OF = 63089,
    IDS_POLYGON = 63218,
    IDS_GRID_BASE = 63307,
    IDS_X_SPACING = 63308,
    IDS_Y_SPACING = 63309,
    IDS_GRID_ROTATION = 63310,
    IDS_ZOOM_CENTRE = 63327,
    IDS_DYNAMIC_ZOOM = 63329,
    IDS_FIRST_POINT = 63354,
    IDS_MOVE_DISPLACEMENT = 63467,
    IDS_ROTATE_COPY = 63473,
    IDS_ROTATE_ANGLE_NO_COPY = 63474,
    IDS_REFERENCE_ANGLE = 63477,
    IDS_NEW_ANGLE = 63478,
    IDS_SCALE_FACTOR_NO_COPY = 63487,
    IDS_REFERENCE_LENGTH = 63488,
    IDS_NEW_LENGTH = 63489,
    IDS_SCALE_COPY = 63490,
    IDS_AREA_FIRST = 63607,
    IDS_AREA_NO_ADD = 63608,
    IDS_AREA_NO_SUBTRACT = 63609,
    IDS_MODE_ADD = 63610,
    IDS_MODE_SUBTRACT = 63611,
    IDS_SELECT_OBJECTS = 63612,
    IDS_AREA_PERIMETER = 63613,
    IDS_TOTAL_AREA = 63615,
    IDS_INVALID_AREA = 63617,
};

// Angles are kept in radians and turned into degrees only for the prompts.
constexpr double kRadiansToDegrees = 57.29577951308232;

} // namespace

// Returns 1 when the step has used the token and -1 when the caller must try it otherwise.
// m_nStepCode picks the step, which either moves on by setting a prompt with the next code or ends
// the command; answers needed later wait in m_cmd.
int CViewCad::TypedStep(const std::string& token)
{
    // The callers ignore the result. They put the current value in the target first, so that value
    // stands whenever the parse stores nothing.
    auto number = [&](double* value) { return ParseNumber(token, value, 1.0); };
    // Ends the command and gives the 1 that the case has to return.
    auto end = [&](bool recalc, bool redraw, bool full, bool line) {
        EndCommand(recalc, redraw, full, line);
        return 1;
    };

    switch (m_nStepCode) {
    case 163:
        if (token != "M")
            return -1;
        // The step stays the same, so the base point is still asked for; step 164 reads the flag
        // to decide whether to go on after a copy.
        m_cmd.multipleCopies = 1;
        SetPrompt(163, IDS_COPY_BASE_ONLY, false);
        return 1;
    case 164: {
        if (!token.empty() && token != "E")
            return -1;
        // The copies go where the originals lie, moved by the base point's own
        // coordinates: the copies of a multiple copy are selected too, so the
        // set is not taken from the selection again.
        CDDKCurves* copies = m_rubberBands[2].get();
        copies->RecalcExtents(false);
        const CDoubleRect extents = copies->GetExtents(false);
        // The left edge lands on twice the base less the offset: with base 10, offset 2 and a left
        // edge at 3 the move is 20 - 2 - 3 = 15, and the edge ends at 18. The bottom edge follows
        // the same rule, and a set without extents is not moved.
        if (!extents.IsNull())
            copies->MoveAll(2 * m_cmd.copyBaseX - m_cmd.copyOffsetX - extents.left,
                            2 * m_cmd.copyBaseY - m_cmd.copyOffsetY - extents.bottom);
        // Taken after the move and before CommitCopies, because the set for the next copy is
        // filled again from this duplicate.
        CDDKCurves duplicate(Curves());
        duplicate.Append(copies, false, nullptr, -998, false);
        CommitCopies(IDS_COPIED, IDS_COPY_OF, copies->GetCount());
        // A single copy ends here; a multiple or repeated one goes round step 164 again.
        if (!m_cmd.multipleCopies && !m_bRepeatCommand)
            return end(true, true, false, true);
        copies->Append(&duplicate, false, nullptr, -998, false);
        for (CElement* e : *copies)
            e->SetSelected(true, 0);
        SetPrompt(164, IDS_COPY_DISPLACEMENT, false);
        return 1;
    }
    case 167: {
        int copy = m_cmd.copyFlag;
        // The last answer is loaded first, and the stored flag changes only when ParseOption
        // accepts the token.
        if (!ParseOption(token, "NY", &copy))
            return -1;
        m_cmd.copyFlag = copy;
        MirrorSelected(m_stepPoints[1], m_stepPoints[2], copy != 0);
        EndCommand(true, true, false, true);
        // Must follow EndCommand, since the command started here would otherwise be the one that
        // is ended.
        RepeatLastCommand();
        return 1;
    }
    case 194: {
        CPointList& vertices = m_cmd.polygonVertices;
        if (token == "U") {
            // The first vertex cannot be undone. With A, B and C placed, U leaves A and B, draws
            // the preview again from A and puts the cursor point on B.
            if (vertices.size() > 1) {
                vertices.RemoveAt(int(vertices.size()) - 1);
                m_tempElements[3].MakePolyline(vertices[0]->x, vertices[0]->y);
                for (size_t i = 1; i < vertices.size(); ++i)
                    m_tempElements[3].AddVertex(vertices[i]->x, vertices[i]->y);
                const CPointListPoint& last = *vertices.back();
                CursorPoint().x = last.x;
                CursorPoint().y = last.y;
            }
            SetPrompt(194, IDS_POLYGON, false);
            return 1;
        }
        // Anything else, typed points too, confirms the polygon.
        if (vertices.size() > 2) {
            vertices.AddPoint(vertices[0]->x, vertices[0]->y, 1);
            SelezionaPoligonale();
        }
        m_tempElements[3].Clear(false, false);
        m_tempElements[4].Clear(false, false);
        return end(true, true, false, true);
    }
    case 199:
        if (token == "ON" || token == "OFF") {
            const bool on = token == "ON";
            // ToggleGridSnap flips the switch, so it must not run when the switch already stands
            // as asked: ON while the snap is on only ends the command.
            if ((m_snap.m_bGridSnap != 0) == on)
                return end(false, false, true, true);
            ToggleGridSnap();
            return end(false, true, false, true);
        }
        if (token == "O") {
            SetPromptText(
                203, FormatC(LoadString(IDS_GRID_BASE).c_str(), g_Opzioni.GridOffsetX, g_Opzioni.GridOffsetY),
                false);
            return 1;
        }
        // Asks for the two spacings one after the other, in steps 200 and 201.
        if (token == "A") {
            SetPromptFormat(200, IDS_X_SPACING, g_Opzioni.GridSizeX, false);
            return 1;
        }
        if (token == "R") {
            SetPromptFormat(202, IDS_GRID_ROTATION, g_Opzioni.GridAngle * kRadiansToDegrees, false);
            return 1;
        }
        // A plain number sets a square grid: 5 gives 5 in both X and Y.
        number(&g_Opzioni.GridSizeX);
        g_Opzioni.GridSizeY = g_Opzioni.GridSizeX;
        return end(false, true, false, true);
    case 200:
        number(&g_Opzioni.GridSizeX);
        SetPromptFormat(201, IDS_Y_SPACING, g_Opzioni.GridSizeY, false);
        return 1;
    case 201:
        number(&g_Opzioni.GridSizeY);
        return end(false, true, false, true);
    case 202:
        ParseAngle(token, &g_Opzioni.GridAngle);
        return end(false, true, false, true);
    case 203:
        return end(false, false, true, true);
    case 204:
        // m_pToggleTarget must point at the switch before this step is entered. Any word but ON
        // and OFF leaves the switch as it is and still finishes the step.
        if (token == "ON")
            *m_pToggleTarget = 1;
        else if (token == "OFF")
            *m_pToggleTarget = 0;
        // A switch may be asked for in the middle of another command, which is then taken up again
        // instead of being ended.
        if (m_bSuspended)
            ResumeCommand(true);
        else
            EndCommand(false, true, false, true);
        RefreshView(false);
        return 1;
    case 208:
        switch (ReadZoomAnswer(token)) {
        case EZoomAnswer::all:
            // OnZoomExtents returns at once while this flag is set, so it is cleared to force the
            // fit.
            m_zoom.extentsFitted = 0;
            OnZoomExtents();
            return end(false, false, true, true);
        case EZoomAnswer::previous:
            OnZoomPrevious();
            return end(false, false, true, true);
        case EZoomAnswer::centre:
            SetPrompt(209, IDS_ZOOM_CENTRE, false);
            return 1;
        case EZoomAnswer::dynamic:
            // Not ended here: DynamicZoom sets its own prompt and the command goes on in step 211.
            DynamicZoom();
            return 1;
        case EZoomAnswer::corner:
            // Taken as a point: the window's first corner.
            return -1;
        case EZoomAnswer::factor: {
            double factor = 1.0;
            number(&factor);
            // The sign is dropped and the factor has a floor: -2 zooms by 2, and 0 becomes 0.001.
            // A NaN passes through max unchanged and is stopped by the finite test below, as is
            // infinity.
            factor = std::max(std::fabs(factor), 0.001);
            if (std::isfinite(factor))
                ZoomByFactor(factor, true);
            return end(false, false, true, true);
        }
        }
        return -1;
    case 210: {
        const CDoubleRect visible = GetClientWorldRect();
        const double height = std::fabs(visible.Height()), width = std::fabs(visible.Width());
        double h = height;
        number(&h);
        // Guards the division below. The negated comparisons also catch NaN, and in all these
        // cases the command ends with the view unchanged.
        if (!(height > 0) || !std::isfinite(h) || !(h > 0))
            return end(false, false, true, true);
        // The width is scaled by the same ratio, which keeps the proportions: in a view 200 by
        // 100, a typed height of 50 gives 0.5 and a window 100 by 50 around the chosen centre.
        const double r = h / height;
        const CPointListPoint& c = m_cmd.zoomCentre;
        CDoubleRect window(c.x - width * r / 2, c.y + h / 2, c.x + width * r / 2, c.y - h / 2);
        if (r > 1)
            ZoomByFactor(r, true);
        ZoomToWindow(window, true);
        return end(false, false, true, true);
    }
    case 211:
    case 212: {
        // Whatever is typed confirms the box held in temporary element 3. If that element is empty
        // there is no zoom, but the command still ends.
        CDoubleRect box;
        m_tempElements[3].GetBoundingRect(box);
        if (!box.IsNull())
            ZoomToWindow(box, true);
        return end(false, true, true, true);
    }
    case 246:
        // The token itself is not looked at; the word put aside earlier is what runs.
        ParseCommand(m_strPendingWord, false);
        return 1;
    case 247:
        // An empty token or D asks for a displacement; anything else goes on as the base point.
        if (!token.empty() && token != "D")
            return -1;
        SetPromptText(248, FormatC(LoadString(IDS_MOVE_DISPLACEMENT).c_str(), m_cmd.moveDx, m_cmd.moveDy),
                      false);
        // The rubber band starts at the origin.
        m_stepPoints[0] = CPointListPoint(0.0, 0.0, 1);
        return 1;
    case 248: {
        // An empty token moves by the displacement kept from before and a typed coordinate
        // replaces it. Text that is no coordinate moves nothing, yet the command ends all the
        // same.
        bool move = token.empty();
        if (!move) {
            double x = 0.0, y = 0.0;
            if (ParseCoordinate(token, &x, &y)) {
                m_cmd.moveDx = x;
                m_cmd.moveDy = y;
                move = true;
            }
        }
        if (move)
            MoveSelected(m_cmd.moveDx, m_cmd.moveDy);
        return end(true, true, false, true);
    }
    case 249:
        // With no second point the base point itself serves as the displacement: a base at (5, 3)
        // moves the selection by 5 and 3. It is also kept as the displacement offered next time.
        if (!token.empty())
            return -1;
        m_cmd.moveDx = m_stepPoints[1].x;
        m_cmd.moveDy = m_stepPoints[1].y;
        MoveSelected(m_cmd.moveDx, m_cmd.moveDy);
        return end(true, true, false, true);
    case 251:
        // The temporary elements go first, whichever option or angle was typed.
        ClearTemporaryElements();
        if (token == "C") {
            // The flag is only noted and the same step asks again, so the angle typed next turns a
            // copy.
            m_cmd.copyFlag = 1;
            if (m_pPanel)
                m_pPanel->ShowPromptId(IDS_ROTATE_COPY, false, 1000);
            SetPromptFormat(251, IDS_ROTATE_ANGLE_NO_COPY, m_cmd.rotationAngle * kRadiansToDegrees, false);
            return 1;
        }
        if (token == "R") {
            // The moving copies are taken away while the reference angle is asked for; step 252
            // fills them again.
            m_rubberBands[2]->RemoveAll();
            m_cmd.referenceFirstSet = 0;
            SetPromptFormat(252, IDS_REFERENCE_ANGLE, m_cmd.referenceAngle * kRadiansToDegrees, false);
            return 1;
        }
        if (token == "P") {
            m_rubberBands[2]->RemoveAll();
            SetPrompt(253, IDS_FIRST_POINT, false);
            return 1;
        }
        ParseAngle(token, &m_cmd.rotationAngle);
        // With a reference the typed angle is where the reference should end up, so only the
        // difference is turned: reference 30 degrees and new angle 90 give a turn of 60.
        RotateSelected(m_cmd.centre, m_cmd.rotationAngle - (m_cmd.referenceFlag ? m_cmd.referenceAngle : 0.0),
                       m_cmd.copyFlag != 0);
        return end(true, true, false, true);
    case 252:
        ParseAngle(token, &m_cmd.referenceAngle);
        m_cmd.referenceFlag = 1;
        // The copies are filled afresh from the selection on the next line, so no turn has been
        // applied to them yet.
        m_cmd.lastAppliedAngle = 0.0;
        FillCopiesFromSelection(false);
        SetPrompt(251, IDS_NEW_ANGLE, false);
        return 1;
    case 256: {
        ClearTemporaryElements();
        if (token == "C") {
            m_cmd.copyFlag = 1;
            if (m_pPanel)
                m_pPanel->ShowPromptId(IDS_SCALE_COPY, false, 1000);
            SetPromptFormat(256, IDS_SCALE_FACTOR_NO_COPY, m_cmd.scaleFactor, false);
            return 1;
        }
        if (token == "R") {
            m_rubberBands[2]->RemoveAll();
            SetPromptFormat(257, IDS_REFERENCE_LENGTH, m_cmd.referenceLength, false);
            return 1;
        }
        double factor = m_cmd.scaleFactor;
        number(&factor);
        // A minus sign is dropped, so -2 scales by 2 and does not mirror.
        factor = std::fabs(factor);
        // A factor the drawing cannot take keeps the last one.
        if (std::isfinite(factor) && factor > 1e-6)
            m_cmd.scaleFactor = factor;
        ScaleSelected(m_cmd.centre, m_cmd.scaleFactor, m_cmd.copyFlag != 0);
        // The drawing has changed size, so the next zoom to extents must not be skipped as already
        // fitted.
        m_zoom.extentsFitted = 0;
        return end(true, true, false, true);
    }
    case 257: {
        double length = m_cmd.referenceLength;
        number(&length);
        length = std::fabs(length);
        // The length becomes a divisor in step 259, hence the lower bound. A length that fails
        // resets the reference to 1 and the token goes back to the caller.
        if (std::isfinite(length) && length > 1e-7) {
            m_cmd.referenceLength = length;
            SetPromptFormat(259, IDS_NEW_LENGTH, m_cmd.newLength, false);
            return 1;
        }
        m_cmd.referenceLength = 1.0;
        return -1;
    }
    case 259: {
        // The new length can also be given by two points, starting with step 260.
        if (token == "P") {
            SetPrompt(260, IDS_FIRST_POINT, false);
            return 1;
        }
        double length = m_cmd.newLength;
        number(&length);
        length = std::fabs(length);
        if (std::isfinite(length) && length > 1e-7) {
            m_cmd.newLength = length;
            // With a reference of 4 and a new length of 10 the factor is 2.5.
            m_cmd.scaleFactor = length / m_cmd.referenceLength;
            ScaleSelected(m_cmd.centre, m_cmd.scaleFactor, m_cmd.copyFlag != 0);
            return end(true, true, false, true);
        }
        m_cmd.newLength = 1.0;
        return -1;
    }
    case 316:
        if (token != "B")
            return -1;
        // AskStretchBase takes over the prompting, so the token counts as used.
        AskStretchBase();
        return 1;
    case 321:
        if (token == "O") {
            // The prompt for objects starts with the mode in force; with mode 0 there is no
            // prefix.
            const int mode = m_cmd.areaMode;
            const std::string modeText = mode == 1    ? LoadString(IDS_MODE_ADD)
                                         : mode == -1 ? LoadString(IDS_MODE_SUBTRACT)
                                                      : std::string();
            SetPromptText(322, modeText + LoadString(IDS_SELECT_OBJECTS), false);
            return 1;
        }
        if (token == "A" || token == "S") {
            // The mode doubles as a sign, 1 for adding and -1 for subtracting, and holds for the
            // areas that follow until it is changed.
            m_cmd.areaMode = token == "A" ? 1 : -1;
            SetPrompt(321, token == "A" ? IDS_AREA_NO_ADD : IDS_AREA_NO_SUBTRACT, false);
            return 1;
        }
        return -1;
    case 322:
        // Any token leaves the selection of objects and goes back to the first question with no
        // mode set.
        m_cmd.areaMode = 0;
        SetPrompt(321, IDS_AREA_FIRST, false);
        return 1;
    case 323:
        CloseArea();
        return 1;
    default:
        break;
    }
    return -1;
}

// Measures the last element of rubber band 1, which must be a region, and reports it. Without a
// mode the command ends there; with add or subtract the total is updated and step 321 asks for the
// next area.
void CViewCad::CloseArea()
{
    CDDKCurves* areaList = m_rubberBands[1].get();
    CElement* polygon = areaList->empty() ? nullptr : areaList->GetAt(areaList->GetCount() - 1);
    const bool valid = polygon && polygon->GetKind() == ELEM_REGION;
    // The absolute value makes the result independent of the direction in which the corners were
    // given.
    const double area = valid ? std::fabs(polygon->GetArea()) : 0.0;
    const double perimeter = valid ? polygon->GetLength() : 0.0;
    // The list is emptied below, so the outline is copied, and area and length are read, while the
    // polygon is still there.
    std::unique_ptr<CElement> kept;
    if (valid) {
        kept = std::make_unique<CElement>();
        kept->Copy(*polygon);
    }
    m_cmd.areaVertices.RemoveAll();
    m_tempElements[1].Clear(false, false);
    areaList->RemoveAll();
    if (!valid) {
        ShowMessage(LoadString(IDS_INVALID_AREA));
    } else {
        ShowMessage(FormatC(LoadString(IDS_AREA_PERIMETER).c_str(), area, perimeter));
    }
    // This holds for an invalid outline too. In the other modes an invalid one is reported, leaves
    // the total alone and the question is asked again.
    if (m_cmd.areaMode == 0) {
        EndCommand(false, true, true, true);
        return;
    }
    if (valid) {
        // Adding an area of 50 and then subtracting one of 20 leaves 30. The counted outline is
        // kept in rubber band 2.
        m_cmd.areaTotal += m_cmd.areaMode == 1 ? area : -area;
        m_rubberBands[2]->AddCopy(*kept, -998);
        ShowMessage(FormatC(LoadString(IDS_TOTAL_AREA).c_str(), m_cmd.areaTotal));
    }
    const bool add = m_cmd.areaMode == 1;
    SetPromptText(321,
                  LoadString(add ? IDS_MODE_ADD : IDS_MODE_SUBTRACT) +
                      LoadString(add ? IDS_AREA_NO_ADD : IDS_AREA_NO_SUBTRACT),
                  false);
}

// Shows the whole drawing and offers a box, at first the size of the former view, to be placed on
// it. The steps that follow read the box from m_cmd and temporary element 3.
void CViewCad::DynamicZoom()
{
    // This also stops UpdateCursorTips in every input state but 6.
    g_nOverlaySwitch = 0;
    viewport()->setCursor(Qt::SizeAllCursor);
    viewport()->grabMouse();
    // Must be read before OnZoomExtents replaces the view.
    m_rcDynamicZoomKept = GetClientWorldRect();
    CDoubleRect box = m_rcDynamicZoomKept;
    m_zoom.extentsFitted = 0;
    OnZoomExtents();
    const CDoubleRect client = GetClientWorldRect();
    // The box shrinks step by step until both its sides fit in the view. The limit of 200 rounds
    // ends the loop even if they never do.
    for (int i = 0; i < 200 && (std::fabs(box.Width()) > std::fabs(client.Width()) ||
                                std::fabs(box.Height()) > std::fabs(client.Height()));
         ++i)
        box.InflatePercent(-10.0);
    // Only the width and the centre are kept; the absolute value allows for a rectangle whose
    // sides are stored the other way round.
    m_cmd.dynamicWidth = std::fabs(box.Width());
    m_cmd.dynamicCentre = CPointListPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2, 1);
    SetPrompt(211, IDS_DYNAMIC_ZOOM, false);
    MoveCursorTo(m_cmd.dynamicCentre.x, m_cmd.dynamicCentre.y);
}

// The system pointer is moved only while m_pointerPos is unset, but the view's own cursor position
// changes in either case, so the code that reads m_ptCursor sees the new place.
void CViewCad::MoveCursorTo(double x, double y)
{
    const QPoint client = WorldToClient(x, y);
    if (!m_pointerPos)
        QCursor::setPos(viewport()->mapToGlobal(client));
    m_ptCursor = client;
}
