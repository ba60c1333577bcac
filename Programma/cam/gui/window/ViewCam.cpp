// The CAM view: construction, first update, the exception report, keys,
// typing and the window events that reach the handlers.
#include "cam/gui/window/ViewCam.h"
#include "ui/InfoBox.h"

#include "cad/ViewLayout.h"
#include "cad/gui/ChildFrameCad.h"
#include "cad/gui/ViewCad_EditPanel.h"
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

CViewCam::CViewCam(CDocCam* document, QWidget* parent) : CView2D(parent), m_pDocument(document)
{
    m_tLastViewPush = NowSeconds();
    SetConstructionPage();
    if (m_pDocument)
        m_pDocument->AddCamView(this);
    RegisterOptionsView(this);
    viewport()->setCursor(Qt::ArrowCursor);
    m_snap.Load();
    m_canvas.snapList = &m_cmd.osnap.GetHolder();
}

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
    StartTimers();
    m_bZoomExtentsPending = 1;
}

void CViewCam::FitStock()
{
    CCamDrawing* drawing = GetDrawing();
    m_state.world = drawing ? drawing->m_rcStock : CDoubleRect();
    if (!(m_state.world.Width() > 0) || !(m_state.world.Height() > 0))
        m_state.world = CDoubleRect(0, 200, 300, 0);
    UpdateWorldSize();
    FitWorldToFirstPage();
}

void CViewCam::ReportException(const std::string& label, const std::exception* exception)
{
    if (exception)
        ReportCaughtException(label, *exception);
    else
        ReportCaughtException(label);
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
    const std::string typed = m_pPanel->GetTypedText();
    m_pPanel->NewLine();
    Guarded(("CViewCam::InterpretaComandoUtente - " + typed).c_str(),
            [&] { InterpretaComandoUtente(typed); });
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

CViewCad_EditPanel* CViewCam::KeyPanel() const
{
    return m_pPanel;
}

const CColorTable* CViewCam::GetViewPalette() const
{
    CCamDrawing* drawing = GetDrawing();
    return drawing ? &drawing->m_colors : nullptr;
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
