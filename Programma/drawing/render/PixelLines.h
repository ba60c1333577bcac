#pragma once

#include <QPen>
#include <QPointF>
#include <QRect>

#include <cstdint>

class QPaintEngine;
class QPainter;

// Aliased lines one pixel wide written straight into the 32-bit image a
// painter paints on, pixel for pixel as the raster engine strokes them: the
// same 26.6 fixed-point ends, 16.16 steps, half-pixel caps, rough clipping
// to the device and the polyline joins that neither repeat nor drop a pixel
// where a run turns. What it saves is the painter's cost per call and per
// pixel; whatever it does not cover is left to the painter.
class CPixelLines
{
public:
    // Binds to the painter's image: false unless it is a raster engine on an
    // RGB32 or premultiplied ARGB32 image with at most a rectangular system
    // clip. The painter and its engine are kept either way.
    bool Attach(QPainter& painter);
    bool Usable() const { return m_usable; }
    const QPainter* Painter() const { return m_painter; }
    const QPaintEngine* Engine() const { return m_engine; }

    // True when the painter would draw its next line as this class does: no
    // clipping of its own, no antialiasing, source-over at full opacity, a
    // translation at most, and a solid opaque pen of width 0 or 1.
    bool FollowPainter();
    // The same without the pen: a one-pixel rectangle fill.
    bool FollowPainterState();
    // The pen part alone, for a caller that has just checked the state: the
    // pen the painter has, or will have by the time it draws.
    bool FollowPen(const QPen& pen);

    // As QPainter::drawLine, drawPolyline (two points or more) and drawPoint.
    void Line(QPointF a, QPointF b);
    void Polyline(const QPointF* points, int count);
    void Point(QPointF p);
    // As QPainter::fillRect of the 1 x 1 rectangle at p in an opaque colour (0xAARRGGBB).
    void FillPixel(QPointF p, uint32_t argb);

private:
    struct Pixel {
        int x, y;
    };

    QPointF Map(QPointF p) const { return m_translated ? QPointF(p.x() + m_dx, p.y() + m_dy) : p; }
    // One unsigned comparison a side: below the clip's start wraps round.
    bool OnClip(int x, int y) const
    {
        return unsigned(x) - unsigned(m_clip.left()) < m_clipWidth &&
               unsigned(y) - unsigned(m_clip.top()) < m_clipHeight;
    }
    void Plot(int x, int y) const
    {
        if (OnClip(x, y))
            m_bits[qsizetype(y) * m_stride + x] = m_color;
    }
    void StartRun();
    bool ClipToDevice(double& x1, double& y1, double& x2, double& y2);
    // Inlined into the polyline loop: its calls cost as much as its checks.
    // Mostly both ends lie on the device: inside says so, and the cut is skipped.
    [[gnu::always_inline]] inline bool Stroke(double x1, double y1, double x2, double y2, int caps,
                                              bool inside);
    // On the device widened by a pixel each side; a NaN fails every comparison.
    bool OnDevice(QPointF p) const
    {
        return p.x() >= m_xmin && p.x() <= m_xmax && p.y() >= m_ymin && p.y() <= m_ymax;
    }
    template <bool alongY> [[gnu::always_inline]] inline bool Run(int m1, int n1, int m2, int n2, int caps);
    void FindLastPixel(double x1, double y1, double x2, double y2);

    QPainter* m_painter = nullptr;
    const QPaintEngine* m_engine = nullptr;
    bool m_usable = false;
    uint32_t* m_bits = nullptr;
    qsizetype m_stride = 0;
    // Pixels outside m_clip are not written; segments are cut to the device
    // widened by a pixel, as the engine cuts them, whatever the clip.
    QRect m_clip;
    unsigned m_clipWidth = 0, m_clipHeight = 0;
    double m_xmin = 0, m_xmax = 0, m_ymin = 0, m_ymax = 0;

    // The pens checked so far, found again by their shared data: drawings
    // cycle through a few pens and the canvas reuses them.
    struct PenCheck {
        QPen pen;
        bool filled = false;
        bool usable = false;
        uint32_t color = 0;
        bool caps = true;
    };
    static constexpr int kPenChecks = 16;
    PenCheck m_pens[kPenChecks];
    int m_nextPen = 0;
    PenCheck* m_current = nullptr;
    uint32_t m_color = 0;
    bool m_caps = true;
    bool m_translated = false;
    double m_dx = 0, m_dy = 0;

    // Where the last run ended, for the joins of a polyline.
    Pixel m_last{0, 0};
    int m_lastDir = 0;
    bool m_lastAxisAligned = false;
};
