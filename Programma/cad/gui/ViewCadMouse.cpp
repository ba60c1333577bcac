// The mouse in the CAD view: presses and releases become points for the
// running step, picks or selection windows; drags pan and scroll; every move
// updates the rubber bands, the hover highlight and the status-bar text.
// The view tells double clicks apart itself.
#include "cad/gui/ViewCad.h"

#include "cad/gui/ViewCad_EditPanel.h"
#include "core/CrashReport.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <cmath>
#include <cstdlib>

namespace {

enum : int { IDS_WINDOW_CORNER = 62929, IDS_SELECTED = 62937 };

// The flags come from the buttons held after the event. Qt leaves the released button out of
// buttons(), so a left release arrives without MK_LBUTTON, while a left press or a left drag
// carries it.
int KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    return (buttons & Qt::LeftButton ? MK_LBUTTON : 0) | (buttons & Qt::RightButton ? MK_RBUTTON : 0) |
           (modifiers & Qt::ShiftModifier ? MK_SHIFT : 0) |
           (modifiers & Qt::ControlModifier ? MK_CONTROL : 0) | (buttons & Qt::MiddleButton ? MK_MBUTTON : 0);
}

int DoubleClickInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// Scroll codes: the low byte is the horizontal request, the high byte the
// vertical one; 0xFF asks nothing.
enum : int { SCROLL_RIGHT = 0xFF01, SCROLL_LEFT = 0xFF00, SCROLL_DOWN = 0x01FF, SCROLL_UP = 0x00FF };

} // namespace

// --- Qt's events ---

void CViewCad::mousePressEvent(QMouseEvent* event)
{
    const int flags = KeyFlags(event->buttons(), event->modifiers());
    const QPoint at = event->position().toPoint();
    switch (event->button()) {
    case Qt::LeftButton:
        Guarded("CViewCad::OnLButtonDown", [&] { OnLButtonDown(flags, at); });
        break;
    case Qt::MiddleButton:
        Guarded("CViewCad::OnMButtonDown", [&] { OnMButtonDown(flags, at); });
        break;
    case Qt::RightButton:
        Guarded("CViewCad::OnRButtonDown", [&] { OnRButtonDown(flags, at); });
        break;
    default:
        break;
    }
    // Accepted for buttons without a handler too, so that Qt does not pass the event on to the
    // parent widget.
    event->accept();
}

void CViewCad::mouseReleaseEvent(QMouseEvent* event)
{
    const int flags = KeyFlags(event->buttons(), event->modifiers());
    const QPoint at = event->position().toPoint();
    switch (event->button()) {
    case Qt::LeftButton:
        Guarded("CViewCad::OnLButtonUp", [&] { OnLButtonUp(flags, at); });
        break;
    case Qt::MiddleButton:
        Guarded("CViewCad::OnMButtonUp", [&] { OnMButtonUp(flags, at); });
        break;
    case Qt::RightButton:
        Guarded("CViewCad::OnRButtonUp", [&] { OnRButtonUp(flags, at); });
        break;
    default:
        break;
    }
    event->accept();
}

void CViewCad::mouseMoveEvent(QMouseEvent* event)
{
    // A real pointer move ends the typed state first; with the flag still set, MouseMove would
    // skip both the pointer grab and the pan.
    m_bTypedMove = 0;
    const int flags = KeyFlags(event->buttons(), event->modifiers());
    const QPoint at = event->position().toPoint();
    Guarded("CViewCad::OnMouseMove", [&] { HandleMouseMove(flags, at); });
    // Each move over the view takes the keyboard focus, so keys typed next go to the drawing.
    setFocus();
}

// --- buttons ---

void CViewCad::OnLButtonDown(int flags, QPoint client)
{
    const int64_t now = NowMs();
    const QPoint last = m_cmd.lastPressPixel[0];
    // Both the time and the place must match. After a press at (100, 100), one at (115, 90) in
    // time is a double click; one at (120, 100) is not, because 20 is no longer below the limit.
    const bool doubleClick = now - m_cmd.pressTime[0] < DoubleClickInterval() &&
                             std::abs(client.x() - last.x()) < 20 && std::abs(client.y() - last.y()) < 20;
    // Stored for the second press of a double click as well, so a quick third press counts as
    // another double click.
    m_cmd.pressTime[0] = now;
    m_cmd.lastPressPixel[0] = client;
    if (doubleClick) {
        Guarded("CViewCad::OnLButtonDblClk", [&] { OnLButtonDblClk(flags, client); });
        // LButtonDown is skipped, so pressArmed stays as the first release left it. Once that
        // release has cleared it, the second release gives no point, because ProcessPointInput
        // returns at once.
        return;
    }
    Guarded("CViewCad::LButtonDown", [&] { LButtonDown(flags, client); });
    if (m_nInputState == 0)
        SetDynamicPoints(CursorPoint());
}

void CViewCad::LButtonDown(int, QPoint client)
{
    // Must be read before SetInputPoint below raises the flag. MouseMove uses it to decide whether
    // a left drag may pan.
    m_cmd.pointBeforePress = m_bPointAccepted;
    // The drag is measured from here: MouseMove takes the difference to this pixel and then moves
    // it along.
    m_ptLastButtonDown = m_cmd.lastPointerPixel = client;
    // Grip and deferred-snap marks of an earlier press are dropped before TrovaCosaHoCliccato
    // looks at the new place; the overlay paints them for as long as their flags are set.
    m_bCursorOnGrip = m_bGripsPicked = 0;
    m_bDeferredPerpendicular = m_bDeferredTangent = 0;
    m_bDynamicPointsLock = 0;
    // ProcessPointInput refuses any point while this is 0. LButtonUp clears it again, so one press
    // gives at most one point through the release.
    m_cmd.pressArmed = 1;
    // The press takes the snapped position.
    const QPoint snapped = WorldToClient(CursorPoint().x, CursorPoint().y);
    // Kept until the release: LButtonUp turns the press into a point only if this is set.
    m_cmd.pressAccepted = TrovaCosaHoCliccato(snapped);
    if (m_nInputState == 0 && !m_bWantsPoint)
        LayPointMarkers(CursorPoint(), false);
    if (m_cmd.pressAccepted)
        SetInputPoint(CursorPoint().x, CursorPoint().y);
}

void CViewCad::OnLButtonUp(int flags, QPoint client)
{
    Guarded("CViewCad::LButtonUp", [&] { LButtonUp(flags, client); });
}

void CViewCad::LButtonUp(int flags, QPoint client)
{
    // Without an accepted point the release does nothing and leaves the press flags alone; the
    // next LButtonDown sets them afresh.
    if (!m_bPointAccepted)
        return;
    if (m_cmd.pressAccepted) {
        // The pointer may have travelled since the press, so the release is snapped again.
        // ApplySnaps gets both positions by address, so the values passed on are those it leaves
        // behind, and its result tells a drag from a click.
        const bool moved = ApplySnaps(&CursorPoint(), &client, true);
        ProcessPointInput(CursorPoint().x, CursorPoint().y, client.x(), client.y(), flags, moved);
    }
    // Back to the default even when the press was refused, so a refusal lasts for one release.
    m_cmd.pressAccepted = 1;
    m_bScrollPending = 0;
    m_cmd.pressArmed = 0;
}

void CViewCad::OnLButtonDblClk(int, QPoint)
{
    // During a running step a double click has no effect of its own.
    if (m_nInputState == 0)
        SendCommandLine("PROPERTY");
}

void CViewCad::OnMButtonDown(int flags, QPoint client)
{
    m_cmd.lastPointerPixel = client;
    // MouseMove pans only while the drag state is 0, so the middle button has to clear it to be
    // able to pan.
    m_nDragState = 0;
    const int64_t now = NowMs();
    // Unlike the left button, the distance is not tested: two presses within the interval count
    // wherever they fall.
    const bool doubleClick = now - m_cmd.pressTime[1] < DoubleClickInterval();
    m_cmd.pressTime[1] = now;
    if (doubleClick)
        Guarded("CViewCad::OnMButtonDblClk", [&] { OnMButtonDblClk(flags, client); });
}

void CViewCad::OnMButtonUp(int, QPoint client)
{
    // Adds what is left since the last move. With scrollX 300, the last pixel at 120 and the
    // release at 110, the scroll becomes 310 and the content follows the hand 10 pixels to the
    // left. A click without a move adds 0.
    SetScrollPosition(m_state.scrollX + m_cmd.lastPointerPixel.x() - client.x(),
                      m_state.scrollY + m_cmd.lastPointerPixel.y() - client.y(), true);
    // Only a pan put the running state aside: a click, or a drag that only
    // scrolled at an edge, leaves a running command or window as it was.
    if (m_nInputState == 5) {
        m_nInputState = m_cmd.savedInputState;
        // Zero marks the slot as free; MouseMove starts a new pan only when it finds it so.
        m_cmd.savedInputState = 0;
    }
    m_bScrollPending = 0;
    RefreshView(false);
    ViewMovedUnderPointer();
}

void CViewCad::OnMButtonDblClk(int, QPoint)
{
    m_zoom.extentsFitted = 0;
    OnZoomExtents();
}

void CViewCad::OnRButtonDown(int, QPoint)
{
    // A second press is only timed: the right double click does nothing.
    m_cmd.pressTime[2] = NowMs();
}

void CViewCad::OnRButtonUp(int flags, QPoint client)
{
    // The time the button was held chooses the action. With the option on, no Shift and a limit of
    // 250, a release after 250 sends the key command, one after 251 opens the menu. Shift gives
    // the menu in any case.
    const int64_t held = NowMs() - m_cmd.pressTime[2];
    if (g_Opzioni.APPLICA_RIGHTCLICK_ENTER && held <= g_Opzioni.RitardoPopUpMenuMillisec &&
        !(flags & MK_SHIFT))
        OnKeyCommand(33153, Qt::NoModifier);
    else
        ShowContextMenu(client.x(), client.y());
}

// --- points ---

void CViewCad::SetInputPoint(double x, double y)
{
    // Only x and y are replaced; the point is then copied whole into m_points[1]. The accepted
    // flag is what lets LButtonUp act on the release.
    CursorPoint().x = x;
    CursorPoint().y = y;
    m_points[1] = CursorPoint();
    m_bPointAccepted = 1;
}

void CViewCad::LayPointMarkers(const CPointListPoint& point, bool alongSegment)
{
    // Only the first Add call below gets this flag. The later ones pass false, so that they add to
    // the markers just laid instead of clearing them.
    const bool clear = !m_bSuspended;
    if (alongSegment) {
        AddSegmentTrackingMarkers(point, clear);
    } else {
        AddOrthoTrackingMarkers(point, clear);
        if (m_snap.m_bSmartPolarSnap45)
            AddDiagonalTrackingMarkers(point, false);
    }
    // An entered point also tracks the curves it lies on; a press at idle does not.
    if (m_nInputState != 0 || m_bWantsPoint)
        AddCurveTrackingMarkers(point, false);
}

// Turns a point into input for the running step. A click goes to PointStep first and reaches
// InputStateSwitch only if that does not take it; the release of a drag goes straight to
// InputStateSwitch.
void CViewCad::ProcessPointInput(double x, double y, int clientX, int clientY, int flags, bool moved)
{
    if (!m_cmd.pressArmed)
        return;
    // Has to come before m_stepPoints[0] is overwritten below, since the angle runs from the
    // previous step point to the new one. From (0, 0) to (10, 10) it is about 0.785 radians.
    if (m_nPointPhase == 2 && !moved)
        m_cmd.lastSegmentAngle = std::atan2(y - m_stepPoints[0].y, x - m_stepPoints[0].x);
    // From now on the status text also shows distances and the angle, measured from InputPoint().
    m_bHasBasePoint = 1;
    CursorPoint().x = x;
    CursorPoint().y = y;
    InputPoint() = CursorPoint();
    // The release of a drag leaves the step point and the dynamic points where they were, so
    // panning in the middle of a step does not shift its start.
    if (!moved) {
        if (!m_bSuspended)
            m_stepPoints[0] = CursorPoint();
        if (!m_bDynamicPointsLock)
            SetDynamicPoints2(InputPoint());
    }
    if (clientX == -1 && clientY == -1) {
        const QPoint client = WorldToClient(x, y);
        clientX = client.x();
        clientY = client.y();
    }
    // Noted before the step runs, so the point is already on record if the step fails.
    CrashLogAddPoint(x, y);
    // A copy, because the calls below receive it by reference and InputPoint() may change while
    // they run.
    const CPointListPoint point = InputPoint();
    if (m_nPointPhase == 3)
        // Grips or the selection are dragged: their markers stay.
        AddCurveTrackingMarkers(point, false);
    else
        LayPointMarkers(point, m_nPointPhase == 2);
    if (moved || !PointStep(point))
        InputStateSwitch(point, flags, moved);
    m_bScrollPending = 0;
    // A move without pixels, buttons or drag brings previews, status text and overlay up to the
    // new point. With no button in the flags it also gives back a pointer grab, unless the typed
    // flag is set.
    MouseMove(CursorPoint().x, CursorPoint().y, -1, -1, 0, false);
}

// Acts by input state: 0 picks or starts a selection window, 3 zooms to a window, 4 selects by
// window, 5 ends a pan, 6 to 8 hand the point to the grips. States 3 and 4 wait until m_nStepCode
// is 0, so a point given before that changes nothing here.
void CViewCad::InputStateSwitch(const CPointListPoint& point, int flags, bool moved)
{
    CDDKCurves* curves = Curves();
    const bool shift = flags & MK_SHIFT;
    const int mode = m_nWaiting == 246 ? 0 : 1;
    switch (m_nInputState) {
    case 0: {
        // A drag that only scrolled (at the page's ends) gives no point: it
        // neither picks nor opens a window at a corner left from before.
        // A grabbed selection released where it was pressed is a pick.
        if (m_nDragState == 2 || (moved && m_nDragState != 1))
            break;
        // 0 means nothing was hit and 1 that the selection is done; any other result leaves the
        // state as it is.
        const int r = SelezionaEx(point, shift, mode);
        if (r == 0) {
            // Nothing hit: a selection window starts here.
            m_nInputState = 4;
            // Step code 2 is what makes SetWindowElement keep the rubber rectangle open and let it
            // follow the pointer.
            m_nStepCode = 2;
            OpenMouseWindow(m_cmd.firstCorner, EMouseWindow::selection);
        } else if (r == 1) {
            RefreshView(false);
            ShowMessageId(IDS_SELECTED, curves ? curves->CountSelected() : 0);
            // While the command waits with this code, or vertices are being selected, the pick
            // does not end it: the dynamic elements are cleared and input goes on. In the other
            // cases EndCommand closes the step.
            if (m_nWaiting == 246) {
                ClearDynamicElements();
                RefreshView(false);
                SetPromptText(0, m_strWaitingMessage, true);
            } else if (m_bVertexSelectionActive) {
                ClearDynamicElements();
                RefreshView(false);
            } else {
                EndCommand(false, false, true, true);
            }
        }
        break;
    }
    case 3:
        if (m_nStepCode == 0) {
            // The corners may be clicked in any order; the rectangle wants left, top, right,
            // bottom with the larger y on top. Corners (10, 2) and (4, 8) give 4, 8, 10, 2.
            CDoubleRect window(std::min(m_cmd.firstCorner.x, m_cmd.secondCorner.x),
                               std::max(m_cmd.firstCorner.y, m_cmd.secondCorner.y),
                               std::max(m_cmd.firstCorner.x, m_cmd.secondCorner.x),
                               std::min(m_cmd.firstCorner.y, m_cmd.secondCorner.y));
            window.InflatePercent(5.0);
            ZoomToWindow(window, true);
            // Back to idle before the interrupted command resumes, so that it does not run in the
            // zoom-window state.
            m_nInputState = 0;
            ResumeCommand(true);
        }
        break;
    case 4:
        if (m_nStepCode == 0) {
            Seleziona(m_cmd.firstCorner, m_cmd.secondCorner, shift, mode);
            ShowMessageId(IDS_SELECTED, curves ? curves->CountSelected() : 0);
            // The state from before the window is restored ahead of EndCommand, which therefore
            // does not run in state 4.
            m_nInputState = m_cmd.savedInputState;
            m_cmd.savedInputState = 0;
            EndCommand(false, false, true, true);
            RefreshView(false);
        }
        break;
    case 6:
    case 7:
    case 8:
        GripInput(point);
        break;
    case 5: {
        // A left-button pan ends here, as OnMButtonUp ends one with the middle button. The release
        // pixel is worked out from the world point, because this method receives no pixel.
        const QPoint release = WorldToClient(point.x, point.y);
        SetScrollPosition(m_state.scrollX + m_cmd.lastPointerPixel.x() - release.x(),
                          m_state.scrollY + m_cmd.lastPointerPixel.y() - release.y(), true);
        m_nInputState = m_cmd.savedInputState;
        m_cmd.savedInputState = 0;
        RefreshView(false);
        break;
    }
    default:
        break;
    }
}

// --- moves ---

void CViewCad::HandleMouseMove(int flags, QPoint client)
{
    bool dragging = false;
    // With the middle button down nothing is snapped: CursorPoint keeps its last value while the
    // view moves beneath it.
    if (flags & MK_MBUTTON) {
        dragging = true;
    } else {
        const bool moved = ApplySnaps(&CursorPoint(), &client, false);
        dragging = moved && (flags & MK_LBUTTON);
    }
    // Taken after ApplySnaps, which may have changed the pixel. The cross-hair is drawn here and a
    // quick zoom keeps this place fixed.
    m_ptCursor = client;
    UpdateCursorTips();
    UpdateHover(client);
    SetWindowElement();
    MouseMove(CursorPoint().x, CursorPoint().y, client.x(), client.y(), flags, dragging);
}

void CViewCad::UpdateHover(QPoint client)
{
    CElement& hover = m_cmd.hoverElement;
    CDDKCurves* curves = Curves();
    if (!g_Opzioni.AbilitaCurvaLampeggianteSottoSelezione || !curves) {
        // Kept up to date even with the highlight off, so that switching it on does not compare
        // against an old position.
        m_cmd.lastHoverPixel = client;
        return;
    }
    // The pick box is given in pixels; turned into a drawing length, it covers the same area on
    // the screen at any zoom.
    const double tolerance = m_state.view.DeviceToLengthX(g_Opzioni.PickBoxSizePixel + 1);
    const QPoint last = m_cmd.lastHoverPixel;
    if (m_bWantsPoint) {
        hover.Clear(true, false);
    } else if (std::abs(client.x() - last.x()) >= 3 && std::abs(client.y() - last.y()) >= 3) {
        // A fast move: no hover until the pointer slows down.
        hover.Clear(true, false);
    } else if (CElement* e = PickUnique(CursorPoint().x, CursorPoint().y, tolerance); !e) {
        hover.Clear(true, false);
    } else if (!e->IsSelected() && !(hover.GetKind() != 0 && hover.GetId() == e->GetId())) {
        // Reached only for an unselected element that is not yet shown. The id is stored so that
        // the next move recognises the same element and neither copies it again nor restarts its
        // blinking.
        hover.Copy(*e);
        hover.SetId(e->GetId());
        hover.SetSelected(true, 2);
        m_nBlinkCounter = 0;
    }
    m_cmd.lastHoverPixel = client;
}

void CViewCad::SetWindowElement()
{
    // Any step code other than 2 closes the rectangle, so a finished or cancelled window
    // disappears with the next move.
    if (m_nStepCode != 2) {
        CloseMouseWindow();
        return;
    }
    if (!IsMouseWindowOpen())
        OpenMouseWindow(m_cmd.firstCorner, m_nInputState == 4 ? EMouseWindow::selection : EMouseWindow::zoom);
    FollowMouseWindow(CursorPoint());
}

// Real moves arrive here from HandleMouseMove, and ProcessPointInput adds one after each point.
// The order is grab, previews, pan, status text, overlay.
void CViewCad::MouseMove(double x, double y, int clientX, int clientY, int flags, bool dragging)
{
    const bool buttons = (flags & (MK_LBUTTON | MK_MBUTTON)) || dragging;
    if (!m_bTypedMove) {
        if (buttons && !m_cmd.captured) {
            m_cmd.captured = 1;
            // Hides the cross-hair and the tips for as long as the button is held; the release
            // branch shows them again.
            g_nOverlaySwitch = 0;
            viewport()->setCursor(Qt::ClosedHandCursor);
            // The viewport holds the pointer: the scroll area itself drops
            // the mouse events it is given.
            if (isVisible())
                viewport()->grabMouse();
        } else if (!buttons && m_cmd.captured) {
            viewport()->releaseMouse();
            m_cmd.captured = 0;
            UpdateCursorShape();
            g_nOverlaySwitch = 1;
        }
    }
    FollowDeferredSnap();
    StepPreview();
    // While a drag state is set, the drag belongs to DragPreview and the pan below is left out.
    if (m_nDragState != 0)
        DragPreview(QPoint(clientX, clientY), flags);
    // A left drag pans only once a point was accepted before its press.
    const bool pans = (flags & MK_MBUTTON) || ((flags & MK_LBUTTON) && m_cmd.pointBeforePress);
    if (pans && !m_bTypedMove && m_nDragState == 0 && dragging) {
        const QPoint client(clientX, clientY);
        // Positive when the pointer went left or up, which raises the scroll position. One branch
        // of the chain below runs per move, with the horizontal edges tested first: at x = 5 the
        // view scrolls right by 20 - 5 = 15 pixels.
        const int dx = m_cmd.lastPointerPixel.x() - clientX, dy = m_cmd.lastPointerPixel.y() - clientY;
        const int width = m_state.clientWidth, height = m_state.clientHeight;
        // The content follows the hand; near an edge it keeps scrolling.
        if (clientX < 20)
            ScrollLine(SCROLL_RIGHT, 20 - clientX);
        else if (m_state.scrollX == m_state.MaxScrollX() && dx > 0)
            ScrollLine(SCROLL_RIGHT, dx);
        else if (clientX > width - 20)
            ScrollLine(SCROLL_LEFT, clientX - width + 20);
        else if (m_state.scrollX == 0 && dx < 0)
            ScrollLine(SCROLL_LEFT, dx);
        else if (clientY < 20)
            ScrollLine(SCROLL_DOWN, 20 - clientY);
        else if (m_state.scrollY == m_state.MaxScrollY() && dy > 0)
            ScrollLine(SCROLL_DOWN, dy);
        else if (clientY > height - 20)
            ScrollLine(SCROLL_UP, clientY - height + 20);
        else if (m_state.scrollY == 0 && dy < 0)
            ScrollLine(SCROLL_UP, dy);
        else {
            // The pan state begins here and not in the edge branches. The running state is put
            // aside once; later moves find state 5 and do not overwrite it.
            if (m_cmd.savedInputState == 0 && m_nInputState != 5) {
                m_cmd.savedInputState = m_nInputState;
                m_nInputState = 5;
            }
            // An axis on which the page fits the window does not move.
            const int nx = m_state.pageWidth > width ? m_state.scrollX + dx : m_state.scrollX;
            const int ny = m_state.pageHeight > height ? m_state.scrollY + dy : m_state.scrollY;
            SetScrollPosition(nx, ny, true);
        }
        // Moved along each time, so that dx and dy cover one move; otherwise the same distance
        // would be added again and again.
        m_cmd.lastPointerPixel = client;
        m_cmd.lastDragWorld = CursorPoint();
        // The tick keeps the start of an unbroken scroll. ScrollLine clears the flag, so scrolling
        // at an edge starts the time anew.
        if (!m_bScrollPending) {
            m_bScrollPending = 1;
            m_nScrollTick = NowMs();
        }
    }
    UpdateParallelTrackingLine();
    if (m_bActiveView)
        ShowStatusText(x, y);
    // The typed flag holds for a single move.
    m_bTypedMove = 0;
    UpdateOverlay();
}

void CViewCad::ShowStatusText(double x, double y)
{
    CDDKCurves* curves = Curves();
    const std::string unit = curves ? curves->unitAbbreviation : std::string();
    std::string text = FormatC("x = %.4f %s, y = %.4f %s", x, unit.c_str(), y, unit.c_str());
    // With the base at (1, 1) and the pointer at (4, 5) this adds dx = 3, dy = 4, d = 5 and alpha
    // = 53.13 degrees. The factor turns radians into degrees, so alpha lies between -180 and 180.
    if (m_bHasBasePoint) {
        const double dx = x - InputPoint().x, dy = y - InputPoint().y;
        text +=
            FormatC("; dx = %.4f %s, dy = %.4f %s, d = %.4f %s, alpha = %.2f\xC2\xB0", dx, unit.c_str(), dy,
                    unit.c_str(), std::hypot(dx, dy), unit.c_str(), std::atan2(dy, dx) * 57.29577951308232);
    }
    emit StatusText(QString::fromStdString(text));
}

void CViewCad::ScrollLine(int code, int pixels)
{
    CDDKCurves* curves = Curves();
    if (curves && curves->IsBusy())
        return;
    m_bScrollPending = 0;
    const int n = std::abs(pixels);
    const CScrollSizes saved = m_state.scroll;
    // The line step is set to the wanted pixel count for the two calls below, so an ordinary line
    // scroll serves for any distance.
    m_state.scroll.lineCx = m_state.scroll.lineCy = n;
    // SCROLL_LEFT, 0xFF00, splits into horizontal 0 and vertical 0xFF: one line to the left and
    // nothing vertically. SCROLL_DOWN, 0x01FF, gives vertical 1 alone.
    const int horizontal = code & 0xFF, vertical = (code >> 8) & 0xFF;
    if (horizontal != 0xFF)
        OnScroll(Qt::Horizontal, horizontal == 0 ? SB_LINELEFT : SB_LINERIGHT, 0);
    if (vertical != 0xFF)
        OnScroll(Qt::Vertical, vertical == 0 ? SB_LINELEFT : SB_LINERIGHT, 0);
    // Just the line sizes are put back; restoring the whole saved copy would also undo what
    // OnScroll may have changed in the rest.
    m_state.scroll.lineCx = saved.lineCx;
    m_state.scroll.lineCy = saved.lineCy;
    viewport()->update();
}
