// The CAD view: construction, first update, destruction, the exception
// report and the window events that reach the handlers.
#include "cad/gui/ViewCad.h"
#include "ui/DotCursor.h"

#include "cad/ViewLayout.h"
#include "cad/calc/VCalcParser.h"
#include "cad/gui/ChildFrameCad.h"
#include "cad/gui/DocCad.h"
#include "cad/gui/ViewCadClipboard.h"
#include "cad/gui/ViewCadFormat.h"
#include "cad/gui/ViewCad_EditPanel.h"
#include "core/CrashReport.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/ColorTable.h"
#include "ui/InfoBox.h"
#include "ui/MainWindow.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>

namespace {

enum : int { IDS_UNSELECTED = 63316 };

} // namespace

CViewCad::CViewCad(CDocCad* document, QWidget* parent) : CView2D(parent), m_pDocument(document)
{
    // The rubber bands share the drawing's layers and styles, so that copies
    // keep theirs on their way back into the drawing.
    CDDKCurves* curves = Curves();
    for (auto& list : m_rubberBands)
        list = curves ? std::make_unique<CDDKCurves>(curves) : std::make_unique<CDDKCurves>();
    m_trackingLines = std::make_unique<CDDKCurves>();
    m_calculator = std::make_unique<CVCalcParser>();
    m_evaluator = [this](const std::string& text, double* value) {
        return m_calculator->EvaluateOrReport(text, value);
    };
    m_dTolerance = g_Opzioni.TollUnits;

    // The first CAD or CAM view gets a page lower than the later ones.
    m_tLastHistoryPush = NowSeconds();
    SetConstructionPage();
    m_canvas.snapList = &m_snaps.GetHolder();
    m_snap.Load();
    m_nSavedSnapTypes = m_snap.m_nObjectSnapKinds;
    if (m_pDocument)
        m_pDocument->AddView(this);
    RegisterOptionsView(this);
    viewport()->setCursor(Qt::ArrowCursor);
}

CViewCad::~CViewCad()
{
    UnregisterOptionsView(this);
    if (m_pDocument) {
        if (m_bInitialised)
            --m_pDocument->m_nViewCount;
        m_pDocument->RemoveView(this);
    }
}

CCadDrawing* CViewCad::GetDrawing() const
{
    return m_pDocument ? m_pDocument->GetDrawing() : nullptr;
}

CDrawingArray* CViewCad::GetDrawingArray() const
{
    return m_pDocument ? m_pDocument->GetDrawingArray() : nullptr;
}

void CViewCad::OnInitialUpdate()
{
    CCadDrawing* drawing = GetDrawing();
    if (m_pDocument)
        ++m_pDocument->m_nViewCount;
    m_bInitialised = true;
    FitFirstPage();
    m_bShowRaster = drawing && !drawing->m_strRasterFile.empty() ? 1 : 0;
    StartTimers();
    CViewCadFormat::Attach(*this);
    InstallClipboardCommands(*this);
    EndCommand(false, false, false, false);
}

void CViewCad::FitFirstPage()
{
    CCadDrawing* drawing = GetDrawing();
    m_state.world = drawing ? drawing->m_rcView : CDoubleRect();
    // A drawing that keeps no view shows its extents, or an A4 sheet.
    if (!(m_state.world.Width() > 0) || !(m_state.world.Height() > 0)) {
        CDoubleRect extents(0, 210, 297, 0);
        if (drawing)
            drawing->GetZoomAllRect(extents);
        m_state.world = extents;
    }
    UpdateWorldSize();
    // A main window not laid out yet (a drawing opened while the program
    // starts): the fit follows once the view has its size.
    m_bFitOnFirstSize = !FitWorldToFirstPage();
    m_firstFit = std::make_unique<CFirstFit>(
        CFirstFit{m_state.world, m_state.pageWidth, m_state.pageHeight, m_state.scrollX, m_state.scrollY});
}

bool CViewCad::ShowsFirstFit() const
{
    if (!m_firstFit)
        return false;
    const CDoubleRect& w = m_firstFit->world;
    return w.left == m_state.world.left && w.top == m_state.world.top && w.right == m_state.world.right &&
           w.bottom == m_state.world.bottom && m_firstFit->pageWidth == m_state.pageWidth &&
           m_firstFit->pageHeight == m_state.pageHeight && m_firstFit->scrollX == m_state.scrollX &&
           m_firstFit->scrollY == m_state.scrollY;
}

void CViewCad::ReportException(const std::string& label, const std::exception* exception)
{
    if (exception)
        ReportCaughtException(label, *exception);
    else
        ReportCaughtException(label);
    // The report itself never fails: whatever state the command was in, the
    // view ends idle on a new prompt line.
    try {
        ClearDynamicElements();
        if (CCadDrawing* drawing = GetDrawing()) {
            drawing->ResetUsers();
            drawing->ResetUndoState();
        }
        EndCommand(true, true, false, true);
    } catch (...) {
        m_nInputState = m_nStepCode = 0;
    }
}

void CViewCad::ClearDynamicElements()
{
    for (int i = 0; i < 4; ++i)
        m_rubberBands[i]->RemoveAll();
    m_trackingLines->RemoveAll();
    for (CElement& element : m_tempElements)
        element.Clear(false, false);
    CloseMouseWindow();
    m_grabbedIds.clear();
    m_nCopyCount = 0;
}

void CViewCad::ClearTemporaryElements()
{
    for (CElement& element : m_tempElements)
        element.Clear(false, false);
    // 0 on a light background, -1 on a dark one.
    m_tempElements[1].SetColor(int16_t(m_canvas.contrastColor & 0xFFFF));
}

void CViewCad::DeselectAll(bool report)
{
    CCadDrawing* drawing = GetDrawing();
    if (!drawing || !drawing->GetCurves())
        return;
    if (report && m_pPanel)
        m_pPanel->ShowPrompt(
            FormatC(LoadString(IDS_UNSELECTED).c_str(), drawing->GetCurves()->CountSelected()), false, 1000);
    drawing->GetCurves()->SelectAll(false, 0);
    RefreshView(false);
}

void CViewCad::ApplyViewOptions(bool undoDepthChanged)
{
    CCadDrawing* drawing = GetDrawing();
    if (drawing && undoDepthChanged)
        drawing->SetUndoLevels(g_Opzioni.MaxNumUndo);
    if (drawing && drawing->GetCurves())
        drawing->GetCurves()->RefreshAll();
    if (m_pPanel)
        m_pPanel->ApplyColorsAndFont();
    RefreshView(false);
}

const CColorTable* CViewCad::GetViewPalette() const
{
    CCadDrawing* drawing = GetDrawing();
    return drawing ? &drawing->m_colors : nullptr;
}

void CViewCad::UpdateCursorShape()
{
    if (m_bForceArrow || !m_bActiveView)
        viewport()->setCursor(Qt::ArrowCursor);
    else
        viewport()->setCursor(MakeDotCursor());
}

void CViewCad::resizeEvent(QResizeEvent* event)
{
    CView2D::resizeEvent(event);
    // A window opened before the program's window had its size, or whose
    // frame gave room to toolbars and window tabs after it opened, fits its
    // drawing again, as long as the user has not zoomed or scrolled since.
    if ((m_bFitOnFirstSize || ShowsFirstFit()) && m_state.clientWidth >= 100 && m_state.clientHeight >= 100) {
        FitFirstPage();
        RefreshView(false);
    }
    // The next zoom to extents fits again.
    m_zoom.extentsFitted = 0;
}
