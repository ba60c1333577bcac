#pragma once

#include "cad/ViewState.h"
#include "core/PointListPoint.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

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
// both views share, and the count of live 2D views. The window only reflects
// the state: every change goes through the state and then to the bars.
class CView2D : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CView2D(QWidget* parent = nullptr);
    ~CView2D() override;

    // The page size in pixels; page and line steps from the main window.
    void SetPageSize(int cx, int cy);
    // With scroll the view shows the new position; without it only the
    // thumbs move (the caller repaints).
    void SetScrollPosition(int x, int y, bool scroll);
    void UpdateWorldSize() { m_state.UpdateWorldSize(); }
    void UpdateViewTransform() { m_state.UpdateViewTransform(); }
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
    // Clocks and input state, which tests replace.
    std::function<int64_t()> m_clockMs;
    std::function<std::time_t()> m_clockSeconds;
    std::function<Qt::KeyboardModifiers()> m_keyState;
    std::function<Qt::MouseButtons()> m_buttonState;
    // The command state the two views share.
    int m_nStepCode = 0;
    int m_nInputState = 0;
    std::string m_strPendingWord;
    CPointListPoint m_points[3];
    int m_bDrawingInProgress = 0;
    int m_nCurrentPrintPage = 1;
    int m_nPrintPageCount = 0;

protected:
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

private:
    static int s_nLiveViews;
};

// The string-table format formatId filled with the text textId (once, or
// twice for formats with two "%s").
std::string FormatStringId(int formatId, int textId);
std::string FormatStringId2(int formatId, int textId);
