// The CAM attachment of an element: its record, copies and stage lists.
#include "drawing/cam/ElementAttachment.h"

#include "cam/records/RecordFields.h"
#include "core/File.h"
#include "core/MioMemFile.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"

#include <algorithm>

namespace {

// The nesting of attachment reads on this thread: stage items may carry
// attachments of their own, and a damaged stream must not recurse without end.
thread_local int g_readDepth = 0;

// Raises the nesting count for the life of one Read call. The destructor lowers it on every way
// out, the failure returns and the caught exception included, so a damaged attachment cannot leave
// the count too high for the next one read on the thread.
class ReadDepthScope
{
public:
    ReadDepthScope() { ++g_readDepth; }
    ~ReadDepthScope() { --g_readDepth; }
    ReadDepthScope(const ReadDepthScope&) = delete;
    ReadDepthScope& operator=(const ReadDepthScope&) = delete;
};

// One field list serves both Write and Read, Self being const for the writer, so the two cannot
// drift apart. The order here is the order in the stream: savedTransparency comes before
// savedShowOutline, the reverse of their declaration. Reordering lines or changing a field's type
// changes the record.
template <class Self, class Archive> void SavedAttributes(Self& a, Archive& archive)
{
    archive(a.savedLayer);
    archive(a.savedLineType);
    archive(a.savedLineWeight);
    archive(a.savedColorIndex);
    archive(a.savedLineTypeScale);
    archive(a.savedFillColor);
    archive(a.savedTransparency);
    archive(a.savedShowOutline);
    archive(a.savedHatch);
    archive(a.savedHatchScale);
    archive(a.savedHatchAngle);
    archive(a.toleranceSet);
    archive(a.tolerance);
}

// Kept apart from SavedAttributes because the stage lists and the bridges lie between the two in
// the record.
template <class Self, class Archive> void MoveData(Self& a, Archive& archive)
{
    archive(a.zStart);
    archive(a.zEnd);
    archive(a.rapidFlag);
    archive(a.moveFlag2);
    archive(a.zDefined);
}

} // namespace

CElementAttachment::CElementAttachment() = default;

CElementAttachment::~CElementAttachment() = default;

// Every stage other than 1 and 2 gives the third slot, so the range must be checked before the
// call, as GetItems and SetStageUnits do; m_units[stage - 1] beside it would run out of its array.
std::unique_ptr<CDDKCurves>& CElementAttachment::Slot(int stage)
{
    return stage == 1 ? stage1Items : stage == 2 ? stage2Items : stage3Items;
}

const std::unique_ptr<CDDKCurves>& CElementAttachment::Slot(int stage) const
{
    return stage == 1 ? stage1Items : stage == 2 ? stage2Items : stage3Items;
}

// While a list lives, its own units count, since callers can change them on the list directly;
// m_units speaks only for a stage without a list.
CElementAttachment::StageUnits CElementAttachment::UnitsOf(int stage) const
{
    const CDDKCurves* list = Slot(stage).get();
    if (!list)
        return m_units[stage - 1];
    return {list->unitName, list->unitAbbreviation, list->unitFactor, list->scale};
}

CDDKCurves* CElementAttachment::GetItems(int stage, bool create)
{
    if (stage < 1 || stage > 3)
        return nullptr;
    std::unique_ptr<CDDKCurves>& slot = Slot(stage);
    if (!slot && create) {
        // The new list takes over the units kept for the stage, so making it does not change what
        // the stage reports or writes.
        const StageUnits& u = m_units[stage - 1];
        slot = std::make_unique<CDDKCurves>();
        slot->SetUnits(u.name, u.abbreviation, u.factor);
        slot->scale = u.scale;
    }
    return slot.get();
}

CDDKCurves* CElementAttachment::GetItems(int stage) const
{
    return stage >= 1 && stage <= 3 ? Slot(stage).get() : nullptr;
}

void CElementAttachment::SetStageUnits(int stage, const std::string& name, const std::string& abbreviation,
                                       double factor, double scale)
{
    if (stage < 1 || stage > 3)
        return;
    // The units are stored here and also put on a living list, so both agree whichever of them
    // UnitsOf, WriteStage or GetItems turns to.
    m_units[stage - 1] = {name, abbreviation, factor, scale};
    if (CDDKCurves* list = Slot(stage).get()) {
        list->SetUnits(name, abbreviation, factor);
        list->scale = scale;
    }
}

void CElementAttachment::SetUnits(const std::string& name, const std::string& abbreviation, double factor,
                                  double scale)
{
    for (int stage = 1; stage <= 3; ++stage)
        SetStageUnits(stage, name, abbreviation, factor, scale);
}

int16_t CElementAttachment::TagOf(int32_t toolpathId)
{
    // Negated as unsigned, where wrapping is defined for every id, then cut to the low 16 bits. Id
    // 5 gives -5 and id 40000 gives 25536; id 65541 gives -5 again, so ids 65536 apart share a
    // tag.
    return int16_t(uint16_t(0u - uint32_t(toolpathId)));
}

// The result refers into the stage's index (or to the shared empty vector), so it must not be used
// after the stage's tags are forgotten or indexed anew. Copy it before removing items while
// walking it.
const std::vector<CElement*>& CElementAttachment::ItemsOf(int stage, int code) const
{
    static const std::vector<CElement*> none;
    const CDDKCurves* list = GetItems(stage);
    // Keeps -code within int16_t: -32767 becomes 32767 and 32768 becomes -32768, the two ends of
    // the accepted range. Without the test, the cast at the lookup would wrap to the tag of some
    // other toolpath.
    if (!list || code < -INT16_MAX || code > -int(INT16_MIN))
        return none;
    std::unique_ptr<TagIndex>& index = m_tags[stage - 1];
    if (!index)
        index = std::make_unique<TagIndex>();
    // A list made anew, or changed other than by appending, is indexed
    // from its start again.
    if (index->list != list || list->size() < index->indexed ||
        (index->indexed > 0 && (*list)[index->indexed - 1] != index->last)) {
        *index = TagIndex{};
        index->list = list;
    }
    // Only the items beyond the indexed part are visited. With 1000 items indexed and 3 appended,
    // the loop runs three times, and each tag's vector stays in list order.
    for (size_t i = index->indexed; i < list->size(); ++i)
        index->items[(*list)[i]->GetLayer()].push_back((*list)[i]);
    index->indexed = list->size();
    // The last item is remembered so that the next call can tell an appended list from one whose
    // indexed part has changed.
    index->last = list->empty() ? nullptr : list->back();
    const auto found = index->items.find(int16_t(-code));
    return found == index->items.end() ? none : found->second;
}

// Needed after every removal: the index holds plain pointers to the items, and a list that shrank
// and grew again could pass the checks in ItemsOf.
void CElementAttachment::ForgetTags(int stage)
{
    m_tags[stage - 1].reset();
}

void CElementAttachment::RemoveItems(int stage, int code)
{
    CDDKCurves* list = GetItems(stage);
    if (!list)
        return;
    if (code < 0) {
        list->RemoveAll();
        // The lookup before the other removal spares a walk through the list, and keeps the index,
        // when the toolpath has no items here.
        ForgetTags(stage);
    } else if (!ItemsOf(stage, code).empty()) {
        list->RemoveWhere([code](const CElement& e) { return e.GetLayer() == -code; });
        ForgetTags(stage);
    }
    DropIfEmpty(stage);
}

void CElementAttachment::KeepItemsOf(int stage, const std::vector<int>& codes)
{
    CDDKCurves* list = GetItems(stage);
    if (!list)
        return;
    // The search needs codes in ascending order. An empty codes removes every item, and the list
    // with them.
    list->RemoveWhere([&codes](const CElement& e) {
        return !std::binary_search(codes.begin(), codes.end(), -e.GetLayer());
    });
    ForgetTags(stage);
    DropIfEmpty(stage);
}

void CElementAttachment::DropIfEmpty(int stage)
{
    // An emptied list goes, its units kept, as the reader drops an empty
    // one: what is written then reads back to the same bytes.
    CDDKCurves* list = GetItems(stage);
    if (list && list->GetCount() == 0) {
        // Must come before the reset: UnitsOf reads the living list, and units set on it directly
        // would be lost with it.
        m_units[stage - 1] = UnitsOf(stage);
        Slot(stage).reset();
        ForgetTags(stage);
    }
}

bool CElementAttachment::HasItems(int stage, int code) const
{
    return !ItemsOf(stage, code).empty();
}

void CElementAttachment::Assign(const CElementAttachment& other)
{
    // Without this return, assigning an attachment to itself would empty its own stage lists
    // below.
    if (&other == this)
        return;
    savedLayer = other.savedLayer;
    savedLineType = other.savedLineType;
    savedLineWeight = other.savedLineWeight;
    savedColorIndex = other.savedColorIndex;
    savedLineTypeScale = other.savedLineTypeScale;
    savedFillColor = other.savedFillColor;
    savedShowOutline = other.savedShowOutline;
    savedTransparency = other.savedTransparency;
    savedHatch = other.savedHatch;
    savedHatchScale = other.savedHatchScale;
    savedHatchAngle = other.savedHatchAngle;
    toleranceSet = other.toleranceSet;
    tolerance = other.tolerance;
    zStart = other.zStart;
    zEnd = other.zEnd;
    rapidFlag = other.rapidFlag;
    moveFlag2 = other.moveFlag2;
    zDefined = other.zDefined;
    bridges.Assign(other.bridges, false);
    for (int stage = 1; stage <= 3; ++stage) {
        // Taken through UnitsOf, so that units changed on the other's living list are copied too.
        // A list already made here is emptied but stays, and SetStageUnits then updates it as
        // well.
        const StageUnits u = other.UnitsOf(stage);
        if (CDDKCurves* list = GetItems(stage))
            list->RemoveAll();
        ForgetTags(stage);
        SetStageUnits(stage, u.name, u.abbreviation, u.factor, u.scale);
    }
}

bool CElementAttachment::WriteStage(CFile* file, int stage) const
{
    if (CDDKCurves* list = Slot(stage).get())
        return list->Write(file, false, false);
    // A list not made yet writes what an empty list with its units writes;
    // the bytes are kept for the next attachment with the same units.
    struct Cached {
        bool valid = false;
        bool memoryImage = false;
        StageUnits units;
        std::string bytes;
    };
    thread_local Cached cache;
    const StageUnits& u = m_units[stage - 1];
    const bool memoryImage = IsInMemoryImage(file);
    // The bytes depend on the units and on whether the target is an in-memory image, so a
    // difference in either one makes them anew. One entry per thread is kept.
    if (!cache.valid || cache.memoryImage != memoryImage || cache.units.name != u.name ||
        cache.units.abbreviation != u.abbreviation || cache.units.factor != u.factor ||
        cache.units.scale != u.scale) {
        CDDKCurves empty;
        empty.SetUnits(u.name, u.abbreviation, u.factor);
        empty.scale = u.scale;
        CMioMemFile memory;
        // The scratch file is marked to match the real target, so that the empty list writes
        // itself the way it would there.
        memory.m_bDiskImage = memoryImage ? 0 : 1;
        empty.Write(&memory, false, false);
        cache = {true, memoryImage, u, std::string(memory.View())};
    }
    file->Write(cache.bytes.data(), uint32_t(cache.bytes.size()));
    return true;
}

bool CElementAttachment::ReadStage(CFile* file, int stage)
{
    // Most stage lists are empty and alike: the last empty body read is kept,
    // and bytes equal to it are taken without parsing its tables again.
    struct LastEmpty {
        std::string bytes;
        StageUnits units;
    };
    thread_local LastEmpty last;
    const uint64_t start = file->GetPosition();
    // The size test keeps the comparison from reading past the end of the file; an empty
    // last.bytes means nothing is remembered yet.
    if (!last.bytes.empty() && file->GetRemaining() >= last.bytes.size()) {
        std::string next(last.bytes.size(), '\0');
        if (file->Read(next.data(), uint32_t(next.size())) == next.size() && next == last.bytes) {
            SetStageUnits(stage, last.units.name, last.units.abbreviation, last.units.factor,
                          last.units.scale);
            Slot(stage).reset();
            ForgetTags(stage);
            return true;
        }
        // Back to the start of the body, since the comparison has consumed bytes that the parser
        // below needs.
        file->Seek(int64_t(start), CFile::begin);
    }
    // Read into a scratch list of this nesting level first: an empty list is
    // not kept, only its units.
    thread_local std::unique_ptr<CDDKCurves> scratch[kMaxNesting + 1];
    // Reading an item can lead back here through its own attachment while the outer list is still
    // being filled, so each depth has its own scratch list. Read admits depths 1 to 4, which the
    // five entries cover.
    std::unique_ptr<CDDKCurves>& mine = scratch[std::clamp(g_readDepth, 0, kMaxNesting)];
    if (!mine) {
        mine = std::make_unique<CDDKCurves>();
        mine->reportsDamage = false;
    }
    const bool read = mine->Read(file, false, true, false, 0);
    const int count = mine->GetCount();
    const StageUnits units{mine->unitName, mine->unitAbbreviation, mine->unitFactor, mine->scale};
    SetStageUnits(stage, units.name, units.abbreviation, units.factor, units.scale);
    // The count and units are taken first; the scratch list is then emptied even after a failed
    // read, so it holds no elements between calls.
    mine->RemoveAll();
    if (!read)
        return false;
    std::unique_ptr<CDDKCurves>& slot = Slot(stage);
    ForgetTags(stage);
    if (count == 0) {
        slot.reset();
        const uint64_t end = file->GetPosition();
        // The body's length is known only now, from the distance the parser moved, so the bytes
        // are fetched in a second pass. If that falls short they are cleared, which turns the
        // shortcut above off.
        last.bytes.assign(size_t(end - start), '\0');
        file->Seek(int64_t(start), CFile::begin);
        if (file->Read(last.bytes.data(), uint32_t(last.bytes.size())) != last.bytes.size())
            last.bytes.clear();
        last.units = units;
        return true;
    }
    // Items to keep: read again into a list of their own.
    slot = std::make_unique<CDDKCurves>();
    slot->reportsDamage = false;
    file->Seek(int64_t(start), CFile::begin);
    return slot->Read(file, false, true, false, 0);
}

// The order is fixed: version, saved attributes, stage lists 1 to 3, bridges, move data. Read
// follows it step by step, so a new field must go into both at the same place.
bool CElementAttachment::Write(CFile* file) const
{
    CCamRecordWriter out(file);
    out(GetFormatVersionString());
    SavedAttributes(*this, out);
    for (int stage = 1; stage <= 3; ++stage)
        WriteStage(file, stage);
    bridges.Write(file);
    MoveData(*this, out);
    return true;
}

bool CElementAttachment::Read(CFile* file)
{
    ReadDepthScope depth;
    if (g_readDepth > kMaxNesting)
        return false;
    try {
        // The version is checked before any field, because the layout of what follows depends on
        // it.
        if (!AcceptFormatVersion(file))
            return false;
        CCamRecordReader in(file);
        SavedAttributes(*this, in);
        for (int stage = 1; stage <= 3; ++stage) {
            if (!ReadStage(file, stage))
                return false;
        }
        if (!bridges.Read(file))
            return false;
        MoveData(*this, in);
        return true;
    } catch (const CFileException&) {
        // A stream that ends early or fails is reported like any other unreadable record, so
        // callers need only look at the result.
        return false;
    }
}

void CElementAttachment::DrawStages(CDrawCanvas* canvas, int code)
{
    if (!canvas || !canvas->showAttachments)
        return;
    // The stages are alternatives, never drawn together: a single stage-2 item of the toolpath
    // hides all its stage-1 items.
    const int stage = HasItems2(code) ? 2 : 1;
    if (CDDKCurves* list = GetItems(stage))
        list->DrawTagged(*canvas, code);
}

void CElementAttachment::DrawPlunges(CDrawCanvas* canvas, int code)
{
    if (!canvas || !canvas->showAttachments2 || !HasItems3(code))
        return;
    // HasItems3 has just found items, so the list exists and needs no null test.
    GetItems(3)->DrawTagged(*canvas, code);
}
