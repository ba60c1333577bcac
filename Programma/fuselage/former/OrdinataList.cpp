// The former list: Ids, copies, storage and the lookups of the editors and
// the block builders.
#include "fuselage/former/OrdinataList.h"

#include "core/MessageService.h"
#include "core/NextRecordId.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StoredCount.h"
#include "core/StringTable.h"
#include "fuselage/common/ReadNumbers.h"
#include "fuselage/former/FormerHost.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr int kFormerIdRepeated = 65042; // "Former #%i had the Id %i of an earlier Former: ..."

} // namespace

void COrdinataList::CopyFrom(const COrdinataList& source)
{
    // Without this test, clear() would empty the source before it is copied.
    if (this == &source)
        return;
    clear();
    m_pOwner = source.m_pOwner;
    for (const auto& former : source) {
        push_back(std::make_unique<COrdinata>());
        back()->CopyFrom(*former);
    }
}

void COrdinataList::Load(CSettingsFile& settings)
{
    clear();
    const std::vector<int> stored =
        ReadStoredItems(settings, "Ordinate", "Num",
                        StoredSectionsWithKeys(settings, COrdinata::kSectionPrefix), kMostStored);
    reserve(stored.size());
    // Each former reads its Id: none is given while the list grows.
    for (int i : stored) {
        // The former is in the list before it is read, so its default Id is there for a moment;
        // the Ids are compared once all are loaded.
        push_back(std::make_unique<COrdinata>());
        back()->Load(settings, i);
        // The number of the section the former came from, which may differ from its index when the
        // stored numbers have gaps. Save passes these numbers on to move the sections.
        back()->m_nReadNumber = i;
    }
    MakeIdsUnique();
}

void COrdinataList::MakeIdsUnique()
{
    // The first former with an Id keeps it: spars name formers by Id.
    std::set<int> seen;
    std::vector<int> repeated;
    // All Ids are gathered before a new one is given out. With Ids 3, 3, 4, replacing the second 3
    // at once could pick 4 and clash with the former behind it.
    for (int i = 0; i < GetCount(); ++i)
        if (!seen.insert(GetAt(i)->Id).second)
            repeated.push_back(i);
    if (repeated.empty())
        return;
    // The ids NextId would give one after the other.
    CFreeRecordIds ids(std::vector<int>(seen.begin(), seen.end()), INT_MAX);
    for (int i : repeated) {
        COrdinata& former = *GetAt(i);
        const int old = former.Id;
        former.Id = ids.Next();
        AfxMessageBox(FormatC(LoadString(kFormerIdRepeated).c_str(), i + 1, old, former.Id), MB_ICONWARNING);
    }
}

void COrdinataList::Save(CSettingsFile& settings)
{
    settings.WriteInt("Ordinate", "Num", GetCount());
    // The sections move to their new places before the formers write into them; the other way
    // round, a reordered former would write into a section that still belongs to another.
    settings.MoveSectionsWithItems(COrdinata::kSectionPrefix, ReadNumbers(*this));
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->Save(settings, i);
    settings.RemoveStaleSections(COrdinata::kSectionPrefix, GetCount());
}

int COrdinataList::GetMaxId() const
{
    // Starting from 0, an empty list gives 0, and so does one with negative Ids alone.
    int max = 0;
    for (const auto& former : *this)
        max = std::max(max, former->Id);
    return max;
}

int COrdinataList::NextId() const
{
    return NextRecordId(*this, GetMaxId(), [](const COrdinata& former) { return former.Id; });
}

COrdinata* COrdinataList::AddNew()
{
    auto former = std::make_unique<COrdinata>();
    // The Id is taken before the former joins the list, so its default Id does not count among
    // those in use.
    former->Id = NextId();
    push_back(std::move(former));
    return back().get();
}

// The copy is complete before the list changes, so source may be a former of this same list. An
// index below 0 inserts at the front and one past the end appends; the index actually used is
// returned.
int COrdinataList::InsertCopy(int index, const COrdinata& source)
{
    auto former = std::make_unique<COrdinata>();
    former->CopyFrom(source);
    former->Id = NextId();
    // The copy was read from no section; keeping the source's number would have two formers claim
    // one section in Save.
    former->m_nReadNumber = -1;
    index = std::clamp(index, 0, GetCount());
    insert(begin() + index, std::move(former));
    return index;
}

int COrdinataList::AddCopy(const COrdinata& former)
{
    return InsertCopy(GetCount(), former);
}

int COrdinataList::InsertCopyAt(int index, const COrdinata& former)
{
    return InsertCopy(index, former);
}

double COrdinataList::GetLengthMM() const
{
    // Without an owner the length is 0: InsertAtPosition then refuses and the ranges in mm shrink
    // to 0.
    return m_pOwner ? m_pOwner->LunghezzaMM : 0.0;
}

int COrdinataList::InsertAtPosition(double positionMM)
{
    const double length = GetLengthMM();
    // Written as a negation so that a length that is not a number is refused too.
    if (GetCount() < 2 || !(length > 0))
        return -1;
    const double t = std::clamp(positionMM / length, 0.0, 1.0);
    const COrdinata& first = *GetAt(0);
    const COrdinata& last = *GetAt(GetCount() - 1);
    if (t < first.PosPerc) {
        const int at = InsertCopy(0, first);
        GetAt(at)->PosPerc = t;
        return at;
    }
    // A station on a former: a duplicate of it right behind it, taking the
    // interpolation modes of its inner neighbour; the last former's goes in
    // front of it.
    for (int i = 0; i + 1 < GetCount(); ++i) {
        // The duplicate keeps the PosPerc of the former it copies, not t, so the two stations are
        // exactly equal. The last former is left out of this loop, having no rear neighbour to
        // take modes from.
        if (std::fabs(t - GetAt(i)->PosPerc) < 1e-7) {
            const int at = InsertCopy(i + 1, *GetAt(i));
            GetAt(at)->CopyInterpolationModes(GetAt(at + 1));
            return at;
        }
    }
    if (t > last.PosPerc) {
        const int at = AddCopy(last);
        GetAt(at)->PosPerc = t;
        return at;
    }
    for (int i = 0; i + 1 < GetCount(); ++i) {
        const double a = GetAt(i)->PosPerc, b = GetAt(i + 1)->PosPerc;
        // With formers at 0.2, 0.5 and 0.8 and a length of 1000, 350 mm gives t = 0.35 in the
        // first gap: former 1 is copied to index 1. 650 mm gives 0.65: former 1 is copied again,
        // now to index 2.
        if (a < t && t < b) {
            // The front neighbour's copy, but in the first gap the rear one's.
            const int at = InsertCopy(i + 1, *GetAt(i == 0 ? 1 : i));
            GetAt(at)->PosPerc = std::clamp(t, a, b);
            return at;
        }
    }
    // In a list in ascending order, what is left here is t equal to the last former's PosPerc. The
    // copy goes in front, so the last former stays last.
    const int at = InsertCopy(GetCount() - 1, last);
    GetAt(at)->CopyInterpolationModes(GetAt(at - 1));
    GetAt(at)->PosPerc = t;
    return at;
}

int COrdinataList::FindById(int id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->Id == id)
            return i;
    return -1;
}

COrdinata* COrdinataList::GetById(int id) const
{
    const int index = FindById(id);
    return index < 0 ? nullptr : GetAt(index);
}

int COrdinataList::CountGhost(int flag) const
{
    return int(std::count_if(begin(), end(), [flag](const auto& f) { return f->GHOST == flag; }));
}

void COrdinataList::GetNeighbourPositions(int index, double* previous, double* next) const
{
    if (index < 0 || index >= GetCount())
        return;
    *previous = index == 0 ? 0.0 : GetAt(index - 1)->PosPerc;
    *next = index == GetCount() - 1 ? 1.0 : GetAt(index + 1)->PosPerc;
}

void COrdinataList::GetNeighbourRangeMM(int index, double* low, double* high) const
{
    // The test is repeated because the outputs stay unset for a bad index and must not be scaled.
    // With formers at 0.2, 0.5 and 0.8 of 1000 mm, index 0 gives 0 to 500 and index 1 gives 200 to
    // 800.
    if (index < 0 || index >= GetCount())
        return;
    GetNeighbourPositions(index, low, high);
    *low *= GetLengthMM();
    *high *= GetLengthMM();
}

void COrdinataList::GetRangeById(int id, double* low, double* high) const
{
    // An unknown Id becomes index -1, which leaves low and high as the caller set them.
    GetNeighbourRangeMM(FindById(id), low, high);
}

void COrdinataList::ClampIndexRange(int& first, int& second) const
{
    // Puts the pair in ascending order, with just the higher one held to the last index. With 5
    // formers, (6, 2) becomes (2, 4), while (7, 9) becomes (7, 4), an empty range for a loop from
    // first to second; an empty list gives second = -1.
    first = std::max(0, first);
    second = std::max(0, second);
    const int low = std::min(first, second), high = std::min(std::max(first, second), GetCount() - 1);
    first = low;
    second = high;
}

bool COrdinataList::CheckSynchroPointCounts(int n) const
{
    if (n < 0 || n + 1 >= GetCount())
        return false;
    const COrdinata& front = *GetAt(n);
    const COrdinata& rear = *GetAt(n + 1);
    // Block n lies between list 1 of its front former and list 0 of its rear one, so these two are
    // compared. Mode 0 fails here, and CheckBlock accepts it before asking.
    return front.TipoInterpolazione != 0 && front.SynchroPoints1.size() == rear.SynchroPoints0.size() &&
           front.m_bHalfOutlinePolyline && rear.m_bHalfOutlinePolyline;
}

bool COrdinataList::CheckSectionPointCounts(int n) const
{
    if (n < 0 || n + 1 >= GetCount())
        return false;
    const COrdinata& front = *GetAt(n);
    const COrdinata& rear = *GetAt(n + 1);
    // The same facing lists as in CheckSynchroPointCounts, but of the block points and whatever
    // the interpolation mode.
    return front.m_BlockSynchroPoints[1].size() == rear.m_BlockSynchroPoints[0].size() &&
           front.m_bHalfOutlinePolyline && rear.m_bHalfOutlinePolyline;
}

bool COrdinataList::CheckBlock(int n) const
{
    // The range is tested here as well, since the front former's mode is read before
    // CheckSynchroPointCounts is called.
    if (n < 0 || n + 1 >= GetCount())
        return false;
    return GetAt(n)->TipoInterpolazione == 0 || CheckSynchroPointCounts(n);
}
