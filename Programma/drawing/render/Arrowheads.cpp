/*
 * Paints the arrowheads of dimension lines and maps their kinds to block names and back. A kind is
 * an index shared by the caption list, kBlockNames and the switch in DrawArrowhead, so the three
 * must keep the same order. DrawArrowhead places points through ArrowPainter, which measures from
 * the tip in drawing units and converts to device points before painting. ClosedArrowheadSolid
 * computes the closed shape without a canvas.
 */
#include "drawing/render/Arrowheads.h"

#include "core/StringTable.h"
#include "drawing/render/DrawCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <strings.h>

namespace {

constexpr double kDegree = 0.017453292519943295;
constexpr int kFirstCaptionId = 63634;

// The position is the kind number, so inserting or reordering a name changes what a stored kind
// means.
const char* const kBlockNames[CArrowheadList::kCount] = {
    "CLOSEDFILLED", "CLOSEDBLANK", "CLOSED",     "DOT",         "ARCHTICK", "OBLIQUE",  "OPEN",
    "ORIGIN",       "ORIGIN2",     "OPEN90",     "OPEN30",      "DOTSMALL", "DOTBLANK", "SMALL",
    "BOXBLANK",     "BOXFILLED",   "DATUMBLANK", "DATUMFILLED", "INTEGRAL", "NONE"};

// Tip-relative points and device conversion of one arrowhead.
class ArrowPainter
{
public:
    // The angle points towards the tip; adding half a turn gives the direction back along the
    // line, from which At measures.
    ArrowPainter(CDrawCanvas& canvas, double x, double y, double angle)
        : m_canvas(canvas), m_x(x), m_y(y), m_back(angle + M_PI)
    {
    }

    // tip + r (cos a, sin a), a measured from the direction back along the line.
    QPointF At(double r, double degreesFromBack) const
    {
        // A negative r lands on the opposite side of the tip, so At(-r, 50) is the point at 230
        // degrees.
        const double a = m_back + degreesFromBack * kDegree;
        return m_canvas.ToDevice(m_x + r * std::cos(a), m_y + r * std::sin(a));
    }
    QPointF Tip() const { return m_canvas.ToDevice(m_x, m_y); }

    void Polygon(const QPolygonF& points, COLORREF fill)
    {
        QPainter* dc = m_canvas.dc;
        // The painter is shared with the rest of the drawing, so its brush is put back afterwards.
        const QBrush saved = dc->brush();
        dc->setBrush(ToQColor(fill));
        dc->drawPolygon(points);
        dc->setBrush(saved);
    }
    void Polyline(const QPolygonF& points) { m_canvas.dc->drawPolyline(points); }

    // A circle about (cx, cy), filled unless fill is CLR_NONE.
    void Circle(double cx, double cy, double radius, COLORREF fill)
    {
        const QPointF a = m_canvas.ToDevice(cx - radius, cy - radius);
        const QPointF b = m_canvas.ToDevice(cx + radius, cy + radius);
        QPainter* dc = m_canvas.dc;
        const QBrush saved = dc->brush();
        dc->setBrush(fill == CLR_NONE ? QBrush(Qt::NoBrush) : QBrush(ToQColor(fill)));
        // The corners may swap order when converted to device coordinates, so the rectangle is
        // normalized to a positive width and height.
        dc->drawEllipse(QRectF(a, b).normalized());
        dc->setBrush(saved);
    }
    void CircleAtTip(double radius, COLORREF fill) { Circle(m_x, m_y, radius, fill); }

    // The arc about centre from start to the tip, counter-clockwise on the device.
    void ArcToTip(double cx, double cy, double sx, double sy)
    {
        const QPointF c = m_canvas.ToDevice(cx, cy);
        const QPointF s = m_canvas.ToDevice(sx, sy);
        const QPointF e = Tip();
        const double radius = std::hypot(e.x() - c.x(), e.y() - c.y());
        // Device y grows downwards while Qt measures arc angles counter-clockwise with y up, hence
        // the negated y.
        const double a0 = std::atan2(-(s.y() - c.y()), s.x() - c.x()) / kDegree;
        const double a1 = std::atan2(-(e.y() - c.y()), e.x() - c.x()) / kDegree;
        // Brings the sweep into the range above 0 up to 360. From 170 to -170 degrees the
        // difference is -340, which becomes 20; equal angles give a full circle.
        double sweep = std::fmod(a1 - a0, 360.0);
        if (sweep <= 0)
            sweep += 360.0;
        const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
        QPainterPath path;
        // Without this move, arcTo would first draw a line from the path's origin to the start of
        // the arc.
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        m_canvas.dc->drawPath(path);
    }

    double x() const { return m_x; }
    double y() const { return m_y; }
    double back() const { return m_back; }

private:
    CDrawCanvas& m_canvas;
    double m_x, m_y, m_back;
};

} // namespace

CArrowheadList::CArrowheadList()
{
    for (int i = 0; i < kCount; ++i) {
        push_back(LoadString(kFirstCaptionId + i));
        blockNames.emplace_back(kBlockNames[i]);
    }
}

std::string CArrowheadList::GetBlockName(short index) const
{
    if (index <= 0 || size_t(index) >= blockNames.size())
        return blockNames[0];
    return blockNames[size_t(index)];
}

int CArrowheadList::FindBlockName(const std::string& name) const
{
    // Files from R2000 on name the standard arrow blocks with a leading '_'.
    const char* bare = name.c_str() + (name.starts_with('_') ? 1 : 0);
    for (size_t i = 0; i < blockNames.size(); ++i)
        if (::strcasecmp(blockNames[i].c_str(), bare) == 0)
            return int(i);
    return 0;
}

bool IsTickArrowhead(int kind)
{
    return kind == 4 || kind == 5 || kind == 18 || kind == 19;
}

int DrawArrowhead(CDrawCanvas& canvas, int kind, double size, double x, double y, double angle,
                  COLORREF fillColor)
{
    if (!canvas.dc || kind < 0 || kind == 9 || kind >= 19)
        return 0;
    const double s = size;
    const COLORREF blank = canvas.IsPaper() ? RGB(255, 255, 255) : canvas.background;
    ArrowPainter p(canvas, x, y, angle);
    switch (kind) {
    case 0:
    case 1:
        // The back corners lie 9 degrees either side of the line, which makes the head about 0.31
        // of its size wide.
        p.Polygon({p.Tip(), p.At(s, 9), p.At(s, -9), p.Tip()}, kind == 0 ? fillColor : blank);
        break;
    case 2:
        p.Polyline({p.Tip(), p.At(s, 9), p.At(s, -9), p.Tip()});
        break;
    case 3:
        p.CircleAtTip(s / 2, fillColor);
        break;
    case 4:
        // A thin bar through the tip, centred on 45 degrees. The corners run at 50, 40, 230 and
        // 220 degrees, in order round the outline; at size 10 the bar is about 13.9 long and 1.2
        // wide.
        p.Polygon(
            {p.At(0.7 * s, 50), p.At(0.7 * s, 40), p.At(-0.7 * s, 50), p.At(-0.7 * s, 40), p.At(0.7 * s, 50)},
            fillColor);
        break;
    case 5:
        p.Polyline({p.At(0.7 * s, 50), p.At(-0.7 * s, 50)});
        break;
    case 6:
        p.Polyline({p.At(s, 9), p.Tip(), p.At(s, -9)});
        break;
    case 7:
        p.CircleAtTip(s / 2, CLR_NONE);
        break;
    case 8:
        p.CircleAtTip(s / 4, CLR_NONE);
        p.CircleAtTip(s / 2, CLR_NONE);
        break;
    case 10:
        p.Polyline({p.At(s, 15), p.Tip(), p.At(s, -15)});
        break;
    case 11:
        p.CircleAtTip(s / 10, fillColor);
        break;
    case 12:
        p.CircleAtTip(s / 2, blank);
        break;
    case 13:
        p.CircleAtTip(s / 10, blank);
        break;
    case 14:
    case 15:
        // A square centred on the tip. 0.714 is close to half the diagonal of a unit square, so
        // the side comes to about the arrow size.
        p.Polygon({p.At(0.714 * s, 45), p.At(0.714 * s, -45), p.At(-0.714 * s, 45), p.At(-0.714 * s, -45)},
                  kind == 15 ? fillColor : blank);
        break;
    case 16:
    case 17:
        // The base passes through the tip, square to the line, and the point lies back along the
        // line. 0.577 is about the tangent of 30 degrees, so the triangle is equilateral with the
        // arrow size as its height.
        p.Polygon({p.At(s, 0), p.At(0.577 * s, -90), p.At(0.577 * s, 90)}, kind == 17 ? fillColor : blank);
        break;
    case 18: {
        // Two quarter arcs meet at the tip and form an S. Their centres lie half a size before and
        // behind the tip on the line, and each start lies beside its centre, about half a size off
        // the line.
        const double c = std::cos(p.back()), sn = std::sin(p.back());
        const double c45 = std::cos(p.back() + 45 * kDegree), s45 = std::sin(p.back() + 45 * kDegree);
        p.ArcToTip(x - s / 2 * c, y - s / 2 * sn, x - 0.714 * s * c45, y - 0.714 * s * s45);
        p.ArcToTip(x + s / 2 * c, y + s / 2 * sn, x + 0.714 * s * c45, y + 0.714 * s * s45);
        break;
    }
    default:
        return 0;
    }
    return 1;
}

void ClosedArrowheadSolid(double size, double x, double y, double angle, CPointListPoint corners[4])
{
    // The same corners as kind 0 of DrawArrowhead, but in drawing units. Size 10 with the tip at
    // (100, 50) and angle 0 gives back corners near (90.12, 48.44) and (90.12, 51.56).
    const double back = angle + M_PI;
    corners[0] = CPointListPoint(x, y);
    corners[1] =
        CPointListPoint(x + size * std::cos(back + 9 * kDegree), y + size * std::sin(back + 9 * kDegree));
    corners[2] =
        CPointListPoint(x + size * std::cos(back - 9 * kDegree), y + size * std::sin(back - 9 * kDegree));
    corners[3] = CPointListPoint(x, y);
}
