#pragma once

#include "app/MyView.h"
#include "app/OptionsViews.h"
#include "cad/ZoomSteps.h"
#include "cad/gui/View2D.h"
#include "cam/draw/ToolpathDisplay.h"
#include "cam/gui/window/DocCam.h"
#include "core/ColorRef.h"
#include "drawing/files/ViewRecords.h"
#include "drawing/render/DrawCanvas.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <string>

class CCamDrawing;
class CViewCam_EditPanel;
class QTimer;

// The view of a CAM window: the CAM drawing (stock block, curves, bridges,
// toolpaths) on the virtual page of the 2D view base. Its behaviour is
// split by concern: lifecycle, keys and typing (ViewCam.cpp), timers and the
// crash-recovery backup (ViewCamTimer.cpp), painting (ViewCamPaint.cpp),
// zoom and scrolling (ViewCamNavigation.cpp). Handlers take plain values;
// keyboard and clock state are read through replaceable functions.
class CViewCam : public CView2D, public CMyView, public IZoomHost, public IOptionsView
{
    Q_OBJECT
public:
    explicit CViewCam(CDocCam* document, QWidget* parent = nullptr);
    ~CViewCam() override;

    CDocCam* GetDocument() const override { return m_pDocument; }
    CCamDrawing* GetDrawing() const;
    CViewCam_EditPanel* GetEditPanel() const { return m_pPanel; }
    void SetEditPanel(CViewCam_EditPanel* panel) { m_pPanel = panel; }
    bool IsInActiveFrame() const;

    // --- lifecycle, timers, typing ---
    void OnInitialUpdate();
    void OnTimer(int id);
    void ReportException(const std::string& label, const std::exception* exception);
    template <class Handler> void Guarded(const char* label, Handler&& handler)
    {
        try {
            handler();
        } catch (const std::exception& e) {
            ReportException(label, &e);
        } catch (...) {
            ReportException(label, nullptr);
        }
    }
    // Characters typed in the view go to the command line.
    void OnChar(const std::string& text);
    void OnKeyCommand(unsigned id, Qt::KeyboardModifiers modifiers);
    void OnWheel(int delta, Qt::KeyboardModifiers modifiers, QPoint at);
    // Enter on the command line: the typed words (command words come with
    // the command interpreter; until then a new prompt line).
    void ExecuteCommandLine();
    std::string FormatNumber(double value) const;

    // --- navigation ---
    void RefreshView(bool force);
    bool OnScroll(Qt::Orientation bar, int code, int pos) override;
    void ScrollCommand(Qt::Orientation bar, int code);
    void Zoom(double factor, bool atCursor);
    // False after falling back to the extents (drawing limits).
    bool ZoomOutPercent(int percent);
    // A rectangle too small to mean anything is ignored.
    void ZoomToWorldRect(const CDoubleRect& rect, bool redraw);
    void OnZoomIn() { Zoom(1.5, false); }
    void OnZoomOut() { Zoom(0.666, false); }
    void OnEnlargeWorkingArea();
    void OnZoomExtents();
    void OnZoomPrevious();
    void OnShowGrid();
    QPoint WorldToClient(double x, double y) const;

    // --- painting ---
    void PaintWindow(QPainter& window);
    void DrawDrawing(QPainter& painter, QPoint origin);
    void DrawDDK_Video(QPainter& painter, const CViewTransform& view, const QRect& device);
    void DisegnaElementiDinamici(QPainter& painter);
    const QImage& GetBackBuffer() const { return m_backBuffer; }

    // --- IZoomHost ---
    const CDoubleRect* GetZoomLimits() const override;
    void SyncScrollBars() override { CView2D::SyncScrollBars(); }
    void RedrawNow() override;
    void RefreshView() override { RefreshView(false); }
    void ZoomExtents() override { OnZoomExtents(); }

    // --- IOptionsView ---
    Kind GetOptionsViewKind() const override { return Kind::cam; }
    void ApplyViewOptions(bool undoDepthChanged) override;
    const CColorTable* GetViewPalette() const override;

    // Clocks, input state and the backup starter, which tests replace.
    std::function<int64_t()> m_clockMs;
    std::function<std::time_t()> m_clockSeconds;
    std::function<Qt::KeyboardModifiers()> m_keyState;
    std::function<Qt::MouseButtons()> m_buttonState;

    int m_bShowGrid = 0;
    int m_bShowOrigin = 1;
    int m_bShowRaster = 0;
    int m_bRedrawPending = 0;
    int m_bTypeToCommandLine = 1;
    int m_bTokenMode = 1;
    int m_bZoomExtentsPending = 0;
    int m_bCursorSet = 0;
    int m_bAutoRefresh = 1;
    int m_bRefreshDue = 0;
    int64_t m_nRefreshTick = 0;
    int m_nDecimals = 1;
    double m_dBridgeLength = 5.0;
    double m_dBridgeHeight = 2.0;
    double m_dMinBridgeLength = 0.5;
    double m_dMinBridgeHeight = 0.1;
    int m_nSelectedToolpath = -1;
    CViewHistory m_viewHistory;
    std::time_t m_tLastViewPush = 0;
    CZoomState m_zoom;
    CToolpathDisplay m_toolpathDisplay;
    QPoint m_ptCursor{-1, -1};

    // The painter's state.
    QImage m_backBuffer;
    QRect m_rcBuffer;
    int m_bBufferValid = 0;
    int m_nPaintCount = 0;
    int64_t m_nLastRenderMs = 0;
    COLORREF m_crBackground = RGB(255, 255, 255);
    CDrawCanvas m_canvas;

signals:
    void StatusText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void OnScrollBarAction(Qt::Orientation bar, int action) override;

private:
    int64_t NowMs() const;
    std::time_t NowSeconds() const;
    Qt::KeyboardModifiers KeyState() const;
    Qt::MouseButtons ButtonState() const;
    void OnTimerTick(int id);
    void StartBackupIfDue();
    void FitStock();
    void RenderBackBuffer();
    void DrawGrid(QPainter& painter, const CViewTransform& view, const QRect& device);
    void DrawBridges(QPainter& painter, const CViewTransform& view);
    void DrawEmptyHint(QPainter& painter, const CViewTransform& view);
    void DrawCursorXor(QPainter& painter, QPoint at);

    CDocCam* m_pDocument = nullptr;
    CViewCam_EditPanel* m_pPanel = nullptr;
    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;
    bool m_bInitialised = false;
};
