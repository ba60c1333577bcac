#pragma once

#include "core/DoubleRect.h"
#include "drawing/element/Element.h"
#include "drawing/render/DrawCanvas.h"
#include "fuselage/views/ViewMath.h"
#include "ui/ScrollPanel.h"

#include <QImage>

#include <functional>
#include <string>

class CCadDrawing;

// What the editor views and the drawing preview share: a drawing fitted into
// a scrolled page, zoom steps, and a paint in two layers. The cached layer
// (the raster background, the costliest to paint) is rendered into a back
// buffer up to four times the screen and only again when it was invalidated
// or scrolling brought a corner of the client area out of it; the dynamic
// layer (vector drawing, cursor, rubber bands) is painted over it each time.
class CDrawingViewBase : public CScrollPanel
{
    Q_OBJECT

public:
    explicit CDrawingViewBase(QWidget* parent = nullptr);
    ~CDrawingViewBase() override;

    // The drawing the view shows; null paints white.
    virtual CCadDrawing* GetViewDrawing() const = 0;

    // The page made the window's size (less 4 pixels, and less the rows the
    // view keeps for itself at the bottom), the extents forgotten. Asked
    // while the window is not shown (it has no size of its own yet), the fit
    // is made again when it shows.
    void FitToWindow();
    // One zoom step (ComputeZoom), around the cursor or the window's centre.
    void ZoomBy(double factor, bool aroundCursor);
    // A wheel over the view's window zooms around the cursor: in for a
    // positive delta. False when the point lies outside.
    bool ZoomOnMouseWheel(int delta, const QPoint& globalPos);
    // The cached layer rendered again and the window painted now.
    void RedrawNow();
    // The background picture faded by t (0 keeps it, 255 and more hides it).
    void SetImageTransparency(int t);
    int GetImageTransparency() const { return m_nImageTransparency; }
    // Both buffers dropped; the next paint makes them again.
    void FreeBackBuffers();

    const CViewMapping& Mapping() const { return m_mapping; }
    CViewMapping& Mapping() { return m_mapping; }
    const CDoubleRect& GetExtents() const { return m_rcExtents; }
    // The back buffer's place, for the tests of its rules.
    const CBackBufferPlace& GetBackBufferPlace() const { return m_cache; }
    // How a back buffer of the factor is tried; tests refuse sizes.
    std::function<bool(const QSize& size)> m_canCreateBuffer;

protected:
    // The rectangle fitted into the page, in drawing units (DrawDDK_Video).
    virtual CDoubleRect ComputeExtents() = 0;
    // Pixels kept free around the fitted drawing, and at the window's
    // bottom by FitToWindow.
    virtual int FitMargin() const { return 0; }
    virtual int ReservedBottomRows() const { return 4; }
    // The cached layer: transform from the extents, then the background picture.
    virtual void DrawDDK_Video(QPainter& painter, const CViewTransform& view);
    // The dynamic layer, drawn in scroll-panel pixels over the cached one.
    virtual void DisegnaElementiDinamici(QPainter& painter) = 0;
    // The trace label of a caught exception ("CChildCadViewer").
    virtual std::string ClassName() const = 0;
    // Runs the work, reporting an exception with the class and method name.
    void Guarded(const char* method, const std::function<void()>& work);

    void OnDraw(QPainter& painter) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // The page's transform from the extents (grown by 5 percent, kept
    // growing while the user edits).
    void UpdateTransform();
    // The drawing through the view's canvas, the extents as visible area.
    void DrawDrawing(QPainter& painter);
    // The temporary element (a measuring line) through the view's canvas.
    void DrawTempElement(QPainter& painter);

    CViewMapping m_mapping;
    CDrawCanvas m_canvas;
    CDoubleRect m_rcExtents;
    CElement m_tempElement{0};
    int m_nImageTransparency = -1;
    // Set while a paint of the window should keep the cached layer.
    CBackBufferPlace m_cache;
    QImage m_cacheImage;
    bool m_bBuffered = true;
    bool m_bFitOnShow = false;
};
