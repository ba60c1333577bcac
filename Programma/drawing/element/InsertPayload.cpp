/*
 * Holds the data of a placed block and the accounting that limits how much work expanding it may
 * cost. The payload names its definition and looks it up in the holder's block table when needed,
 * so geometry is derived from the name, the offsets, the unit ratio and the transform. Changing
 * the placement or the holder clears the expansion, and a later expansion rebuilds it. Attribute
 * lists belong to the insert and are copied whenever the insert or its holder changes. For a whole
 * drawing, a budget is first computed from the drawing's size, then spent insert by insert.
 */
#include "drawing/element/InsertPayload.h"

#include "core/MessageService.h"
#include "core/RecordFields.h"
#include "drawing/element/Element.h"
#include "drawing/element/InsertWalk.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/NamedItemArray.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// Inserts inside the attribute lists of inserts, as records nest them.
constexpr int kMaxReadNesting = 50;
// Counts the attribute lists being read on this thread; it is back at its former value when a read
// ends, whether that read succeeded or not.
thread_local int t_readDepth = 0;

} // namespace

CBlockInsertData::CBlockInsertData(CDDKCurves* holderList)
    : holder(holderList), blockTable(holderList ? holderList->GetNamedItems() : nullptr)
{
}

// Takes only values from the definition, not its attributes; CopyBlockAttributes adds those once
// the payload belongs to an element.
CBlockInsertData::CBlockInsertData(const CBlockDefinition& definition, CDDKCurves* holderList,
                                   const CPointListPoint& insertion, double offsetX, double offsetY,
                                   double scaleX, double scaleY, double angle)
    : CBlockInsertData(holderList)
{
    blockName = definition.name;
    unitRatio = definition.unitRatio;
    baseOffsetX = offsetX;
    baseOffsetY = offsetY;
    // The order matters, as each step acts on the result of the one before. With scales of 2, a
    // quarter turn counterclockwise and insertion at (10, 0), the point (1, 0) goes to (2, 0),
    // then (0, 2), then (10, 2). Moving first would scale and turn the insertion point too.
    transform.ScaleAbout(CPointListPoint(0.0, 0.0), scaleX, scaleY);
    transform.RotateAboutOrigin(angle);
    transform.Translate(insertion.x, insertion.y);
}

CBlockInsertData::~CBlockInsertData()
{
    Release();
}

// Copied inserts still name the list their source was held by, which may
// go before them: the list that holds them now becomes their holder.
static void HoldInsertsOf(CDDKCurves& list)
{
    for (CElement* element : list)
        if (CBlockInsertData* insert = element->GetBlockInsertData()) {
            insert->holder = &list;
            insert->blockTable = list.GetNamedItems();
        }
}

// The members start from their defaults, so the Release inside the assignment finds nothing to
// free.
CBlockInsertData::CBlockInsertData(const CBlockInsertData& other) : CElementPayload()
{
    *this = other;
}

CBlockInsertData& CBlockInsertData::operator=(const CBlockInsertData& other)
{
    // Without this test, Release would destroy the attributes and reset the transform before they
    // could be copied from the same object.
    if (&other == this)
        return *this;
    // Also leaves the copy unexpanded: the flags, the held pieces and the instance are not taken
    // from the source.
    Release();
    holder = other.holder;
    blockTable = holder ? holder->GetNamedItems() : nullptr;
    blockName = other.blockName;
    baseOffsetX = other.baseOffsetX;
    baseOffsetY = other.baseOffsetY;
    unitRatio = other.unitRatio;
    // An empty source list is not copied, which keeps the pointer null for an insert without
    // attributes.
    if (other.attributes && !other.attributes->empty()) {
        CDDKCurves& list = AttributeList();
        for (CElement* attribute : *other.attributes)
            list.AddCopy(*attribute, -999);
        HoldInsertsOf(list);
    }
    transform = other.transform;
    return *this;
}

CDDKCurves& CBlockInsertData::AttributeList()
{
    if (!attributes)
        attributes = std::make_unique<CDDKCurves>(holder);
    return *attributes;
}

// Drops the lists and the placement but keeps the block name, offsets, unit ratio and holder; a
// caller reusing the object must set those itself.
void CBlockInsertData::Release()
{
    transform.SetIdentity();
    ClearExpansion();
    instance.reset();
    attributes.reset();
}

// The instance list is emptied rather than destroyed, so a pointer got from GetBlockInstanceList
// survives this call, though its elements do not. The frame curve belongs to the element and is
// left as it is.
void CBlockInsertData::ClearExpansion()
{
    expanded = false;
    instanceBuilt = false;
    cutByWork = false;
    workLimit = 0;
    placed.reset();
    if (instance)
        instance->RemoveAll();
}

std::unique_ptr<CElementPayload> CBlockInsertData::Clone() const
{
    return std::make_unique<CBlockInsertData>(*this);
}

namespace {

// The insert's attribute list, stored as an entity list body.
struct AttributeBody {
    const CBlockInsertData& insert;
};

struct AttributeBodyIn {
    CBlockInsertData& insert;
};

void WriteRecordField(CFile* file, const AttributeBody& body)
{
    if (body.insert.attributes) {
        body.insert.attributes->Write(file, false, true);
    } else {
        // A missing list is written as an empty one, so the record has the same fields with or
        // without attributes.
        CDDKCurves empty(body.insert.holder);
        empty.Write(file, false, true);
    }
}

bool ReadRecordField(CFile* file, AttributeBodyIn& body)
{
    CBlockInsertData& insert = body.insert;
    if (!insert.attributes)
        insert.attributes = std::make_unique<CDDKCurves>(insert.holder);
    // An attribute list may hold inserts with lists of their own: a damaged
    // file could nest them until the stack runs out.
    if (t_readDepth >= kMaxReadNesting)
        return false;
    // Declared after the limit test, so a refused read is not counted, and the destructor lowers
    // the count on every way out. Fifty lists may be open at once; one nested inside the fiftieth
    // makes the read fail.
    struct DepthScope {
        DepthScope() { ++t_readDepth; }
        ~DepthScope() { --t_readDepth; }
    } scope;
    return insert.attributes->Read(file, false, true, false, 0);
}

AttributeBody Attributes(const CBlockInsertData& insert)
{
    return {insert};
}

AttributeBodyIn Attributes(CBlockInsertData& insert)
{
    return {insert};
}

} // namespace

// One field order serves both directions: changing it here changes the file format for writing and
// reading alike. The constness of Self picks the matching Attributes overload.
template <class Self, class Archive> void CBlockInsertData::Fields(Self& self, Archive& ar)
{
    ar(self.blockName, self.baseOffsetX, self.baseOffsetY, self.unitRatio, self.transform, Attributes(self));
}

void CBlockInsertData::Write(CFile* file) const
{
    WriteRecordFields(file, *this);
}

// On failure the fields read so far stay in the object; the caller must not use it as a valid
// insert.
bool CBlockInsertData::Read(CFile* file)
{
    return ReadRecordFields(file, *this) && std::isfinite(baseOffsetX) && std::isfinite(baseOffsetY) &&
           std::isfinite(unitRatio);
}

CBlockDefinition* CBlockInsertData::FindDefinition() const
{
    return blockTable ? blockTable->Find(blockName) : nullptr;
}

CPointListPoint CBlockInsertData::GetBasePoint(const CBlockDefinition* definition) const
{
    if (!definition)
        definition = FindDefinition();
    if (!definition)
        return CPointListPoint(0.0, 0.0, 1);
    // A ratio of zero counts as 1 here, to avoid dividing by it. With an offset of 10, a ratio of
    // 2 and a definition base of 3, the base point is 10 / 2 + 3 = 8.
    const double ratio = unitRatio != 0.0 ? unitRatio : 1.0;
    return CPointListPoint(baseOffsetX / ratio + definition->baseX, baseOffsetY / ratio + definition->baseY,
                           1);
}

CTransform2D CBlockInsertData::GetBlockTransform(const CBlockDefinition* definition) const
{
    if (!definition)
        definition = FindDefinition();
    CTransform2D t;
    if (!definition)
        return t;
    const CPointListPoint base = GetBasePoint(definition);
    // With that base of 8 and ratio of 2, a block point at x = 9 becomes 1, then 2, and only then
    // passes through the insert's own transform.
    t.Translate(-base.x, -base.y);
    t.ScaleAbout(CPointListPoint(0.0, 0.0), unitRatio, unitRatio);
    t.Concatenate(transform);
    return t;
}

void CBlockInsertData::ApplyTransform(const CTransform2D& t)
{
    transform.Concatenate(t);
    ClearExpansion();
}

void CBlockInsertData::Bind(CDDKCurves* holderList)
{
    // The holder must be set before AttributeList is called below, since the new list is made for
    // it.
    holder = holderList;
    blockTable = holderList ? holderList->GetNamedItems() : nullptr;
    ClearExpansion();
    // A new instance takes the holder's tables when it is made.
    instance.reset();
    // The attributes keep their elements and take the holder's tables; an
    // insert without any holds no list.
    std::unique_ptr<CDDKCurves> old = std::move(attributes);
    if (!old || old->empty())
        return;
    // The old list stays alive until the function returns, so its elements can be copied from.
    CDDKCurves& rebound = AttributeList();
    for (CElement* attribute : *old)
        rebound.AddCopy(*attribute, -999);
    HoldInsertsOf(rebound);
}

// --- the element's side ---

CBlockInsertData* CElement::GetBlockInsertData() const
{
    // Both the kind and the payload's type must agree; otherwise callers get null and treat the
    // element as no insert.
    return m_kind == ELEM_BLOCK_INSERT ? dynamic_cast<CBlockInsertData*>(m_payload.get()) : nullptr;
}

bool CElement::MakeBlockInsert(CBlockDefinition* definition, CDDKCurves* holder,
                               const CPointListPoint& insertion, double baseOffsetX, double baseOffsetY,
                               double scaleX, double scaleY, double angle, bool expand)
{
    if (!definition)
        return false;
    FreeGeometry();
    if (!GetBlockInsertData() || m_kind != ELEM_BLOCK_INSERT)
        m_payload = std::make_unique<CBlockInsertData>(*definition, holder, insertion, baseOffsetX,
                                                       baseOffsetY, scaleX, scaleY, angle);
    // Must come before CopyBlockAttributes, which reaches the payload through GetBlockInsertData
    // and would get null for another kind.
    m_kind = ELEM_BLOCK_INSERT;
    CopyBlockAttributes();
    if (expand)
        BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    SetChanged(true);
    FreeCachedGeometry();
    return true;
}

// Replaces the insert's attributes with copies of the definition's unerased ones. The definition
// is found by name in the holder's table; if it is not there, the present attributes stay
// untouched.
void CElement::CopyBlockAttributes()
{
    CBlockInsertData* data = GetBlockInsertData();
    CBlockDefinition* definition = data ? data->FindDefinition() : nullptr;
    if (!definition)
        return;
    if (data->attributes)
        data->attributes->RemoveAll();
    if (definition->content2)
        for (CElement* attribute : *definition->content2)
            if (!attribute->IsErased())
                data->AttributeList().AddCopy(*attribute, -998);
}

size_t BlockWorkAllowed(size_t ownWork, size_t flatInsertWork)
{
    // Room for the flat part is set aside first and the share is capped by division, so neither
    // the product nor the final sum can wrap. An own work of 1000 gives 50000 + 128000 = 178000,
    // plus the flat work up to its cap.
    const size_t most = std::numeric_limits<size_t>::max() - kMostFlatInsertWork;
    const size_t share = ownWork > (most - kBlockWorkAllowance) / kBlockWorkPerOwnUnit
                             ? most - kBlockWorkAllowance
                             : ownWork * kBlockWorkPerOwnUnit;
    return kBlockWorkAllowance + share + std::min(flatInsertWork, kMostFlatInsertWork);
}

namespace {

// What walking the first level of the definition costs an insert of it.
size_t FlatBlockWork(const CBlockDefinition& definition)
{
    size_t work = 0;
    // A nested insert costs 1 and is not opened; another element costs 1 plus its piece work.
    if (definition.content)
        for (CElement* piece : *definition.content)
            work += 1 + (piece->GetKind() == ELEM_BLOCK_INSERT ? 0 : BlockPieceWork(*piece));
    return work;
}

// The first level of every insert of the drawing, each definition measured once.
size_t FlatInsertWork(const CDDKCurves& drawing)
{
    std::unordered_map<const CBlockDefinition*, size_t> byDefinition;
    size_t work = 0;
    for (CElement* element : drawing) {
        const CBlockInsertData* insert = element->GetBlockInsertData();
        const CBlockDefinition* definition = insert ? insert->FindDefinition() : nullptr;
        if (!definition || element->IsErased())
            continue;
        const auto [at, added] = byDefinition.try_emplace(definition, 0);
        if (added)
            at->second = FlatBlockWork(*definition);
        work += at->second;
        // BlockWorkAllowed caps this figure at the same value, so counting further would change
        // nothing.
        if (work >= kMostFlatInsertWork)
            break;
    }
    return work;
}

} // namespace

// Each definition's content counts once, however many inserts use it, so repeating an insert adds
// just 1 and its attributes.
size_t OwnBlockWork(const CDDKCurves& list)
{
    size_t work = 0;
    const auto add = [&work](const CDDKCurves& elements) {
        for (CElement* element : elements) {
            // An insert is a unit whether or not its frame is built yet (a
            // drawing read back from its file holds the frames its import
            // had not made when it judged).
            const CBlockInsertData* insert = element->GetBlockInsertData();
            work += insert ? 1 : BlockPieceWork(*element);
            if (insert && insert->attributes)
                work += size_t(insert->attributes->GetCount());
        }
    };
    add(list);
    if (const CNamedItemArray* blocks = list.GetNamedItems())
        for (const auto& definition : *blocks)
            if (definition->content)
                add(*definition->content);
    return work;
}

CBlockExpansionBudget::CBlockExpansionBudget(const CDDKCurves& drawing, const CInsertCopyBound& bound)
    : left(BlockWorkAllowed(OwnBlockWork(drawing), FlatInsertWork(drawing))), judge(bound)
{
}

void CBlockExpansionBudget::Expand(CElement& insert)
{
    // What the bound judged is spent first; a walk that does more takes the
    // rest from what is left.
    const size_t judged = judge.TakeInsert(insert);
    // With 50000 left and 300 judged, the limit is 50300. A walk that does 800 goes 500 beyond
    // what was judged, leaving 49500.
    const size_t limit = std::min(SaturatingAdd(left, judged), SaturatingAdd(mostForOne, judged));
    CBlockExpansionWork work;
    const bool whole = ExpandBlockInsert(insert, nullptr, 0, -1, -1, -1, nullptr, limit, &work);
    tooDeep = tooDeep || work.tooDeep;
    if (!whole)
        ReportBlocksCut(insert, tooDeep);
    const size_t beyond = work.done > judged ? work.done - judged : 0;
    // Clamped, because the unsigned remainder would otherwise wrap to a huge allowance.
    left -= std::min(beyond, left);
}

void ReportBlocksCut(const CElement& insert, bool tooDeep)
{
    const CBlockInsertData* data = insert.GetBlockInsertData();
    CNamedItemArray* blocks = data ? data->blockTable : nullptr;
    if (!blocks || blocks->cutReported)
        return;
    // Set before the box opens: a modal box keeps handling messages, and another cut insert met
    // meanwhile must not open a second one.
    blocks->cutReported = true;
    AfxMessageBox(tooDeep ? kBlocksTooDeepMessage : kBlocksTooLargeMessage, MB_ICONWARNING);
}

CBlockDefinition* CElement::GetBlockDefinition() const
{
    const CBlockInsertData* data = GetBlockInsertData();
    return data ? data->FindDefinition() : nullptr;
}

void CElement::GetBlockName(std::string& out) const
{
    const CBlockInsertData* data = GetBlockInsertData();
    out = data ? data->blockName : std::string();
}

void CElement::GetBlockTransform(CTransform2D& out) const
{
    const CBlockInsertData* data = GetBlockInsertData();
    out = data ? data->GetBlockTransform(nullptr) : CTransform2D();
}

CPointListPoint CElement::GetBlockInsertionPoint() const
{
    const CBlockInsertData* data = GetBlockInsertData();
    CPointListPoint p(0.0, 0.0, 1);
    if (!data || !data->InsertionPoint(p))
        return CPointListPoint(0.0, 0.0, 1);
    return p;
}

double CElement::GetBlockAngle() const
{
    const CBlockInsertData* data = GetBlockInsertData();
    if (!data)
        return 0.0;
    double angle = 0.0;
    // The angle is that of the x direction sent through the whole block transform; without a
    // definition that is the identity, giving 0.
    data->GetBlockTransform(nullptr).TransformAngle(&angle);
    return angle;
}

void CElement::GetBlockScale(double* sx, double* sy) const
{
    *sx = *sy = 1.0;
    const CBlockInsertData* data = GetBlockInsertData();
    if (!data)
        return;
    CTransform2D t = data->GetBlockTransform(nullptr);
    // Turning the transform back by its own angle leaves the scaling, read off the vector (1, 1).
    // The unit ratio is included: a ratio of 2 with scales 3 and 4 gives 6 and 8.
    t.RotateAboutOrigin(-GetBlockAngle());
    double x = 1.0, y = 1.0;
    t.TransformVector(&x, &y);
    *sx = x;
    *sy = y;
}

CDDKCurves* CElement::BindBlockInsert(CDDKCurves* holder)
{
    CBlockInsertData* data = GetBlockInsertData();
    if (!data)
        return nullptr;
    data->Bind(holder);
    // Bind has cleared the expanded flag and dropped the former instance, so this returns a new,
    // empty list; it is filled by a later request, once the insert has been expanded.
    return GetBlockInstanceList();
}

bool CBlockInsertData::Transform(CElement&, const CTransform2D& t)
{
    ApplyTransform(t);
    return true;
}
