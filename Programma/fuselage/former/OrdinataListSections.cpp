// The first recomputation step: every former measured on the outlines, and
// the values of the formers between two control formers interpolated by
// former index (not by station).
#include "core/PointList.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/OrdinataList.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Recomputes the formers of a list, from their checked positions to their final fillets.
// ComputeSections measures each former, gathers the indices of the formers that control a value,
// and lets the interpolation functions fill in the formers strictly between two neighbouring
// controls. The order is fixed: slants and widest points are set before the section geometry is
// built, and fillets after it, since they are measured from its references. Corrections made on
// the way are reported to the project as messages.
constexpr int kPositionCorrected = 64136; // "Position out of range - Corrected"
constexpr int kOffsetYTooLarge = 64139;   // "Offset Y value too large - corrected"

double Lerp(double a, double b, double w)
{
    return a + w * (b - a);
}

// The consecutive pairs F, B of a control list with formers between them.
template <class Visit> void ForEachRun(const std::vector<int>& controls, Visit visit)
{
    // Controls 0, 3, 4 give the pairs (0, 3) and (3, 4). The second has nothing between, which is
    // why the visitors test B - F < 2. Written as i + 1 < size() the test also holds for an empty
    // list, where size() - 1 would wrap round.
    for (size_t i = 0; i + 1 < controls.size(); ++i)
        visit(controls[i], controls[i + 1]);
}

struct ControlLists {
    std::vector<int> fillet[4];
    std::vector<int> slant;
    std::vector<int> widest;
    // Filled together with the widest list, one point per index.
    CPointList widestPoints; // (station, widest y) of the widest-point controls
};

// One pass from the nose: a rounded former with a mode of 0 controls that
// value; a run's mode is carried on from the rounded former before.
ControlLists CollectControls(COrdinataList& formers)
{
    ControlLists lists;
    const COrdinata* previousRounded = nullptr;
    for (int i = 0; i < formers.GetCount(); ++i) {
        COrdinata& f = *formers.GetAt(i);
        if (f.TipoOrdinata == FORMER_ROUNDED) {
            // The modes are changed in place from front to back, so the first rounded former after
            // a control decides for the whole run: 0, 2, 1, 3, 0 becomes 0, 2, 2, 2, 0.
            // InterpolateFillets relies on this when it reads the mode from F + 1.
            for (int k = 0; k < 4; ++k) {
                if (f.TipoInterpRaggio[k] == 0)
                    lists.fillet[k].push_back(i);
                else if (previousRounded && previousRounded->TipoInterpRaggio[k] != 0)
                    f.TipoInterpRaggio[k] = previousRounded->TipoInterpRaggio[k];
            }
            if (f.InterpSlantAngle == 0)
                lists.slant.push_back(i);
            // Formers of other types do not reset this, so a mode is carried on past them.
            previousRounded = &f;
        } else if (f.TipoOrdinata == FORMER_ELLIPTICAL && f.TipoInterpOffsetYPuntoRaccordo == 0) {
            lists.widest.push_back(i);
            lists.widestPoints.AddPoint(f.m_XMM, f.m_YWidestMM, 1);
        }
    }
    return lists;
}

// The weight is the share of index steps: between 0 degrees at former 2 and 10 degrees at former
// 6, former 3 gets 2.5. The clamp follows each assignment, so the interpolated angle is limited
// for that former too.
void InterpolateSlants(COrdinataList& formers, CFormerHost& project, const std::vector<int>& controls)
{
    ForEachRun(controls, [&](int F, int B) {
        if (B - F < 2)
            return;
        const double a = formers.GetAt(F)->SlantAngle, b = formers.GetAt(B)->SlantAngle;
        for (int k = F + 1; k < B; ++k) {
            formers.GetAt(k)->SlantAngle = Lerp(a, b, double(k - F) / (B - F));
            formers.GetAt(k)->ClampSlantAngle(project, k);
        }
    });
}

// Unlike the slants and fillets, these values are read from a curve at the former's station, so
// uneven spacing counts. The spline goes through all the control points, not just the two of the
// run; with two controls it is a plain segment.
void InterpolateWidestPoints(COrdinataList& formers, CFormerHost& project, ControlLists& lists)
{
    CElement spline;
    if (lists.widestPoints.size() > 2)
        spline.SetSplineThroughPoints(&lists.widestPoints);
    else if (lists.widestPoints.size() == 2)
        spline.MakeSegment(*lists.widestPoints[0], *lists.widestPoints[1], ELEM_LINE);
    ForEachRun(lists.widest, [&](int F, int B) {
        if (B - F < 2)
            return;
        const COrdinata& front = *formers.GetAt(F);
        const COrdinata& back = *formers.GetAt(B);
        CElement line;
        CElement* curve = nullptr;
        // The former right after the front control sets the mode for the run: 1 is a straight line
        // between the two controls, 2 the common spline. With other values the run keeps what it
        // has.
        switch (formers.GetAt(F + 1)->TipoInterpOffsetYPuntoRaccordo) {
        case 1:
            line.MakeSegment(CPointListPoint(front.m_XMM, front.m_YWidestMM),
                             CPointListPoint(back.m_XMM, back.m_YWidestMM), ELEM_LINE);
            curve = &line;
            break;
        case 2:
            curve = &spline;
            break;
        default:
            return;
        }
        for (int k = F + 1; k < B; ++k) {
            COrdinata& f = *formers.GetAt(k);
            CPointListPoint p;
            // Where the curve has no point at this station the former keeps its measured value.
            if (!curve->PointAtX(f.m_XMM, &p))
                continue;
            // Held within the former's own height: with edges at -40 and 60 a curve value of 75
            // becomes 60, and a height of 100 then gives a fraction of 0.6. The clamp needs the
            // lower edge not to lie above the upper one.
            const double y = std::clamp(p.y, f.m_YLowerMM, f.m_YUpperMM);
            f.m_YWidestMM = y;
            // The fraction is kept in step with the millimetres; a former with practically no
            // height gets 0 instead of a division by zero.
            f.OffsetYPuntoRaccordoPerc = f.m_HeightMM > 1e-7 ? y / f.m_HeightMM : 0.0;
            if (f.TipoOrdinata == FORMER_ELLIPTICAL && y != p.y)
                project.AddFormerMessageId(kOffsetYTooLarge, k);
        }
    });
}

void InterpolateFillets(COrdinataList& formers, const ControlLists& lists)
{
    for (int k = 0; k < 4; ++k) {
        ForEachRun(lists.fillet[k], [&](int F, int B) {
            COrdinata& front = *formers.GetAt(F);
            COrdinata& back = *formers.GetAt(B);
            // Both ends are brought up to date before the early return, as their millimetres are
            // the base of the interpolation below.
            front.FilletFromFraction(k);
            back.FilletFromFraction(k);
            if (B - F < 2)
                return;
            const int mode = formers.GetAt(F + 1)->TipoInterpRaggio[k];
            // Linear keeps the fillet's inner end moving linearly from the outline.
            const double c0 = front.GetPartReference(k) - front.m_FilletMM[k];
            const double c1 = back.GetPartReference(k) - back.m_FilletMM[k];
            for (int j = F + 1; j < B; ++j) {
                COrdinata& f = *formers.GetAt(j);
                const double w = double(j - F) / (B - F);
                switch (mode) {
                case 1:
                    f.m_FilletMM[k] = std::max(0.0, f.GetPartReference(k) - Lerp(c0, c1, w));
                    // Modes 1 and 2 set the millimetres and derive the fraction; mode 3 goes the
                    // other way. Either way both forms agree afterwards.
                    f.FractionFromFillet(k);
                    break;
                case 2:
                    f.m_FilletMM[k] = std::max(0.0, Lerp(front.m_FilletMM[k], back.m_FilletMM[k], w));
                    f.FractionFromFillet(k);
                    break;
                case 3:
                    f.m_RaggioPerc[k] = std::max(0.0, Lerp(front.m_RaggioPerc[k], back.m_RaggioPerc[k], w));
                    f.FilletFromFraction(k);
                    break;
                default:
                    break;
                }
            }
        });
    }
}

} // namespace

// Only the edited former is held between its neighbours; an index outside the list, such as -1,
// skips that step and just checks the parameters of all formers.
void COrdinataList::CheckFormers(int edited)
{
    CFormerHost* project = m_pOwner;
    if (!project)
        return;
    if (edited >= 0 && edited < GetCount()) {
        COrdinata& f = *GetAt(edited);
        // The ends of the list are bounded by 0 and 1. Between neighbours at 0.2 and 0.5 a
        // position of 0.6 is set back to 0.5 and reported.
        const double low = edited > 0 ? GetAt(edited - 1)->PosPerc : 0.0;
        const double high = edited + 1 < GetCount() ? GetAt(edited + 1)->PosPerc : 1.0;
        const double held = std::min(high, std::max(low, f.PosPerc));
        if (std::fabs(held - f.PosPerc) > 1e-7)
            project->AddFormerMessageId(kPositionCorrected, edited);
        f.PosPerc = held;
    }
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->CheckParameters(*project, i);
}

void COrdinataList::CheckSizes()
{
    if (!m_pOwner)
        return;
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->CheckSize(*m_pOwner, i);
}

// Returns 1 on every path, also without a project or formers, so the result does not tell whether
// anything was computed.
int COrdinataList::ComputeSections(int edited)
{
    CFormerHost* project = m_pOwner;
    if (!project)
        return 1;
    project->ClearFormerMessages();
    if (empty())
        return 1;
    CheckFormers(edited);
    // The end formers control every value: their own widest points are
    // measured with the rest.
    front()->ClearInterpolationModes();
    back()->ClearInterpolationModes();
    // Has to come before the controls are collected, as those take the station and widest point of
    // each control former.
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->ComputeSection(*project, i);
    ControlLists lists = CollectControls(*this);
    InterpolateSlants(*this, *project, lists.slant);
    InterpolateWidestPoints(*this, *project, lists);
    // Runs after the slants and widest points are final; the fillets in millimetres are then
    // derived afresh from the stored fractions for each former, before the runs are interpolated.
    for (const auto& former : *this) {
        former->BuildSectionGeometry(*project);
        for (int k = 0; k < 4; ++k)
            former->FilletFromFraction(k);
    }
    const bool anyRounded =
        std::any_of(begin(), end(), [](const auto& f) { return f->TipoOrdinata == FORMER_ROUNDED; });
    if (anyRounded)
        InterpolateFillets(*this, lists);
    // Comes last, so that the sizes are checked with the interpolated fillets in place.
    CheckSizes();
    return 1;
}
