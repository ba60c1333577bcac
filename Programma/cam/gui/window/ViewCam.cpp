// The CAM view: construction, first update, the exception report, keys,
// typing and the window events that reach the handlers.
#include "cam/gui/window/ViewCam.h"
#include "ui/InfoBox.h"

#include "cad/ViewLayout.h"
#include "cad/gui/ChildFrameCad.h"
#include "cad/gui/ViewCad.h"
#include "cam/gui/window/ChildFrameCam.h"
#include "cam/gui/window/DocCam.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "cam/window/CamViewRules.h"
#include "core/CrashReport.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/ColorTable.h"
#include "ui/DotCursor.h"
#include "ui/MainWindow.h"
#include "ui/menu/NewFrame.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <chrono>

namespace {

// Gives the space for child windows in RECT form, whose right and bottom edges lie one past the
// last pixel. QRect::right() is left + width - 1, so an area 800 wide starting at 0 reports 799
// and needs the + 1 to give 800.
RECT MdiClientRect()
{
    if (auto* frame = qobject_cast<CNewMDIFrameWnd*>(GetMainWindow())) {
        const QRect r = frame->GetMdiArea()->rect();
        if (!r.isEmpty())
            return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }
    // With no MDI frame, or while its area is still empty, the primary screen's free area stands
    // in, moved to the origin; with no screen at all the size is 1024 by 768.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return RECT{0, 0, r.width(), r.height()};
}

} // namespace

// The view registers itself with the document and with the options views here, and the destructor
// undoes both. The document may be null, so each use of it is tested.
CViewCam::CViewCam(CDocCam* document, QWidget* parent) : CView2D(parent), m_pDocument(document)
{
    const CStartPage page =
        ConstructionPageSize(CChildFrameCad::GetSystemMetrics(), MdiClientRect(), GetLiveViewCount() == 1);
    m_tLastViewPush = NowSeconds();
    SetPageSize(page.width, page.height);
    m_zoom.maxPageSize = 200000000;
    if (m_pDocument)
        m_pDocument->AddCamView(this);
    RegisterOptionsView(this);
    viewport()->setCursor(Qt::ArrowCursor);
    m_snap.Load();
    // The canvas keeps a pointer into m_cmd, a member of this same view, so the list is shared
    // with the running command and not owned by the canvas.
    m_canvas.snapList = &m_cmd.osnap.GetHolder();
}

// The document's view count drops only if OnInitialUpdate raised it: a view destroyed before its
// first update was never counted.
CViewCam::~CViewCam()
{
    UnregisterOptionsView(this);
    if (m_pDocument) {
        if (m_bInitialised)
            --m_pDocument->m_nViewCount;
        m_pDocument->RemoveCamView(this);
    }
}

CCamDrawing* CViewCam::GetDrawing() const
{
    return m_pDocument ? m_pDocument->GetCamDrawing() : nullptr;
}

// Climbs the parent chain to the nearest CAM child frame, and that frame alone decides. A view in
// no such frame, or in a frame outside an MDI area, counts as not active.
bool CViewCam::IsInActiveFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CChildFrameCam*>(w))
            return frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame;
    return false;
}

// Call once per view: each call raises the document's view count, while the destructor lowers it
// by one. It fits the stock first, then takes number format and bridge sizes from the drawing's
// units; without a drawing the units count as not inches.
void CViewCam::OnInitialUpdate()
{
    if (m_pDocument)
        ++m_pDocument->m_nViewCount;
    m_bInitialised = true;
    FitStock();
    CCamDrawing* drawing = GetDrawing();
    m_bShowRaster = drawing && !drawing->m_strRasterFile.empty() ? 1 : 0;
    const CCamUnitValues units = CamUnitValues(drawing && drawing->IsInches());
    m_nDecimals = units.decimals;
    m_dBridgeLength = units.bridgeLength;
    m_dBridgeHeight = units.bridgeHeight;
    m_dMinBridgeLength = units.minBridgeLength;
    m_dMinBridgeHeight = units.minBridgeHeight;
    if (!m_timer1) {
        // Both timers are children of the view, so Qt deletes them with it.
        m_timer1 = new QTimer(this);
        m_timer2 = new QTimer(this);
        connect(m_timer1, &QTimer::timeout, this, [this] { OnTimer(1); });
        connect(m_timer2, &QTimer::timeout, this, [this] { OnTimer(2); });
    }
    m_timer1->start(100);
    m_timer2->start(250);
    // FitStock gave only a first placement; this flag leaves the fit to the extents to a later
    // timer tick.
    m_bZoomExtentsPending = 1;
}

void CViewCam::FitStock()
{
    CCamDrawing* drawing = GetDrawing();
    m_state.world = drawing ? drawing->m_rcStock : CDoubleRect();
    // Written as a negated "greater than" so that a NaN size fails the test as well as a zero or
    // negative one. The fallback world is 300 wide and 200 high.
    if (!(m_state.world.Width() > 0) || !(m_state.world.Height() > 0))
        m_state.world = CDoubleRect(0, 200, 300, 0);
    UpdateWorldSize();
    CStartPage page = FirstUpdatePageSize(CChildFrameCad::GetSystemMetrics(), MdiClientRect());
    // The fit needs a page of some size, so each side is at least 100: a computed 60 by 400
    // becomes 100 by 400.
    page.width = std::max(page.width, 100);
    page.height = std::max(page.height, 100);
    FitWorldToPage(m_state.world, page.width, page.height);
    UpdateWorldSize();
    SetPageSize(page.width, page.height);
    m_state.UpdateScrollSteps(false);
    m_state.UpdateViewTransform();
}

// Reports first, then ends the running step so that the view can take a new command.
void CViewCam::ReportException(const std::string& label, const std::exception* exception)
{
    if (exception)
        ReportCaughtException(label, *exception);
    else
        ReportCaughtException(label);
    // The cleanup works on the drawing and panel that may have caused the exception, so it can
    // throw too. A throw in ResetUsers would skip the step reset below, which is why the handler
    // repeats it.
    try {
        if (CCamDrawing* drawing = GetDrawing()) {
            drawing->ResetUsers();
            drawing->ResetUndoState();
        }
        m_nStepCode = m_nInputState = 0;
        if (m_pPanel)
            m_pPanel->ShowPrompt({}, false, 1000);
        RefreshView(false);
    } catch (...) {
        m_nStepCode = m_nInputState = 0;
    }
}

std::string CViewCam::FormatNumber(double value) const
{
    return FormatCamNumber(value, m_nDecimals);
}

// Typing is dropped while the left or middle button is held. A filtered result of "\r\n" runs the
// line; other text is appended to what the panel holds.
void CViewCam::OnChar(const std::string& text)
{
    if (!m_pPanel || (ButtonState() & (Qt::LeftButton | Qt::MiddleButton)))
        return;
    const std::string typed = CamTypedCharacters(text, m_bTypeToCommandLine != 0);
    if (typed.empty())
        return;
    if (typed == "\r\n") {
        ExecuteCommandLine();
        return;
    }
    m_pPanel->SetText(m_pPanel->GetText() + typed);
}

void CViewCam::ExecuteCommandLine()
{
    if (!m_pPanel)
        return;
    // The text must be read before NewLine moves the panel on to a fresh line.
    const std::string typed = m_pPanel->GetTypedText();
    m_pPanel->NewLine();
    Guarded(("CViewCam::InterpretaComandoUtente - " + typed).c_str(),
            [&] { InterpretaComandoUtente(typed); });
}

void CViewCam::OnKeyCommand(unsigned id, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier, ctrl = modifiers & Qt::ControlModifier;
    switch (id) {
    case ID_ENTER:
        // The same button test as in OnChar, so Enter cannot run a line in the middle of a drag.
        // Escape has no such test and cancels at any time.
        if (!(ButtonState() & (Qt::LeftButton | Qt::MiddleButton)))
            ExecuteCommandLine();
        break;
    case ID_ESCAPE:
        CancelCommand();
        break;
    case ID_BACKSPACE:
        if (m_pPanel)
            m_pPanel->OnBackspace();
        break;
    default:
        OnNavigationKey(id, shift, ctrl);
        break;
    }
}

// Shift scrolls vertically and wins if Ctrl is held too; Ctrl alone scrolls horizontally. In the
// Windows API the LEFT and RIGHT line codes have the same values as UP and DOWN, so one pair
// serves both bars.
void CViewCam::OnWheel(int delta, Qt::KeyboardModifiers modifiers, QPoint at)
{
    if (modifiers & Qt::ShiftModifier) {
        ScrollCommand(Qt::Vertical, delta > 0 ? SB_LINELEFT : SB_LINERIGHT);
    } else if (modifiers & Qt::ControlModifier) {
        ScrollCommand(Qt::Horizontal, delta > 0 ? SB_LINELEFT : SB_LINERIGHT);
    } else {
        // Zoom takes its fixed point from m_ptCursor, so the wheel's position must be stored
        // first.
        m_ptCursor = at;
        Zoom(delta > 0 ? 1.5 : 0.7, true);
    }
}

void CViewCam::ApplyViewOptions(bool undoDepthChanged)
{
    CCamDrawing* drawing = GetDrawing();
    if (drawing && undoDepthChanged)
        drawing->SetUndoLevels(g_Opzioni.MaxNumUndo);
    if (m_pPanel)
        m_pPanel->ApplyColorsAndFont();
    RefreshView(false);
}

// The palette belongs to the drawing, so the pointer is good only as long as the drawing lives.
const CColorTable* CViewCam::GetViewPalette() const
{
    CCamDrawing* drawing = GetDrawing();
    return drawing ? &drawing->m_colors : nullptr;
}

void CViewCam::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    PaintWindow(painter);
}

void CViewCam::resizeEvent(QResizeEvent* event)
{
    CView2D::resizeEvent(event);
    m_zoom.extentsFitted = 0;
    // A window opened among others, or before the program's window had its
    // size, gets its final size after its first fit.
    if (m_bInitialised && m_firstFit == ViewPlacement())
        m_bZoomExtentsPending = 1;
}

// The eight numbers that fix what the view shows. resizeEvent compares them exactly with the first
// fit, so one scroll step or zoom since then is enough to stop the automatic refit.
std::array<double, 8> CViewCam::ViewPlacement() const
{
    const CDoubleRect& w = m_state.world;
    return {w.left,
            w.top,
            w.right,
            w.bottom,
            double(m_state.pageWidth),
            double(m_state.pageHeight),
            double(m_state.scrollX),
            double(m_state.scrollY)};
}

void CViewCam::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    // A purely horizontal wheel movement has a y of 0; its x is used instead.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    Guarded("CViewCam::OnMouseWheel",
            [&] { OnWheel(delta, event->modifiers(), event->position().toPoint()); });
    event->accept();
}

// Command keys are tried before text, so a key with both meanings acts as a command. Text typed
// with Ctrl or Alt is left to the base class.
void CViewCam::keyPressEvent(QKeyEvent* event)
{
    if (const unsigned id = CViewCad::KeyCommand(event->key(), event->modifiers())) {
        Guarded("CViewCam::OnCommand", [&] { OnKeyCommand(id, event->modifiers()); });
        return;
    }
    if (!event->text().isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Guarded("CViewCam::OnChar", [&] { OnChar(event->text().toStdString()); });
        return;
    }
    CView2D::keyPressEvent(event);
}

bool CViewCam::event(QEvent* event)
{
    // Qt sends ShortcutOverride before it triggers a shortcut. Accepting it makes the key arrive
    // in keyPressEvent, so a menu shortcut on the same key does not take it away from the view.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (CViewCad::KeyCommand(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return CView2D::event(event);
}

void CViewCam::leaveEvent(QEvent* event)
{
    // A point outside the viewport marks the pointer as gone, and the repaint then draws the view
    // with that position.
    m_ptCursor = QPoint(-1, -1);
    viewport()->update();
    CView2D::leaveEvent(event);
}
