// What a spar is at one former of its range: where the former lies in the
// range, the section's size and offset there, the radial origin, and the
// section region a former keeps for each spar.
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/SparList.h"

#include <cmath>

namespace {

// Blends a spar's start and end values linearly at one former. GetSparFraction turns the former's
// PosPerc into a parameter t, which the section, offset and radial getters pass to Lerp, so all
// three describe the same station. The last two methods blend nothing: they measure regions
// already held in m_SparSections, and give zero where there is none.
double Lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

// Not clamped: with the range ends at 20 and 60, a former at 30 gives 0.25 and one at 70 gives
// 1.25, which extrapolates.
double COrdinata::GetSparFraction(const COrdinataList& formers, const CSpar& spar) const
{
    const int count = formers.GetCount();
    // With an index outside the list the fraction is 0, so callers get the start values.
    if (spar.IndOrdinataFrom < 0 || spar.IndOrdinataTo < 0 || spar.IndOrdinataFrom >= count ||
        spar.IndOrdinataTo >= count)
        return 0.0;
    const double first = formers.GetAt(spar.IndOrdinataFrom)->PosPerc;
    const double last = formers.GetAt(spar.IndOrdinataTo)->PosPerc;
    // A range of one station: the middle of the start and end values.
    return std::fabs(last - first) < 1e-7 ? 0.5 : (PosPerc - first) / (last - first);
}

void COrdinata::GetSparSectionAt(const COrdinataList& formers, const CSpar& spar, double* width,
                                 double* height) const
{
    if (!spar.Tapered) {
        *width = spar.WidthMM;
        *height = spar.HeightMM;
        return;
    }
    const double t = GetSparFraction(formers, spar);
    *width = Lerp(spar.WidthMM, spar.WidthEndMM, t);
    *height = Lerp(spar.HeightMM, spar.HeightEndMM, t);
}

// Blended whether or not the spar is Tapered, unlike the section.
void COrdinata::GetSparOffsetAt(const COrdinataList& formers, const CSpar& spar, double* offset) const
{
    *offset = Lerp(spar.OffsetStartMM, spar.OffsetEndMM, GetSparFraction(formers, spar));
}

void COrdinata::GetSparRadialOriginAt(const COrdinataList& formers, const CSpar& spar, CPointListPoint* point,
                                      double* value) const
{
    const double t = GetSparFraction(formers, spar);
    *point = CPointListPoint(Lerp(spar.m_RadialReference[0].x, spar.m_RadialReference[1].x, t),
                             Lerp(spar.m_RadialReference[0].y, spar.m_RadialReference[1].y, t));
    *value = Lerp(spar.m_RadialAngle[0], spar.m_RadialAngle[1], t);
}

// Height comes before width here, the reverse of GetSparSectionAt. The first region linked to the
// spar decides, and its size is that of the upright bounding box, so a turned section measures by
// its extents in x and y.
void COrdinata::GetSparSectionSize(const CSpar& spar, double* height, double* width)
{
    *height = *width = 0.0;
    for (CElement* e : Computed().m_SparSections) {
        if (e->GetKind() != ELEM_REGION || e->Extras().linkKey != spar.GetId())
            continue;
        CDoubleRect box;
        e->GetBoundingRect(box);
        *height = box.Height();
        *width = box.Width();
        return;
    }
}

void COrdinata::GetAttachedSparOffsets(CFormerHost& project, int formerIndex, double* upper, double* lower)
{
    *upper = *lower = 0.0;
    CSparList* spars = project.GetSpars();
    COrdinataList* formers = project.GetWorkingFormers();
    if (!spars || !formers)
        return;
    // Only the heights are wanted; width just takes the second result.
    double width = 0.0;
    if (CSpar* spar = spars->FindAlignedSparAtFormer(*formers, formerIndex, true))
        GetSparSectionSize(*spar, upper, &width);
    if (CSpar* spar = spars->FindAlignedSparAtFormer(*formers, formerIndex, false))
        GetSparSectionSize(*spar, lower, &width);
}
