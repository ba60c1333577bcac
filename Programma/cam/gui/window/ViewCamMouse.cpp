// The mouse of the CAM view: a left click is a point for the running
// command or picks; a click on empty space starts a selection window whose
// second click selects (left to right inside only, right to left crossing).
// A quick right click is Enter.
#include "cam/gui/window/ViewCam.h"

#include "cad/gui/ViewCadCommand.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "core/CrashReport.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

enum : int { IDS_OPPOSITE_CORNER = 62929, IDS_SELECTED = 62937 };

int MouseFlags(const QMouseEvent* event)
{
    int flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (event->buttons() & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// The list's kind mask narrowed by the view's selection filter while a pick runs.
class CFilteredPick
{
public:
    CFilteredPick(CDDKCurves& curves, int32_t filter) : m_curves(curves), m_kept(curves.kindMask)
    {
        curves.kindMask = int32_t(uint32_t(m_kept) & uint32_t(filter));
    }
    ~CFilteredPick() { m_curves.kindMask = m_kept; }
    CFilteredPick(const CFilteredPick&) = delete;
    CFilteredPick& operator=(const CFilteredPick&) = delete;

private:
    CDDKCurves& m_curves;
    int32_t m_kept;
};

} // namespace

int CViewCam::SelezionaEx(double x, double y, bool toggle)
{
    CDDKCurves* curves = Curves();
    if (!curves)
        return 0;
    std::vector<uint32_t> ids;
    {
        const CFilteredPick filtered(*curves, m_nKindMask);
        curves->PickAll(x, y, PickDistance(), ids, nullptr, nullptr, nullptr, false);
    }
    // The stock block is never picked.
    const auto hit = std::find_if(ids.begin(), ids.end(), [](uint32_t id) { return id != 1; });
    if (hit == ids.end())
        return 0;
    CElement* element = curves->FindById(int32_t(*hit));
    if (!element)
        return 0;
    element->SetSelected(toggle ? !element->IsSelected() : true, 0);
    return 1;
}

void CViewCam::Seleziona(double x1, double y1, double x2, double y2, bool toggle)
{
    CDDKCurves* curves = Curves();
    if (!curves)
        return;
    CSelectionRect rect;
    rect.left = std::min(x1, x2);
    rect.right = std::max(x1, x2);
    rect.top = std::max(y1, y2);
    rect.bottom = std::min(y1, y2);
    // Spanned from left to right: only what lies wholly inside.
    rect.window = x1 < x2;
    rect.toggle = toggle;
    rect.mode = 0;
    {
        const CFilteredPick filtered(*curves, m_nKindMask);
        curves->SelectByRectangle(rect);
    }
    FinishSelection();
}

void CViewCam::InterpretaPuntoUtente(double x, double y, int flags)
{
    CrashLogAddLine(FormatC("%.7lf, %.7lf", x, y));
    if (m_nCommand != 0) {
        if (!PointStep(CPointListPoint(x, y, 1)))
            PointBridgeStep(x, y);
        return;
    }
    CDDKCurves* curves = Curves();
    if (!curves)
        return;
    const bool shift = flags & MK_SHIFT;
    auto reportSelection = [&] {
        ShowMessage(FormatC(LoadString(IDS_SELECTED).c_str(), curves->CountSelected()));
        if (!m_strPendingWord.empty() && m_nCommandState == 246)
            WaitForSelectionText(m_strPendingWord, m_strWaitingPrompt);
        else if (m_pPanel) {
            m_pPanel->NewLine();
            m_pPanel->ShowPrompt({}, false, 1000);
        }
        RefreshView(false);
    };
    if (m_nRectStep == 2) {
        m_nRectStep = 0;
        Seleziona(m_dCorner1X, m_dCorner1Y, x, y, shift);
        reportSelection();
        return;
    }
    if (SelezionaEx(x, y, shift) == 1) {
        reportSelection();
        return;
    }
    m_nRectStep = 2;
    m_dCorner1X = x;
    m_dCorner1Y = y;
    m_ptRectStart = WorldToClient(x, y);
    ShowMessage(LoadString(IDS_OPPOSITE_CORNER));
    viewport()->update();
}

void CViewCam::OnLButtonDown(int, QPoint client)
{
    // A second press soon and near the first is a double click: with no
    // command it opens the selection's properties.
    const int64_t now = NowMs();
    const bool twice =
        now - m_cmd.lastLeftPress <= QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
        std::abs(client.x() - m_cmd.lastLeftPixel.x()) < 20 &&
        std::abs(client.y() - m_cmd.lastLeftPixel.y()) < 20;
    m_cmd.lastLeftPress = twice ? -100000 : now;
    m_cmd.lastLeftPixel = client;
    if (twice && m_nCommand == 0 && m_nRectStep == 0) {
        m_bClickArmed = 0;
        if (m_pPanel)
            m_pPanel->AppendText("PROPERTY", 1000);
        ExecuteCommandLine();
        return;
    }
    m_bClickArmed = 1;
}

void CViewCam::OnMButtonDown(int, QPoint client)
{
    const int64_t now = NowMs();
    if (now - m_cmd.lastMiddlePress <= QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        m_cmd.lastMiddlePress = -100000;
        m_zoom.extentsFitted = 0;
        OnZoomExtents();
        return;
    }
    m_cmd.lastMiddlePress = now;
    m_cmd.panLast = client;
    m_cmd.panning = 1;
}

void CViewCam::OnMButtonUp(int, QPoint client)
{
    PanTo(client);
    m_cmd.panning = 0;
}

void CViewCam::PanTo(QPoint client)
{
    if (!m_cmd.panning)
        return;
    const QPoint step = m_cmd.panLast - client;
    m_cmd.panLast = client;
    if (step.isNull())
        return;
    SetScrollPosition(m_state.scrollX + step.x(), m_state.scrollY + step.y(), true);
    viewport()->update();
}

void CViewCam::OnLButtonUp(int flags, QPoint client)
{
    if (!m_bClickArmed)
        return;
    m_bClickArmed = 0;
    double x = 0, y = 0;
    ClientToWorld(client.x(), client.y(), &x, &y);
    m_ptCursor = client;
    if (m_nCommand != 0) {
        CPointListPoint point(x, y, 1);
        ApplySnaps(point);
        x = point.x;
        y = point.y;
    }
    InterpretaPuntoUtente(x, y, flags);
}

void CViewCam::OnRButtonDown(int, QPoint)
{
    m_nRightPressMs = NowMs();
}

void CViewCam::OnRButtonUp(int flags, QPoint client)
{
    // A quick right click is Enter (with the option on); Shift never is.
    // Otherwise the release opens the context menu.
    const int64_t held = NowMs() - m_nRightPressMs;
    if (!g_Opzioni.APPLICA_RIGHTCLICK_ENTER || held > g_Opzioni.RitardoPopUpMenuMillisec ||
        (flags & MK_SHIFT)) {
        ShowContextMenu(client.x(), client.y());
        return;
    }
    if (!(flags & (MK_LBUTTON | MK_MBUTTON)))
        ExecuteCommandLine();
}

void CViewCam::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        Guarded("CViewCam::OnLButtonDown", [&] { OnLButtonDown(MouseFlags(event), at); });
    else if (event->button() == Qt::RightButton)
        Guarded("CViewCam::OnRButtonDown", [&] { OnRButtonDown(MouseFlags(event), at); });
    else if (event->button() == Qt::MiddleButton)
        Guarded("CViewCam::OnMButtonDown", [&] { OnMButtonDown(MouseFlags(event), at); });
    event->accept();
}

void CViewCam::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is another press.
    mousePressEvent(event);
}

void CViewCam::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        Guarded("CViewCam::OnLButtonUp", [&] { OnLButtonUp(MouseFlags(event), at); });
    else if (event->button() == Qt::RightButton)
        Guarded("CViewCam::OnRButtonUp", [&] { OnRButtonUp(MouseFlags(event), at); });
    else if (event->button() == Qt::MiddleButton)
        Guarded("CViewCam::OnMButtonUp", [&] { OnMButtonUp(MouseFlags(event), at); });
    event->accept();
}
