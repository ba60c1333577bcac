#pragma once

#include "cad/MouseWindow.h"
#include "cad/ViewState.h"
#include "cad/ZoomSteps.h"
#include "core/ColorRef.h"
#include "core/PointListPoint.h"
#include "core/SnapSettings.h"
#include "drawing/render/DrawCanvas.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CCadDrawing;
class CElement;
class CViewCad_EditPanel;
class QDialog;
class QTimer;

// The program-wide overlay switch: 1 normally; while a dialog or a running
// mode clears it, the 2D views draw no cross-hair, info boxes or cursor tips.
extern int g_nOverlaySwitch;

// Scroll requests of the 2D views, in the order of the scroll bars' codes.
enum : int {
    SB_LINELEFT = 0,
    SB_LINERIGHT = 1,
    SB_PAGELEFT = 2,
    SB_PAGERIGHT = 3,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
};

// The common base of the CAD and CAM views: a scroll area whose virtual page
// shows the world rectangle (the plain values in m_state), the command state
// both views share, the back buffer the drawing is rendered into, the keys,
// wheel and dialogs both handle alike, and the count of live 2D views. The
// window only reflects the state: every change goes through the state and
// then to the bars.
class CView2D : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CView2D(QWidget* parent = nullptr);
    ~CView2D() override;

    // The report of an exception a handler caught; the view ends idle.
    virtual void ReportException(const std::string& label, const std::exception* exception) = 0;
    // Runs a handler, reporting what it throws with the label.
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
    // "CViewCad::OnCommand" for the handler "OnCommand".
    std::string HandlerLabel(const char* handler) const;
    // The view's window is the main frame's active document window.
    bool IsInActiveFrame() const;
    // One tick of timer 1 (100 ms) or 2 (250 ms).
    void OnTimer(int id);

    // The zoom commands of the View menu.
    virtual void OnZoomIn() = 0;
    virtual void OnZoomOut() = 0;
    virtual void OnZoomExtents() = 0;
    virtual void OnEnlargeWorkingArea() = 0;
    virtual void OnZoomPrevious() = 0;
    // A modal dialog: IDOK or IDCANCEL (tests answer through m_dialogRunner).
    int RunDialog(QDialog& dialog);
    std::function<int(QDialog& dialog)> m_dialogRunner;

    // Enter, Escape and Backspace go to the command, the other keys of the
    // key table scroll or zoom.
    void OnKeyCommand(unsigned id, Qt::KeyboardModifiers modifiers);
    // The wheel zooms about the pointer; with Shift it scrolls up and down,
    // with Ctrl left and right.
    void OnWheel(int delta, Qt::KeyboardModifiers modifiers, QPoint at);
    // The key table's command for a key (0: none of its keys).
    static unsigned KeyCommand(int key, Qt::KeyboardModifiers modifiers);

    // The back buffer's visible part and the overlay.
    virtual void PaintWindow(QPainter& window) = 0;
    // The drawing with the page point origin at the device's (0, 0).
    void DrawDrawing(QPainter& painter, QPoint origin);

    // The page size in pixels; page and line steps from the main window.
    void SetPageSize(int cx, int cy);
    // With scroll the view shows the new position; without it only the
    // thumbs move (the caller repaints).
    void SetScrollPosition(int x, int y, bool scroll);
    void UpdateWorldSize() { m_state.UpdateWorldSize(); }
    void UpdateViewTransform() { m_state.UpdateViewTransform(); }
    void UpdateScrollSteps()
    {
        m_state.UpdateScrollSteps(false);
        m_state.UpdateViewTransform();
    }
    CDoubleRect GetClientWorldRect() const { return m_state.GetClientWorldRect(); }
    void ClientToWorld(int x, int y, double* wx, double* wy) const { m_state.ClientToWorld(x, y, wx, wy); }
    int WorldToPageX(double x) const { return m_state.page.WorldToPageX(x); }
    int WorldToPageY(double y) const { return m_state.page.WorldToPageY(y); }
    // A scroll request on one bar: the base moves the position by a line, a
    // page, to an end or (thumb tracking) to pos, and says whether it moved.
    virtual bool OnScroll(Qt::Orientation bar, int code, int pos);
    // A line scroll at the end of a bar: the page grows by a line and the
    // world's edge on that side moves out by as much, unless it reached the
    // limits (null: none). True when it grew (the caller redraws).
    bool GrowWorldAtScrollEnd(Qt::Orientation bar, int code, const CDoubleRect* limits);
    // The bars follow the state's page, steps and position (signals blocked).
    void SyncScrollBars();

    static int GetLiveViewCount() { return s_nLiveViews; }
    // The drawing rendered again at the next paint.
    virtual void RefreshView(bool force) = 0;
    // A switch of the view turned over, and the view redrawn.
    void ToggleAndRedraw(int& value);
    // The View menu's display switches both views have: the cursor tooltip,
    // the origin, the print area and the print tiling (which shows the area
    // with it), each redrawn. False for any other command.
    bool OnDisplaySwitch(unsigned id);
    void SetTokenMode(bool on);

    // The keyboard commands of both views' key table.
    enum : unsigned {
        ID_ENTER = 33153,
        ID_ESCAPE = 33154,
        ID_BACKSPACE = 33174,
        ID_CURSOR_LEFT = 33175,
        ID_CURSOR_UP = 33176,
        ID_CURSOR_RIGHT = 33192,
        ID_CURSOR_DOWN = 33193,
        ID_PAGE_UP = 33194,
        ID_PAGE_DOWN = 33195,
        ID_HOME = 33196,
        ID_END = 33197,
    };
    // The cursor, page, home and end keys: a scroll, or with Shift a zoom
    // about the cursor. False for any other command.
    bool OnNavigationKey(unsigned id, bool shift, bool ctrl);
    // A scroll request as a bar, key or wheel makes it: the view shows the
    // new position at once.
    virtual void ScrollCommand(Qt::Orientation bar, int code);

    CView2DState m_state;
    CZoomState m_zoom;
    CSnapSettings m_snap;
    CDrawCanvas m_canvas;
    // The drawing rendered in a buffer larger than the window; m_rcBuffer is
    // where it lies on the page.
    const QImage& GetBackBuffer() const { return m_backBuffer; }
    QImage m_backBuffer;
    QRect m_rcBuffer;
    int m_bBufferValid = 0;
    int64_t m_nLastRenderMs = 0;
    QPoint m_ptLastPaintScroll;
    int m_bPreviewShown = 0;
    COLORREF m_crBackground = RGB(255, 255, 255);
    // The colour and fill colour the view hands to what it creates and shows
    // in its Format combos: -1 ByLayer (ByBoundary for the fill), -2 ByBlock,
    // else a colour index. Kept here, not in the screen canvas, whose colour
    // state every paint resets.
    int m_nCurrentColor = -1;
    int m_nCurrentFillColor = -1;
    int m_bShowOrigin = 1;
    int m_bShowPrintArea = 0;
    int m_bShowPrintTiling = 0;
    int m_bShowRaster = 0;
    // The pointer's place in the viewport; (-1, -1) once it has left.
    QPoint m_ptCursor{-1, -1};
    // The pointer is over the drawing (or held by it while dragging): what
    // follows it (the cross-hair, rubber bands, a selection window, tips)
    // shows only then.
    bool PointerInView() const;
    // Where the pointer is over the viewport now; nothing while it is over
    // another window (the command line, a scroll bar, a dialog).
    std::optional<QPoint> PointerOverViewport() const;
    // The pointer's client position (tests place it).
    std::function<QPoint()> m_pointerPos;
    // Clocks and input state, which tests replace.
    std::function<int64_t()> m_clockMs;
    std::function<std::time_t()> m_clockSeconds;
    std::function<Qt::KeyboardModifiers()> m_keyState;
    std::function<Qt::MouseButtons()> m_buttonState;
    // The command state the two views share.
    int m_nStepCode = 0;
    // A window spanned by two clicks, between them. Its first corner stays in
    // drawing units: a zoom, scroll or pan before the second click moves the
    // band with the drawing, so what the second click takes is what the band
    // showed.
    void OpenMouseWindow(const CPointListPoint& first, EMouseWindow kind);
    void CloseMouseWindow();
    bool IsMouseWindowOpen() const { return m_mouseWindowKind.has_value(); }
    const CPointListPoint& MouseWindowCorner() const { return m_mouseWindowCorner; }
    // The band up to the cursor's drawing point, where the second click
    // would land.
    void FollowMouseWindow(const CPointListPoint& cursor);
    // The band's region (empty while closed or without area).
    CElement& MouseWindowBand() { return *m_mouseWindowBand; }
    const CElement& MouseWindowBand() const { return *m_mouseWindowBand; }
    // Typed letters are upper-cased and read as command words.
    int m_bTokenMode = 1;
    int m_nInputState = 0;
    std::string m_strPendingWord;
    CPointListPoint m_points[3];

signals:
    // The pointer's coordinates for the status bar.
    void StatusText(const QString& text);
    // A drawing aid was switched: the snap bar shows it.
    void SnapSwitchesChanged();

protected:
    // The class name the handlers' reports start with ("CViewCad").
    virtual const char* ReportName() const = 0;
    virtual CViewCad_EditPanel* KeyPanel() const = 0;
    virtual void RunTypedLine() = 0;
    virtual void CancelFromKey() = 0;
    virtual void OnTypedText(const QString& text) = 0;
    virtual void OnTimerTick(int id) = 0;
    // Timers 1 and 2 ticking.
    void StartTimers();
    // The page a new view starts with (the first view's lower than the
    // later ones'), before its first update.
    void SetConstructionPage();
    // The world fitted to the first update's page, at least 100 pixels each
    // way; false when the main window had no size yet.
    bool FitWorldToFirstPage();
    // The paint background: white under a raster shown, else the option's colour.
    void ChooseBackground(const CCadDrawing* drawing, int optionColour);
    // The visible part of the page from the back buffer, rendered again first
    // when it is stale or does not cover what shows.
    void CopyFromBackBuffer(QPainter& window, const QRect& visible);
    void RenderBackBuffer();
    virtual void DrawDDK_Video(QPainter& painter, const CViewTransform& view, const QRect& device) = 0;
    // The screen canvas for this background: no paper output, contrast colours.
    void PrepareScreenCanvas();
    // The screen canvas set for a render onto the painter, and released after.
    void BeginScreenCanvas(QPainter& painter, const CViewTransform& view, const CDoubleRect& visible);
    void EndScreenCanvas();
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The navigation keys belong to the view, whatever the frame's shortcuts.
    bool event(QEvent* event) override;
    // The pointer leaving the drawing takes what follows it away.
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // The view tells double clicks apart itself: a second press is a press.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The main window's client size, which the scroll steps follow.
    QSize MainClientSize() const;
    // A scroll bar's action as a scroll request.
    virtual void OnScrollBarAction(Qt::Orientation bar, int action);
    int64_t NowMs() const;
    std::time_t NowSeconds() const;
    Qt::KeyboardModifiers KeyState() const;
    Qt::MouseButtons ButtonState() const;
    // Zooms by the factor about the cursor.
    virtual void ZoomAtCursor(double factor) = 0;
    // The view's handling of a pointer move, run again where the pointer
    // stands.
    virtual void RepeatPointerMove() = 0;
    // The view moved under a pointer that stayed: an open mouse window's far
    // corner follows the pointer to its new drawing point.
    void ViewMovedUnderPointer();

private:
    static int s_nLiveViews;
    std::optional<EMouseWindow> m_mouseWindowKind;
    CPointListPoint m_mouseWindowCorner;
    std::unique_ptr<CElement> m_mouseWindowBand;
    bool m_bRepeatingMove = false;
    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;
};

// The string-table format formatId filled with the text textId.
std::string FormatStringId(int formatId, int textId);
// The main frame's MDI client rectangle; the screen's without one.
RECT MdiClientRect();
