#include "drawing/render/PixelLines.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

constexpr int kNoPixel = INT_MIN;

// The way a run went: along y (down or up the image) or along x.
enum Direction : int {
    NoDirection = 0,
    Down = 1,
    Up = 2,
    Rightward = 4,
    Leftward = 8,
    AlongY = Down | Up,
    AlongX = Rightward | Leftward,
};

enum Caps : int {
    CapStart = 1,
    CapEnd = 2,
};

int SwappedCaps(int caps)
{
    return ((caps & CapStart) << 1) | ((caps & CapEnd) >> 1);
}

// 26.6 fixed point, truncated towards zero as the engine does.
int To26Dot6(double v)
{
    return static_cast<int>(v * 64.);
}

// The 16.16 step of the minor coordinate per unit of the major one,
// truncated towards zero; in 32 bits when the product fits, as it mostly does.
int64_t Step16(int minor, int major)
{
    if (minor >= -0x7fff && minor <= 0x7fff)
        return (minor * (1 << 16)) / major;
    return int64_t(minor) * (1 << 16) / major;
}

// The engine's device rectangle is capped at this size.
constexpr int kCoordLimit = (1 << 23) - 1;

} // namespace

bool CPixelLines::Attach(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    m_painter = &painter;
    m_engine = engine;
    m_usable = false;
    m_current = nullptr;
    for (PenCheck& check : m_pens)
        check = PenCheck();
    if (!painter.isActive() || !engine || engine->type() != QPaintEngine::Raster)
        return false;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QRect unclipped(0, 0, std::min(kCoordLimit, device->width()),
                          std::min(kCoordLimit, device->height()));
    QRect clip = unclipped;
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) {
        const QRegion inside = system & unclipped;
        if (inside.rectCount() > 1)
            return false;
        clip = inside.boundingRect();
    }
    // The painter writes through the image's own buffer, never a detached copy.
    m_bits = reinterpret_cast<uint32_t*>(const_cast<uchar*>(image->constBits()));
    m_stride = image->bytesPerLine() / 4;
    m_clip = clip;
    m_clipWidth = unsigned(std::max(0, clip.width()));
    m_clipHeight = unsigned(std::max(0, clip.height()));
    m_xmin = unclipped.left() - 1;
    m_xmax = unclipped.right() + 2;
    m_ymin = unclipped.top() - 1;
    m_ymax = unclipped.bottom() + 2;
    m_usable = true;
    return true;
}

bool CPixelLines::FollowPainterState()
{
    const QPainter& p = *m_painter;
    if (p.hasClipping() || (p.renderHints() & QPainter::Antialiasing) ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0)
        return false;
    const QTransform& t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate)
        return false;
    m_translated = t.type() == QTransform::TxTranslate;
    m_dx = t.dx();
    m_dy = t.dy();
    return true;
}

bool CPixelLines::FollowPainter()
{
    return FollowPainterState() && FollowPen(m_painter->pen());
}

bool CPixelLines::FollowPen(const QPen& given)
{
    QPen& pen = const_cast<QPen&>(given);
    PenCheck* found = nullptr;
    if (m_current && m_current->pen.data_ptr() == pen.data_ptr()) {
        found = m_current;
    } else {
        for (PenCheck& check : m_pens)
            if (check.filled && check.pen.data_ptr() == pen.data_ptr()) {
                found = &check;
                break;
            }
    }
    if (!found) {
        // The copy kept here holds the data, so its address is not reused.
        PenCheck& check = m_pens[m_nextPen];
        m_nextPen = (m_nextPen + 1) % kPenChecks;
        check.pen = pen;
        check.filled = true;
        const QRgba64 color = pen.color().rgba64();
        const double width = pen.widthF();
        check.usable = pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern &&
                       color.isOpaque() && (width == 0.0 || width == 1.0);
        check.color = color.toArgb32();
        check.caps = pen.capStyle() != Qt::FlatCap;
        found = &check;
    }
    m_current = found;
    m_color = found->color;
    m_caps = found->caps;
    return found->usable;
}

void CPixelLines::StartRun()
{
    m_last = {kNoPixel, kNoPixel};
    m_lastDir = NoDirection;
    m_lastAxisAligned = false;
}

void CPixelLines::Line(QPointF a, QPointF b)
{
    const QPointF start = Map(a), end = Map(b);
    if (start == end) {
        Point(a);
        return;
    }
    StartRun();
    Stroke(start.x(), start.y(), end.x(), end.y(), m_caps ? CapStart | CapEnd : 0,
           OnDevice(start) && OnDevice(end));
}

void CPixelLines::Point(QPointF p)
{
    const QPointF d = Map(p);
    Plot(qRound(d.x()), qRound(d.y()));
}

void CPixelLines::Polyline(const QPointF* points, int count)
{
    if (count < 2)
        return;
    StartRun();
    QPointF p = Map(points[0]);
    // A closed polyline starts where its last run ends, so the first run
    // neither repeats nor misses the pixel they share.
    const bool closed = points[0].x() == points[count - 1].x() && points[0].y() == points[count - 1].y();
    int caps = !closed && m_caps ? CapStart : 0;
    if (closed) {
        const QPointF before = Map(points[count > 2 ? count - 2 : count - 1]);
        FindLastPixel(before.x(), before.y(), p.x(), p.y());
    }
    // Whether each point lies on the device, tested once per point.
    bool pOnDevice = OnDevice(p);
    for (int i = 1; i < count; ++i) {
        const QPointF next = Map(points[i]);
        const bool nextOnDevice = OnDevice(next);
        // A point repeated on the device strokes nothing and changes nothing
        // (off it, the cut would forget the last pixel): as Stroke would.
        if (next.x() == p.x() && next.y() == p.y() && nextOnDevice) {
            caps = 0;
            continue;
        }
        if (!closed && m_caps && i == count - 1)
            caps |= CapEnd;
        // A segment too short to draw is merged into the next one.
        if (Stroke(p.x(), p.y(), next.x(), next.y(), caps, pOnDevice && nextOnDevice) || i == 1 ||
            i == count - 1) {
            p = next;
            pOnDevice = nextOnDevice;
        }
        caps = 0;
    }
}

void CPixelLines::FillPixel(QPointF p, uint32_t argb)
{
    const QPointF d = Map(p);
    int x1 = qRound(d.x()), y1 = qRound(d.y());
    int x2 = qRound(d.x() + 1.0), y2 = qRound(d.y() + 1.0);
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    x1 = std::max(x1, m_clip.left());
    x2 = std::min(x2, m_clip.right() + 1);
    y1 = std::max(y1, m_clip.top());
    y2 = std::min(y2, m_clip.bottom() + 1);
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            m_bits[qsizetype(y) * m_stride + x] = argb;
}

// Cuts the segment to the device widened by a pixel each side; true when
// nothing of it is left (or its ends are not finite). Where an end is cut
// off, the run it ends no longer joins the next.
bool CPixelLines::ClipToDevice(double& x1, double& y1, double& x2, double& y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return true;
    // Along u (moving v with it) to lo..hi: first the start, then the end.
    // False when the whole segment lies beyond.
    const auto cut = [this](double& u1, double& v1, double& u2, double& v2, double lo, double hi) {
        if (u1 < lo) {
            if (u2 <= lo)
                return false;
            v1 += (v2 - v1) / (u2 - u1) * (lo - u1);
            u1 = lo;
        } else if (u1 > hi) {
            if (u2 >= hi)
                return false;
            v1 += (v2 - v1) / (u2 - u1) * (hi - u1);
            u1 = hi;
        }
        if (u2 < lo) {
            m_last.x = kNoPixel;
            v2 += (v2 - v1) / (u2 - u1) * (lo - u2);
            u2 = lo;
        } else if (u2 > hi) {
            m_last.x = kNoPixel;
            v2 += (v2 - v1) / (u2 - u1) * (hi - u2);
            u2 = hi;
        }
        return true;
    };
    if (!cut(x1, y1, x2, y2, m_xmin, m_xmax) || !cut(y1, x1, y2, x2, m_ymin, m_ymax)) {
        m_last.x = kNoPixel;
        return true;
    }
    return false;
}

// One segment: cut to the device, brought to 26.6 fixed point and drawn as a
// run along its major axis. Returns false only when the segment was drawn as
// nothing although it is long enough to matter to a polyline's next start.
inline bool CPixelLines::Stroke(double rx1, double ry1, double rx2, double ry2, int caps, bool inside)
{
    const bool drew = std::abs(rx2 - rx1) + std::abs(ry2 - ry1) >= 1.0;
    if (!inside && ClipToDevice(rx1, ry1, rx2, ry2))
        return true;
    const int x1 = To26Dot6(rx1), y1 = To26Dot6(ry1), x2 = To26Dot6(rx2), y2 = To26Dot6(ry2);
    if (std::abs(x2 - x1) < std::abs(y2 - y1))
        return Run<true>(y1, x1, y2, x2, caps) || drew;
    if (x1 == x2)
        return true;
    return Run<false>(x1, y1, x2, y2, caps) || drew;
}

// The run along the major axis m (y when alongY), the minor coordinate n
// stepping in 16.16; true when it drew.
template <bool alongY> inline bool CPixelLines::Run(int m1, int n1, int m2, int n2, int caps)
{
    const auto at = [](int major, int64_t minor) {
        return alongY ? Pixel{int(minor >> 16), major} : Pixel{major, int(minor >> 16)};
    };
    int dir = alongY ? Down : Rightward;
    bool reversed = false;
    if (m1 > m2) {
        reversed = true;
        std::swap(m1, m2);
        std::swap(n1, n2);
        caps = SwappedCaps(caps);
        dir = alongY ? Up : Leftward;
    }
    const int64_t step = Step16(n2 - n1, m2 - m1);
    int64_t n = int64_t(n1) * (1 << 10);
    // Turning back along the same axis: the shared end gets its cap.
    if ((m_lastDir ^ (alongY ? AlongY : AlongX)) == dir)
        caps |= reversed ? CapEnd : CapStart;
    if (caps & CapStart) {
        m1 -= 32;
        n -= step >> 1;
    }
    if (caps & CapEnd)
        m2 += 32;
    int m = (m1 + 32) >> 6;
    int mEnd = (m2 + 32) >> 6;
    // A start cap that rounded past the pixel the last run ended on goes back to it.
    if ((caps & CapStart) && (alongY ? m_last.y : m_last.x) == m + 1)
        ++m;
    if (m == mEnd)
        return false;

    const int round = step > 0 ? 32 : 0;
    n += int64_t(m * (1 << 6) + round - m1) * step >> 6;
    Pixel first = at(m, n);
    Pixel last = at(mEnd - 1, n + int64_t(mEnd - m - 1) * step);
    if (reversed)
        std::swap(first, last);
    const bool axisAligned = std::abs(step) < (1 << 14);
    if (m_last.x != kNoPixel) {
        if (first.x == m_last.x && first.y == m_last.y) {
            // The pixel the last run ended on: not again.
            if (reversed) {
                --mEnd;
            } else {
                ++m;
                n += step;
            }
        } else if (m_lastDir != dir &&
                   ((axisAligned && m_lastAxisAligned && m_last.x != first.x && m_last.y != first.y) ||
                    std::abs(m_last.x - first.x) > 1 || std::abs(m_last.y - first.y) > 1)) {
            // A gap at the turn: one pixel more.
            if (reversed) {
                ++mEnd;
            } else {
                --m;
                n -= step;
            }
        } else if (m_lastDir == dir && std::abs(m_last.x - first.x) <= 1 &&
                   std::abs(m_last.y - first.y) > 1) {
            n += step >> 1;
            const int minor = int((reversed ? n : n + int64_t(mEnd - m - 1) * step) >> 16);
            (alongY ? last.x : last.y) = minor;
        }
    }
    m_lastDir = dir;
    m_lastAxisAligned = axisAligned;
    // At least one pixel, even where a join moved the start past the end.
    // Read once: a pixel's write might alias the members.
    uint32_t* const bits = m_bits;
    const qsizetype stride = m_stride;
    const uint32_t color = m_color;
    do {
        const Pixel p = at(m, n);
        if (OnClip(p.x, p.y))
            bits[qsizetype(p.y) * stride + p.x] = color;
        n += step;
    } while (++m < mEnd);
    m_last = last;
    return true;
}

// Where a run along the segment would end and which way it went, without
// drawing it: a closed polyline's last segment, seen from its first.
void CPixelLines::FindLastPixel(double rx1, double ry1, double rx2, double ry2)
{
    m_last = {kNoPixel, kNoPixel};
    if (ClipToDevice(rx1, ry1, rx2, ry2))
        return;
    const int x1 = To26Dot6(rx1), y1 = To26Dot6(ry1), x2 = To26Dot6(rx2), y2 = To26Dot6(ry2);
    const bool alongY = std::abs(x2 - x1) < std::abs(y2 - y1);
    if (!alongY && x1 == x2)
        return;
    int m1 = alongY ? y1 : x1, n1 = alongY ? x1 : y1;
    int m2 = alongY ? y2 : x2, n2 = alongY ? x2 : y2;
    const bool reversed = m1 > m2;
    if (reversed) {
        std::swap(m1, m2);
        std::swap(n1, n2);
    }
    const int64_t step = Step16(n2 - n1, m2 - m1);
    int64_t n = int64_t(n1) * (1 << 10);
    const int m = (m1 + 32) >> 6, mEnd = (m2 + 32) >> 6;
    const int round = step > 0 ? 32 : 0;
    if (m == mEnd)
        return;
    n += int64_t(m * (1 << 6) + round - m1) * step >> 6;
    const int major = reversed ? m : mEnd - 1;
    const int minor = int((reversed ? n : n + int64_t(mEnd - m - 1) * step) >> 16);
    m_last = alongY ? Pixel{minor, major} : Pixel{major, minor};
    m_lastDir = alongY ? (reversed ? Up : Down) : (reversed ? Leftward : Rightward);
    m_lastAxisAligned = std::abs(step) < (1 << 14);
}
