// The spar's section at a former and the notch it cuts out of the former's
// shape: the section polygon of the spar's shape at the notch centre, turned
// to the notch direction and stretched by the spar's slopes there.
#include "core/ProgramContext.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/Spar.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kSectionFill = 5;
constexpr int kShapeFill = 40;
// How far an open notch reaches out through the curve the spar sits on.
constexpr double kExtension = 10.0;

using Polygon = std::vector<CPointListPoint>;

// The ellipse of semi-axes a and b about c, its chords within a thousandth
// of a millimetre of it.
Polygon Ellipse(const CPointListPoint& c, double a, double b)
{
    const double r = std::max(a, b);
    int n = 32;
    if (r > 1e-7)
        n = int(std::clamp(std::ceil(2 * kPi / std::sqrt(8 * 0.001 / r)), 32.0, 2000.0));
    // Points on both axes, so that the polygon reaches the ellipse's extent.
    n = (n + 3) / 4 * 4;
    Polygon out;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kPi * i / n;
        out.emplace_back(c.x + a * std::cos(t), c.y + b * std::sin(t));
    }
    return out;
}

// The section of the shape code and, with extend, the polygon that opens it
// through the curve (the section itself for the shapes that cannot open).
void SectionPolygons(int shape, const CPointListPoint& c, double w, double h, bool extend, Polygon& section,
                     Polygon& opened)
{
    const double x0 = c.x - w / 2, x1 = c.x + w / 2, y0 = c.y - h / 2, y1 = c.y + h / 2;
    const double xe = x0 - kExtension;
    switch (shape) {
    case 1:
        section = {{x0, y0}, {x1, y0}, {x0, y1}};
        opened = {{xe, y0}, {x1, y0}, {xe, y1}};
        break;
    case 2:
        section = {{x0, y0}, {x1, y0}, {x1, y1}};
        opened = section;
        break;
    case 3:
        section = {{x0, y0}, {x1, y1}, {x0, y1}};
        opened = {{xe, y0}, {x0, y0}, {x1, y1}, {xe, y1}};
        break;
    case 4:
        section = {{x1, y0}, {x1, y1}, {x0, y1}};
        opened = section;
        break;
    case 5:
        section = Ellipse(c, w / 2, h / 2);
        opened = section;
        break;
    default:
        section = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        opened = {{xe, y0}, {x1, y0}, {x1, y1}, {xe, y1}};
        break;
    }
    if (!extend)
        opened = section;
}

void Rotate(Polygon& points, const CPointListPoint& about, double a)
{
    const double c = std::cos(a), s = std::sin(a);
    for (CPointListPoint& p : points) {
        const double dx = p.x - about.x, dy = p.y - about.y;
        p = CPointListPoint(about.x + dx * c - dy * s, about.y + dx * s + dy * c);
    }
}

void Scale(Polygon& points, const CPointListPoint& about, double sx, double sy)
{
    for (CPointListPoint& p : points)
        p = CPointListPoint(about.x + (p.x - about.x) * sx, about.y + (p.y - about.y) * sy);
}

void ClosedPolyline(CElement& e, const Polygon& points)
{
    e.MakePolyline(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        e.AppendVertexFast(points[i].x, points[i].y);
    e.AddVertex(points[0].x, points[0].y);
    e.UpdateCurveBox();
}

// 1 / cos of an oblique angle; 1 when the cosine is not above 1e-7.
double Stretch(double angle)
{
    const double c = std::cos(angle);
    return c > 1e-7 ? 1 / c : 1.0;
}

} // namespace

int COrdinata::BuildSparNotch(COrdinataList& formers, CSpar& spar)
{
    if (!m_bSparPlaced)
        return 0;
    double offset = 0, w = 0, h = 0;
    GetSparOffsetAt(formers, spar, &offset);
    GetSparSectionAt(formers, spar, &w, &h);
    // A notch opens through the curve only while the spar touches it.
    if (!(std::fabs(offset) < 0.5))
        m_bSparExtend = 0;
    const CPointListPoint c = m_SparNotchCentre;
    Polygon section, opened;
    SectionPolygons(spar.Forma, c, w, h, m_bSparExtend != 0, section, opened);
    Polygon centreLine;
    if (spar.Forma == 0 && m_bSparExtend)
        centreLine = {{c.x - w / 2 - kExtension, c.y}, {c.x + w / 2, c.y}};

    const double angle = m_SparNotchAngle * kPi / 180;
    if (std::fabs(angle) > 1e-7)
        for (Polygon* points : {&section, &opened, &centreLine})
            Rotate(*points, c, angle);
    if (std::fabs(m_SparObliqueAngle[0]) > 1e-7 || std::fabs(m_SparObliqueAngle[1]) > 1e-7) {
        const CPointListPoint about = spar.TipoPosizionamento != SPAR_FREE ? m_SparContactPoint : c;
        for (Polygon* points : {&section, &opened, &centreLine})
            Scale(*points, about, Stretch(m_SparObliqueAngle[0]), Stretch(m_SparObliqueAngle[1]));
    }

    CElement* polygon = spar.m_Sections.AddNew();
    ClosedPolyline(*polygon, section);
    polygon->EditExtras().ownerIndex = Id;
    polygon->EditExtras().referencePoint = CPointListPoint(m_XMM, 0);
    if (!centreLine.empty()) {
        CElement* line = Computed().m_SparNotchLines.AddNew();
        line->MakeSegment(centreLine[0], centreLine[1], ELEM_LINE);
        line->EditExtras().linkKey = spar.GetId();
    }

    CElement* region = Computed().m_SparSections.AddNew();
    if (!region->MakeRegion(polygon, false, false, nullptr)) {
        Computed().m_SparSections.RemoveLast();
        spar.m_Sections.RemoveLast();
        return 0;
    }
    region->EditExtras().linkKey = spar.GetId();
    region->SetRegionFillColor(kSectionFill);
    if (spar.Phantom)
        region->SetRegionTransparency(100);

    CElement openedPolygon, notch;
    ClosedPolyline(openedPolygon, opened);
    int result = 1;
    if (notch.MakeRegion(&openedPolygon, false, false, nullptr) &&
        Computed().m_Shape.SubtractFromAll(&notch)) {
        CElement* kept = Computed().m_SparNotches.GetAt(Computed().m_SparNotches.AddCopy(notch, -998));
        kept->EditExtras().linkKey = spar.GetId();
    } else {
        result = 0;
    }
    const double smallest = m_HalfWidthMM * m_HeightMM * 0.001;
    for (int i = Computed().m_Shape.GetCount() - 1; i >= 0; --i) {
        CElement* piece = Computed().m_Shape.GetAt(i);
        if (piece->GetKind() != ELEM_REGION)
            continue;
        piece->SetRegionFillColor(kShapeFill);
        if (std::fabs(piece->GetArea()) < smallest)
            Computed().m_Shape.RemoveAt(i);
    }
    return result;
}
