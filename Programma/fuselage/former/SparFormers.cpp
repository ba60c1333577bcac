// Spars over the former list: their former ranges and the stations and
// fractions of their custom paths.
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/SparList.h"

#include <algorithm>
#include <cmath>

namespace {

// The size at station x, linear between the start and end formers' sizes.
double SizeAt(double x, const COrdinata& a, const COrdinata& b, double sizeA, double sizeB)
{
    const double span = b.m_XMM - a.m_XMM;
    // Two formers at one station have no slope between them, so the first size stands in and
    // nothing is divided by zero. Stations outside the two formers are extrapolated, not clamped.
    // Sizes 100 at station 0 and 200 at station 400 give 125 at station 100.
    return span == 0.0 ? sizeA : sizeA + (x - a.m_XMM) / span * (sizeB - sizeA);
}

// The paired millimetre and fraction lists may be converted: the same
// number of points, not none, and a range of at least 1 mm.
bool Convertible(const CPointList& mm, const CPointList& fractions, const COrdinata& a, const COrdinata& b)
{
    return !mm.empty() && mm.size() == fractions.size() && b.m_XMM - a.m_XMM >= 1.0;
}

// A size below 1e-7 gives the fraction 0 instead of dividing by almost nothing; converting that
// fraction back then gives 0 mm.
double Ratio(double value, double size)
{
    return std::fabs(size) < 1e-7 ? 0.0 : value / size;
}

enum class PathSize { HalfWidth, Height };

// The half width or height at the station of path point i.
double PathSizeAt(const CPointList& mm, size_t i, const COrdinata& a, const COrdinata& b, PathSize size)
{
    // The station comes from the millimetre list in both directions of conversion, so its x values
    // must be current before any y is converted.
    const double x = mm[i]->x;
    return size == PathSize::HalfWidth ? SizeAt(x, a, b, a.m_HalfWidthMM, b.m_HalfWidthMM)
                                       : SizeAt(x, a, b, a.m_HeightMM, b.m_HeightMM);
}

void FractionsFromMillimetres(const CPointList& mm, CPointList& fractions, const COrdinata& a,
                              const COrdinata& b, PathSize size)
{
    // Lists that do not pair up, or too short a range, are left as they are, and the caller gets
    // no sign of it.
    if (!Convertible(mm, fractions, a, b))
        return;
    for (size_t i = 0; i < mm.size(); ++i) {
        // With formers at 1000 and 1500, a point at 1200 gets the x fraction 0.4. If the size
        // grows from 100 to 150, it is 120 there, and a y of 30 becomes 0.25.
        fractions[i]->x = (mm[i]->x - a.m_XMM) / (b.m_XMM - a.m_XMM);
        fractions[i]->y = Ratio(mm[i]->y, PathSizeAt(mm, i, a, b, size));
    }
}

void MillimetresFromFractions(CPointList& mm, const CPointList& fractions, const COrdinata& a,
                              const COrdinata& b, PathSize size)
{
    if (!Convertible(mm, fractions, a, b))
        return;
    for (size_t i = 0; i < mm.size(); ++i)
        mm[i]->y = fractions[i]->y * PathSizeAt(mm, i, a, b, size);
}

} // namespace

// The Id decides which former an end means; the stored index serves only when no former has that
// Id, and is then clamped into the list. Ends that resolve to formers 5 and 2 are stored as 2 and
// 5, and both Ids are rewritten to match the sorted indices. With no formers at all, the spar
// keeps its values.
void CSpar::GetFormerIndexRange(COrdinataList& formers)
{
    const int count = formers.GetCount();
    auto resolve = [&](int id, int index) {
        const int found = formers.FindById(id);
        return found >= 0 ? found : std::clamp(index, 0, std::max(0, count - 1));
    };
    const int a = resolve(IdOrdinataFrom, IndOrdinataFrom), b = resolve(IdOrdinataTo, IndOrdinataTo);
    if (a >= count || b >= count)
        return;
    IndOrdinataFrom = std::min(a, b);
    IndOrdinataTo = std::max(a, b);
    IdOrdinataFrom = formers.GetAt(IndOrdinataFrom)->GetId();
    IdOrdinataTo = formers.GetAt(IndOrdinataTo)->GetId();
}

void CSpar::ClipCustomPaths(COrdinataList& formers)
{
    if (IndOrdinataFrom < 0 || IndOrdinataTo < 0 || IndOrdinataFrom >= formers.GetCount() ||
        IndOrdinataTo >= formers.GetCount())
        return;
    const COrdinata& a = *formers.GetAt(IndOrdinataFrom);
    const COrdinata& b = *formers.GetAt(IndOrdinataTo);
    // Written as a negation so that a station that is not a number also lands here. With under 1
    // mm between the formers no fraction can be formed, so all four lists are emptied.
    if (!(b.m_XMM - a.m_XMM >= 1.0)) {
        for (CPointList* list : {&CustomPathPointsSideMM, &CustomPathPointsTopMM, &CustomPathPointsSidePerc,
                                 &CustomPathPointsTopPerc})
            list->RemoveAll();
        return;
    }
    // A fraction list keeps the points its millimetre list keeps.
    for (auto [mm, fractions] : {std::pair(&CustomPathPointsSideMM, &CustomPathPointsSidePerc),
                                 std::pair(&CustomPathPointsTopMM, &CustomPathPointsTopPerc)}) {
        // Taken before the first removal: inside the loop the two sizes differ for a moment,
        // between one RemoveAt and the next.
        const bool paired = mm->size() == fractions->size();
        // Backwards, so that a removal does not shift the points still to be looked at.
        for (int i = int(mm->size()) - 1; i >= 0; --i) {
            const double x = (*mm)[size_t(i)]->x;
            if (x >= a.m_XMM && x <= b.m_XMM)
                continue;
            mm->RemoveAt(i);
            if (paired)
                fractions->RemoveAt(i);
        }
    }
    // The millimetre lists lead here: the fractions of the remaining points are worked out afresh
    // from them.
    UpdateTopPathFractionsY(a, b);
    UpdateSidePathFractionsY(a, b);
}

// Puts the path points back at their fractions of the range, for formers that have changed
// station. It must run before the UpdateTopPathPositionsY and UpdateSidePathPositionsY calls,
// which look up the size at each point's x.
void CSpar::UpdatePathPositionsX(const COrdinata& a, const COrdinata& b)
{
    for (auto [mm, fractions] : {std::pair(&CustomPathPointsSideMM, &CustomPathPointsSidePerc),
                                 std::pair(&CustomPathPointsTopMM, &CustomPathPointsTopPerc)}) {
        if (!Convertible(*mm, *fractions, a, b))
            continue;
        for (size_t i = 0; i < mm->size(); ++i)
            (*mm)[i]->x = a.m_XMM + (*fractions)[i]->x * (b.m_XMM - a.m_XMM);
    }
}

// The top path is measured against the half width, the side path against the height. Both of these
// updates rewrite the x fractions as well as the y ones.
void CSpar::UpdateTopPathFractionsY(const COrdinata& a, const COrdinata& b)
{
    FractionsFromMillimetres(CustomPathPointsTopMM, CustomPathPointsTopPerc, a, b, PathSize::HalfWidth);
}

void CSpar::UpdateSidePathFractionsY(const COrdinata& a, const COrdinata& b)
{
    FractionsFromMillimetres(CustomPathPointsSideMM, CustomPathPointsSidePerc, a, b, PathSize::Height);
}

// Only y changes here; x stays where UpdatePathPositionsX or the user's points left it.
void CSpar::UpdateTopPathPositionsY(const COrdinata& a, const COrdinata& b)
{
    MillimetresFromFractions(CustomPathPointsTopMM, CustomPathPointsTopPerc, a, b, PathSize::HalfWidth);
}

void CSpar::UpdateSidePathPositionsY(const COrdinata& a, const COrdinata& b)
{
    MillimetresFromFractions(CustomPathPointsSideMM, CustomPathPointsSidePerc, a, b, PathSize::Height);
}

// The two searches below compare former indices alone, so ranges must be resolved again after the
// former list changes.
void CSparList::ResolveFormerRanges(COrdinataList& formers)
{
    for (const auto& spar : *this)
        spar->GetFormerIndexRange(formers);
}

// Looks for a spar that spans the whole bay from former n to former n + 1 and lies at half of its
// position range, within 1e-7. A spar over formers 2 to 5 fits n from 2 to 4. The first match in
// list order wins, and the list keeps ownership of it.
CSpar* CSparList::FindCentredAlignedSpar(const COrdinataList& formers, int n, bool upper) const
{
    if (n < 0 || n + 1 >= formers.GetCount())
        return nullptr;
    for (const auto& spar : *this) {
        if (spar->TipoPosizionamento == (upper ? SPAR_UPPER : SPAR_LOWER) &&
            std::fabs(spar->PosPerc - 0.5) <= 1e-7 && spar->IndOrdinataFrom <= spar->IndOrdinataTo &&
            spar->IndOrdinataFrom <= n && n + 1 <= spar->IndOrdinataTo)
            return spar.get();
    }
    return nullptr;
}

// Needs only the one former to lie in the spar's range, ends included, and does not look at
// PosPerc: a spar over formers 2 to 5 fits the indices 2 to 5.
CSpar* CSparList::FindAlignedSparAtFormer(const COrdinataList& formers, int index, bool upper) const
{
    if (index < 0 || index >= formers.GetCount())
        return nullptr;
    for (const auto& spar : *this) {
        if (spar->TipoPosizionamento == (upper ? SPAR_UPPER : SPAR_LOWER) && spar->IndOrdinataFrom <= index &&
            index <= spar->IndOrdinataTo)
            return spar.get();
    }
    return nullptr;
}
