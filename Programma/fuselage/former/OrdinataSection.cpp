// A former's station and cross-section: where the outlines are at its
// station, the trapezoid or the ellipse axes, and the fillet lengths.
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"

#include <cmath>
#include <numbers>

namespace {

// y where the vertical line at x meets the outline set; 0 when it does not.
double OutlineAt(CDDKCurves& outline, double x)
{
    CPointListPoint p;
    return outline.IntersectVertical(x, &p) ? p.y : 0.0;
}

} // namespace

void COrdinata::ComputeStation(const CFormerHost& project)
{
    m_XMM = project.LunghezzaMM * PosPerc;
}

// The station must come first, because the three outline lookups are made at m_XMM. An outline
// that is not met there counts as 0, so the height and width may come out as zero. The
// widest-point offset is clamped only in mode 0.
void COrdinata::ComputeSection(CFormerHost& project, int formerIndex)
{
    ComputeStation(project);
    m_YUpperMM = OutlineAt(project.m_SideUpper, m_XMM);
    m_YLowerMM = OutlineAt(project.m_SideLower, m_XMM);
    m_HalfWidthMM = OutlineAt(project.m_TopRight, m_XMM);
    m_HeightMM = m_YUpperMM - m_YLowerMM;
    if (TipoInterpOffsetYPuntoRaccordo == 0)
        ClampWidestPointOffset(project, formerIndex);
}

void COrdinata::BuildSectionGeometry(const CFormerHost&)
{
    if (TipoOrdinata == FORMER_ROUNDED)
        BuildTrapezoidSection();
    else
        BuildEllipseAxes();
}

void COrdinata::BuildTrapezoidSection()
{
    // The half width at height y is m_HalfWidthMM + tan(slant) * y.
    const double s = std::tan(SlantAngle * std::numbers::pi / 180);
    // With a half width of 50, a slant of 45 degrees and y from -30 to 40, the half widths are 90
    // at the top and 20 at the bottom.
    m_HalfWidthUpperMM = m_HalfWidthMM + s * m_YUpperMM;
    m_HalfWidthLowerMM = m_HalfWidthMM + s * m_YLowerMM;
    m_Section.RemoveAll();
    // The corner order is lower left, lower right, upper right, upper left; code that picks
    // corners by index depends on it.
    m_Section.AddPoint(-m_HalfWidthLowerMM, m_YLowerMM, 1);
    m_Section.AddPoint(m_HalfWidthLowerMM, m_YLowerMM, 1);
    m_Section.AddPoint(m_HalfWidthUpperMM, m_YUpperMM, 1);
    m_Section.AddPoint(-m_HalfWidthUpperMM, m_YUpperMM, 1);
}

void COrdinata::BuildEllipseAxes()
{
    m_SemiAxisXMM = m_HalfWidthUpperMM = m_HalfWidthLowerMM = m_HalfWidthMM;
    // The two half ellipses share the horizontal axis and meet at the widest point, so their
    // vertical semi-axes add up to the height.
    m_SemiAxisUpperMM = m_YUpperMM - m_YWidestMM;
    m_SemiAxisLowerMM = m_YWidestMM - m_YLowerMM;
}

void COrdinata::FilletFromFraction(int k)
{
    if (k < 0 || k > 3)
        return;
    // Only the rounded shape uses the stored fraction; the ellipse takes its fillet lengths
    // straight from the semi-axes, so those must be built before.
    if (TipoOrdinata == FORMER_ROUNDED)
        m_FilletMM[k] = GetPartExtent(k) * m_RaggioPerc[k];
    else if (TipoOrdinata == FORMER_ELLIPTICAL)
        m_FilletMM[k] = k == 1 ? m_SemiAxisUpperMM : k == 3 ? m_SemiAxisLowerMM : m_SemiAxisXMM;
}

void COrdinata::FractionFromFillet(int k)
{
    if (k < 0 || k > 3)
        return;
    if (TipoOrdinata == FORMER_ROUNDED) {
        const double extent = GetPartExtent(k);
        m_RaggioPerc[k] = extent >= 1e-7 ? m_FilletMM[k] / extent : 0.0;
    } else if (TipoOrdinata == FORMER_ELLIPTICAL) {
        const double semiAxis = k == 1 ? m_SemiAxisUpperMM : m_SemiAxisLowerMM;
        // The vertical fractions are shares of the height: semi-axes of 40 and 60 give 0.4 and
        // 0.6. A former without height gets 0 instead of a division by zero.
        m_RaggioPerc[k] = k == 0 || k == 2 ? 1.0 : m_HeightMM < 1e-7 ? 0.0 : semiAxis / m_HeightMM;
    }
}

double COrdinata::GetStationFraction(double previousPosPerc, double nextPosPerc) const
{
    // A former at 0.3 between 0.2 and 0.6 gives 0.25. Neighbours that coincide or are out of order
    // give the middle, 0.5.
    return nextPosPerc - previousPosPerc >= 1e-7
               ? (PosPerc - previousPosPerc) / (nextPosPerc - previousPosPerc)
               : 0.5;
}

double COrdinata::GetSideEdgeMM(int edge) const
{
    // Outside the rounded shape there is no straight side, so both edges fall on the widest point.
    if (TipoOrdinata != FORMER_ROUNDED)
        return m_YWidestMM;
    return edge == 0 ? m_YUpperMM - m_FilletMM[1] : m_YLowerMM + m_FilletMM[3];
}

int COrdinata::GetSideEdgeMode(int edge) const
{
    if (TipoOrdinata != FORMER_ROUNDED)
        return TipoInterpOffsetYPuntoRaccordo;
    return TipoInterpRaggio[edge == 0 ? 1 : 3];
}

void COrdinata::GetPartSheeting(const CFormerHost& project, int part, int* type, double* thickness) const
{
    *type = 0;
    *thickness = 0.0;
    // The outputs are already zeroed here, so a bad part index reads as no sheeting, just as
    // project type 0 does.
    if (part < 0 || part > 2)
        return;
    if (project.TipoCopertura == 1) {
        // Uniform: the upper and lower parts follow the outline, the sides are flat.
        *type = part == 2 ? 1 : 2;
        *thickness = project.SpessoreCoperturaUniformeMM;
    } else if (project.TipoCopertura != 0) {
        *type = TipoCoperturaParte[part];
        *thickness = SpessoreCoperturaParteMM[part];
    }
}
