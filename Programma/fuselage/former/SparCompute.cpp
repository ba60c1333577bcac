// A spar through the formers of its range: the position it asks for at
// each former, the placement of the former, the path through the formers
// that do not force it, the slopes, the notches and the strip.
#include "core/ProgramContext.h"
#include "core/ProgressService.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/SparList.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kApplyingSpars = 64444; // "Applying spars....."

// The y of the first crossing of the station's vertical line with the
// curve; the probe is short, but its whole line is crossed.
bool CurveAtStation(CElement& curve, double station, double* y)
{
    CElement probe;
    probe.MakeSegment(CPointListPoint(station, 10), CPointListPoint(station, -10), ELEM_LINE);
    CPointList hits;
    curve.IntersectWith(&probe, &hits, 1);
    if (hits.empty())
        return false;
    *y = hits[0]->y;
    return true;
}

double Ratio(double value, double size)
{
    return size > ProgramContext().GeometricTolerance ? value / size : 0.0;
}

} // namespace

double CSpar::InterpolateAlongSpar(double length, double distance, double start, double end)
{
    return length >= 1e-7 ? start + (end - start) * distance / length : (start + end) / 2;
}

int CSpar::Compute(CFormerHost& /*project*/, COrdinataList& formers)
{
    const int result = PlaceOnFormers(formers);
    if (m_pOpened && !m_pFirstComputed)
        m_pFirstComputed = StoredCopy();
    return result;
}

int CSpar::PlaceOnFormers(COrdinataList& formers)
{
    m_Sections.RemoveAll();
    if (TipoPosizionamento == SPAR_LEFT_Y_STRAIGHT || TipoPosizionamento == SPAR_RIGHT_Y_STRAIGHT) {
        INTERPOLA_DRITTO_SIDE = 1;
        USE_POSY_PERC = 0;
    }
    for (const auto& former : formers)
        former->Computed().m_SparSections.RemoveByLinkKey(Id);
    if (formers.GetCount() == 0)
        return 0;
    GetFormerIndexRange(formers);
    ClipCustomPaths(formers);
    const int first = IndOrdinataFrom, last = IndOrdinataTo;
    if (first < 0 || last < first || last >= formers.GetCount())
        return 0;
    COrdinata& a = *formers.GetAt(first);
    COrdinata& b = *formers.GetAt(last);
    UpdatePathPositionsX(a, b);

    // The lateral and vertical values given as fractions or as millimetres.
    if (USE_POSX_PERC) {
        PosXMM_From = PosXPerc_From * a.m_HalfWidthMM;
        PosXMM_To = PosXPerc_To * b.m_HalfWidthMM;
        UpdateTopPathPositionsY(a, b);
    } else {
        PosXPerc_From = Ratio(PosXMM_From, a.m_HalfWidthMM);
        PosXPerc_To = Ratio(PosXMM_To, b.m_HalfWidthMM);
        UpdateTopPathFractionsY(a, b);
    }
    if (USE_POSY_PERC) {
        PosYMM_From = PosYPerc_From * a.m_HeightMM;
        PosYMM_To = PosYPerc_To * b.m_HeightMM;
        UpdateSidePathPositionsY(a, b);
    } else {
        PosYPerc_From = Ratio(PosYMM_From, a.m_HeightMM);
        PosYPerc_To = Ratio(PosYMM_To, b.m_HeightMM);
        UpdateSidePathFractionsY(a, b);
    }

    // An upper spar keeps its depth below the upper outline as a share of
    // it, a lower one above the lower outline.
    const bool upper =
        std::fabs(PosYPerc_To) >= std::fabs(PosYPerc_From) ? PosYPerc_To > 0 : PosYPerc_From > 0;
    double depthA = 0, depthB = 0;
    if (upper && a.m_YUpperMM > 1e-7) {
        depthA = (a.m_YUpperMM - PosYMM_From) / a.m_YUpperMM;
        depthB = b.m_YUpperMM > 1e-7 ? (b.m_YUpperMM - PosYMM_To) / b.m_YUpperMM : 0.0;
    } else if (!upper && a.m_YLowerMM < -1e-7) {
        depthA = std::fabs((a.m_YLowerMM - PosYMM_From) / a.m_YLowerMM);
        depthB = b.m_YLowerMM < -1e-7 ? std::fabs((b.m_YLowerMM - PosYMM_To) / b.m_YLowerMM) : 0.0;
    }

    CElement pathTop, pathSide;
    bool customPath =
        TipoPosizionamento == SPAR_FREE && CUSTOM_PATH && BuildCustomPath(formers, pathTop, pathSide);
    const double length = b.PosPerc - a.PosPerc;
    // The position and angle the spar asks for at a former, left in its
    // contact point and notch angle for the placement.
    auto request = [&](COrdinata& f) {
        const double distance = f.PosPerc - a.PosPerc;
        double lateral = 0, vertical = 0;
        if (customPath &&
            !(CurveAtStation(pathTop, f.m_XMM, &lateral) && CurveAtStation(pathSide, f.m_XMM, &vertical)))
            customPath = false;
        if (!customPath) {
            lateral =
                INTERPOLA_DRITTO_TOP
                    ? InterpolateAlongSpar(length, distance, PosXMM_From, PosXMM_To)
                    : InterpolateAlongSpar(length, distance, PosXPerc_From, PosXPerc_To) * f.m_HalfWidthMM;
            const double depth = InterpolateAlongSpar(length, distance, depthA, depthB);
            vertical = INTERPOLA_DRITTO_SIDE ? InterpolateAlongSpar(length, distance, PosYMM_From, PosYMM_To)
                                             : (1 - depth) * (upper ? f.m_YUpperMM : f.m_YLowerMM);
        }
        f.m_SparContactPoint = CPointListPoint(lateral, vertical);
        f.m_SparNotchAngle = InterpolateAlongSpar(length, distance, Angolo_From, Angolo_To);
        f.m_SparObliqueAngle[0] = f.m_SparObliqueAngle[1] = 0.0;
        f.m_bSparFromPath = 0;
    };

    // The radial references: where the spar is placed at the range's ends.
    if (INTERPOLA_RADIAL) {
        bool ok = true;
        for (int end = 0; end < 2 && ok; ++end) {
            COrdinata& f = end == 0 ? a : b;
            const bool keepCustom = customPath;
            request(f);
            customPath = keepCustom;
            ok = f.GetSparRadialAngle(*this, formers, &m_RadialAngle[end], nullptr);
            m_RadialReference[end] = f.m_SparNotchCentre;
        }
        if (!ok)
            INTERPOLA_RADIAL = 0;
    }

    int result = 1;
    for (int i = first; i <= last; ++i) {
        COrdinata& f = *formers.GetAt(i);
        request(f);
        if (!f.PlaceSpar(formers, *this))
            result = 0;
    }

    // The formers that do not force the path take it from the curves
    // through those that do.
    bool missing = false;
    CPointList lateralPoints, verticalPoints, anglePoints;
    for (int i = first; i <= last; ++i) {
        const COrdinata& f = *formers.GetAt(i);
        if (!f.m_bSparForcesPath) {
            missing = true;
            continue;
        }
        lateralPoints.AddPoint(f.m_XMM, f.m_SparNotchCentre.x, 1);
        verticalPoints.AddPoint(f.m_XMM, f.m_SparNotchCentre.y, 1);
        anglePoints.AddPoint(f.m_XMM, f.m_SparNotchAngle, 1);
    }
    CElement lateralPath, verticalPath, anglePath;
    if (missing) {
        BuildPathCurve(lateralPath, lateralPoints, a.m_XMM, b.m_XMM);
        BuildPathCurve(verticalPath, verticalPoints, a.m_XMM, b.m_XMM);
        BuildPathCurve(anglePath, anglePoints, a.m_XMM, b.m_XMM);
    }
    for (int i = first; i <= last; ++i) {
        COrdinata& f = *formers.GetAt(i);
        f.m_bSparFromPath = 0;
        double x = 0, y = 0, angle = 0;
        if (missing && !f.m_bSparForcesPath && CurveAtStation(lateralPath, f.m_XMM, &x) &&
            CurveAtStation(verticalPath, f.m_XMM, &y) && CurveAtStation(anglePath, f.m_XMM, &angle)) {
            double w = 0, h = 0, offset = 0;
            f.GetSparSectionAt(formers, *this, &w, &h);
            f.GetSparOffsetAt(formers, *this, &offset);
            const double reach = (std::fabs(offset) < 0.1 ? 0 : offset) + (Forma != 0 ? w - 0.01 : w) / 2;
            const double radians = angle * std::numbers::pi / 180;
            f.m_bSparFromPath = f.m_bSparForcesPath = f.m_bSparPlaced = 1;
            f.m_bSparSkipped = 0;
            f.m_bSparExtend = TipoPosizionamento != SPAR_FREE;
            f.m_SparNotchCentre = CPointListPoint(x, y);
            f.m_SparContactPoint =
                CPointListPoint(x - reach * std::cos(radians), y - reach * std::sin(radians));
            f.m_SparNotchAngle = angle;
        }
    }

    // What the placement made of the range's ends becomes the spar's own.
    if (TipoPosizionamento != SPAR_FREE) {
        PosXMM_From = a.m_SparNotchCentre.x;
        PosXPerc_From = Ratio(PosXMM_From, a.m_HalfWidthMM);
        Angolo_From = a.m_SparNotchAngle;
        PosXMM_To = b.m_SparNotchCentre.x;
        PosXPerc_To = Ratio(PosXMM_To, b.m_HalfWidthMM);
        Angolo_To = b.m_SparNotchAngle;
        if (TipoPosizionamento != SPAR_LEFT_Y_STRAIGHT && TipoPosizionamento != SPAR_RIGHT_Y_STRAIGHT) {
            PosYMM_From = a.m_SparNotchCentre.y;
            PosYPerc_From = Ratio(PosYMM_From, a.m_HeightMM);
            PosYMM_To = b.m_SparNotchCentre.y;
            PosYPerc_To = Ratio(PosYMM_To, b.m_HeightMM);
        }
    }

    ComputeSlopes(formers);
    for (int i = first; i <= last; ++i) {
        COrdinata& f = *formers.GetAt(i);
        // A former the spar passes without a place of its own keeps its shape.
        if (f.m_bSparSkipped && !f.m_bSparPlaced)
            continue;
        if (!f.BuildSparNotch(formers, *this))
            result = 0;
    }
    BuildStripShape(formers);
    return result;
}

int CSparList::ApplyAll(COrdinataList& formers, bool progress)
{
    CProgressScope window(progress, kApplyingSpars, GetCount() + 1, false);
    for (const auto& former : formers) {
        COrdinata& f = *former;
        for (CDDKCurves* set : {&f.Computed().m_SparSections, &f.Computed().m_SparNotches,
                                &f.Computed().m_SparNotchLines, &f.Computed().m_Shape})
            set->RemoveAll();
        f.Computed().m_Shape.Append(&f.Computed().m_InnerContour, false, nullptr, -998, false);
    }
    window.Step(1, GetCount() + 1);
    int result = 1;
    CFormerHost* project = formers.m_pOwner;
    for (int i = 0; i < GetCount(); ++i) {
        window.Step(i + 1, GetCount() + 1);
        if (!project || !GetAt(i)->Compute(*project, formers))
            result = 0;
    }
    return result;
}
