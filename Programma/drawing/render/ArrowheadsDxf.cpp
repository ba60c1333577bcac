// The arrowheads as DXF entities: the same shapes DrawArrowhead paints,
// fills as SOLIDs, outlines as lines, polylines, circles and arcs.

#include "drawing/element/DxfSink.h"
#include "drawing/render/Arrowheads.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

constexpr double kDegree = 0.017453292519943295;
// Wedges of a filled dot.
constexpr int kDiscWedges = 16;

struct Pt {
    double x, y;
};

// Places points relative to the tip as ArrowPainter does, but keeps them in drawing units and
// passes them to the sink. The adding methods go through Count, so written ends up as the number
// of entities.
class ArrowWriter
{
public:
    ArrowWriter(CDxfSink& sink, double x, double y, double angle)
        : m_sink(sink), m_x(x), m_y(y), m_back(angle + M_PI)
    {
    }

    // tip + r (cos a, sin a), a measured from the direction back along the line.
    Pt At(double r, double degreesFromBack) const
    {
        const double a = m_back + degreesFromBack * kDegree;
        return {m_x + r * std::cos(a), m_y + r * std::sin(a)};
    }
    Pt Tip() const { return {m_x, m_y}; }

    // Corners in outline order; DXF fills a SOLID's third and fourth corners
    // the other way round.
    void Solid(std::initializer_list<Pt> outline)
    {
        std::vector<Pt> p(outline);
        // A triangle becomes a four-cornered SOLID by repeating its last point.
        if (p.size() == 3)
            p.push_back(p[2]);
        // An outline 1, 2, 3, 4 is stored as 1, 2, 4, 3. In plain outline order the fill would
        // cross over itself like a bow tie.
        const double corners[4][3] = {
            {p[0].x, p[0].y, 0}, {p[1].x, p[1].y, 0}, {p[3].x, p[3].y, 0}, {p[2].x, p[2].y, 0}};
        Count(m_sink.AddSolid(corners));
    }
    void Polyline(std::initializer_list<Pt> points, bool closed)
    {
        std::vector<CDxfSink::Vertex> v;
        for (const Pt& p : points)
            v.push_back({p.x, p.y, 0.0, 0.0});
        // The closed flag joins the last point to the first, so callers do not repeat the first
        // point.
        Count(m_sink.AddPolyline(v.data(), int(v.size()), closed ? 1 : 0, 0.0));
    }
    void Line(Pt a, Pt b) { Count(m_sink.AddLine(a.x, a.y, b.x, b.y)); }
    void Circle(double radius) { Count(m_sink.AddCircle(m_x, m_y, radius)); }
    void Disc(double radius)
    {
        Circle(radius);
        // The circle gives the rim and 16 triangles of 22.5 degrees each fill it, the first from 0
        // to 22.5. A disc therefore counts as up to 17 entities.
        for (int i = 0; i < kDiscWedges; ++i) {
            const double a0 = 2 * M_PI * i / kDiscWedges, a1 = 2 * M_PI * (i + 1) / kDiscWedges;
            Solid({Tip(),
                   {m_x + radius * std::cos(a0), m_y + radius * std::sin(a0)},
                   {m_x + radius * std::cos(a1), m_y + radius * std::sin(a1)}});
        }
    }
    // The arc about the centre counter-clockwise from start to the tip.
    void ArcToTip(Pt centre, Pt start)
    {
        // Unlike the painter's version, nothing is negated and no sweep is worked out: the
        // coordinates are not device ones, and the sink takes the start and end angles in degrees.
        const double radius = std::hypot(m_x - centre.x, m_y - centre.y);
        const double a0 = std::atan2(start.y - centre.y, start.x - centre.x) / kDegree;
        const double a1 = std::atan2(m_y - centre.y, m_x - centre.x) / kDegree;
        Count(m_sink.AddArc(centre.x, centre.y, radius, a0, a1));
    }

    double back() const { return m_back; }
    int written = 0;

private:
    // An id of 0 from the sink means that nothing was added, so it is left out of the count.
    void Count(uint32_t id) { written += id ? 1 : 0; }

    CDxfSink& m_sink;
    double m_x, m_y, m_back;
};

} // namespace

// The shapes and factors repeat those of DrawArrowhead, so a change to one needs the same change
// in the other. Kinds without a case here add nothing and return 0.
int WriteArrowheadDxf(CDxfSink& sink, int kind, double size, double x, double y, double angle)
{
    const double s = size;
    ArrowWriter w(sink, x, y, angle);
    switch (kind) {
    case 0:
        w.Solid({w.Tip(), w.At(s, 9), w.At(s, -9)});
        break;
    case 1:
    case 2:
        // Both kinds are the same bare outline here; the background fill that DrawArrowhead gives
        // kind 1 has no counterpart.
        w.Polyline({w.Tip(), w.At(s, 9), w.At(s, -9)}, true);
        break;
    case 3:
        w.Disc(s / 2);
        break;
    case 4:
        // The corners follow the outline, as Solid expects; it does the swap for DXF itself.
        w.Solid({w.At(0.7 * s, 50), w.At(0.7 * s, 40), w.At(-0.7 * s, 50), w.At(-0.7 * s, 40)});
        break;
    case 5:
        w.Line(w.At(0.7 * s, 50), w.At(-0.7 * s, 50));
        break;
    case 6:
        w.Polyline({w.At(s, 9), w.Tip(), w.At(s, -9)}, false);
        break;
    case 7:
    case 12:
        // Kind 12 is only a circle here, while on the canvas it is also filled with the
        // background.
        w.Circle(s / 2);
        break;
    case 8:
        w.Circle(s / 4);
        w.Circle(s / 2);
        break;
    case 10:
        w.Polyline({w.At(s, 15), w.Tip(), w.At(s, -15)}, false);
        break;
    case 11:
        w.Disc(s / 10);
        break;
    case 13:
        w.Circle(s / 10);
        break;
    case 14:
        w.Polyline({w.At(0.714 * s, 45), w.At(0.714 * s, -45), w.At(-0.714 * s, 45), w.At(-0.714 * s, -45)},
                   true);
        break;
    case 15:
        w.Solid({w.At(0.714 * s, 45), w.At(0.714 * s, -45), w.At(-0.714 * s, 45), w.At(-0.714 * s, -45)});
        break;
    case 16:
        // The base runs through the tip and the point lies one size back along the line, as in the
        // filled form below.
        w.Polyline({w.At(s, 0), w.At(0.577 * s, -90), w.At(0.577 * s, 90)}, true);
        break;
    case 17:
        w.Solid({w.At(s, 0), w.At(0.577 * s, -90), w.At(0.577 * s, 90)});
        break;
    case 18: {
        // Each arc runs a quarter turn counter-clockwise to the tip. With the line's back
        // direction along +x, the first goes from 270 to 360 degrees and the second from 90 to
        // 180, which together make the S.
        const double b = w.back();
        const double c = std::cos(b), sn = std::sin(b);
        const double c45 = std::cos(b + 45 * kDegree), s45 = std::sin(b + 45 * kDegree);
        w.ArcToTip({x - s / 2 * c, y - s / 2 * sn}, {x - 0.714 * s * c45, y - 0.714 * s * s45});
        w.ArcToTip({x + s / 2 * c, y + s / 2 * sn}, {x + 0.714 * s * c45, y + 0.714 * s * s45});
        break;
    }
    default:
        break;
    }
    return w.written;
}
