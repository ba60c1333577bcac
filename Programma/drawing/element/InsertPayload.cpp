#include "drawing/element/InsertPayload.h"

#include "core/MessageService.h"
#include "core/RecordFields.h"
#include "drawing/element/BlockAttributeText.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/ElementTransform.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Nested inserts below this depth are left out: at most 50 levels.
constexpr int kMaxNestedDepth = 48;
// Inserts inside the attribute lists of inserts, as records nest them.
constexpr int kMaxReadNesting = 50;
thread_local int t_readDepth = 0;

// What the work of an expansion costs beyond the unit of every element or
// attribute looked at: a piece added stays in memory, an element and its
// curve, and the longer its polyline, spline or text the more (a unit for
// every four vertices, points or bytes); a nested insert opened builds a
// temporary insert with lists of its own. Counting the elements looked at
// alone let a long polyline be copied as often as a line.
constexpr size_t kPieceWork = 1;
constexpr size_t kSizePerWork = 4;
constexpr size_t kOpenWork = 1;

size_t PieceWork(CElement& piece)
{
    const GkCurve* curve = piece.GetCurve(1);
    size_t size = 0;
    if (curve && curve->type == GK_TYPE_POLYLINE)
        size = size_t(std::max(gk_polyline_vertex_count(curve), 0));
    else if (curve && gk_type_is_spline(curve->type))
        size = size_t(std::max(gk_spline_count(static_cast<const GkSplineData*>(curve->data)), 0));
    if (const CTextData* text = piece.GetTextData())
        size += text->text.size();
    return kPieceWork + size / kSizePerWork;
}

// What one expansion shares across its nested calls: the definitions being
// expanded (a definition met again inside itself is skipped) and the work
// done so far. Counting only the pieces added let trees of inserts that add
// little repeat their nesting without end.
struct ExpansionState {
    std::vector<const CBlockDefinition*> active;
    size_t work = 0;
    size_t limit = size_t(kMaxBlockExpansion);
    bool cut = false;
    // An insert nested in the block was opened, or left below the depth
    // limit: a cut is the nesting's.
    bool nested = false;
    // Takes the units; false, taking none, once they no longer fit.
    bool Take(size_t units = 1)
    {
        if (units > limit - std::min(work, limit)) {
            cut = true;
            return false;
        }
        work += units;
        return true;
    }
};

void Expand(CElement& insert, CDDKCurves* target, int depth, int16_t color, int16_t lineType, int16_t weight,
            const CTransform2D* extra, ExpansionState& state);

} // namespace

CBlockInsertData::CBlockInsertData(CDDKCurves* holderList) : holder(holderList)
{
    attributes = std::make_unique<CDDKCurves>(holderList);
    instance = std::make_unique<CDDKCurves>(holderList);
}

CBlockInsertData::CBlockInsertData(const CBlockDefinition& definition, CDDKCurves* holderList,
                                   const CPointListPoint& insertion, double offsetX, double offsetY,
                                   double scaleX, double scaleY, double angle)
    : CBlockInsertData(holderList)
{
    blockName = definition.name;
    unitRatio = definition.unitRatio;
    baseOffsetX = offsetX;
    baseOffsetY = offsetY;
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
        if (CBlockInsertData* insert = element->GetBlockInsertData())
            insert->holder = &list;
}

CBlockInsertData::CBlockInsertData(const CBlockInsertData& other) : CElementPayload()
{
    *this = other;
}

CBlockInsertData& CBlockInsertData::operator=(const CBlockInsertData& other)
{
    if (&other == this)
        return *this;
    Release();
    holder = other.holder;
    blockName = other.blockName;
    baseOffsetX = other.baseOffsetX;
    baseOffsetY = other.baseOffsetY;
    unitRatio = other.unitRatio;
    instance = std::make_unique<CDDKCurves>(holder);
    expanded = false;
    attributes = std::make_unique<CDDKCurves>(holder);
    if (other.attributes)
        for (CElement* attribute : *other.attributes)
            attributes->AddCopy(*attribute, -999);
    HoldInsertsOf(*attributes);
    transform = other.transform;
    return *this;
}

void CBlockInsertData::Release()
{
    transform.SetIdentity();
    instance.reset();
    attributes.reset();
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
        CDDKCurves empty(body.insert.holder);
        empty.Write(file, false, true);
    }
}

bool ReadRecordField(CFile* file, AttributeBodyIn& body)
{
    CBlockInsertData& insert = body.insert;
    if (!insert.attributes)
        insert.attributes = std::make_unique<CDDKCurves>(insert.holder);
    if (!insert.instance)
        insert.instance = std::make_unique<CDDKCurves>(insert.holder);
    // An attribute list may hold inserts with lists of their own: a damaged
    // file could nest them until the stack runs out.
    if (t_readDepth >= kMaxReadNesting)
        return false;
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

template <class Self, class Archive> void CBlockInsertData::Fields(Self& self, Archive& ar)
{
    ar(self.blockName, self.baseOffsetX, self.baseOffsetY, self.unitRatio, self.transform, Attributes(self));
}

void CBlockInsertData::Write(CFile* file) const
{
    WriteRecordFields(file, *this);
}

bool CBlockInsertData::Read(CFile* file)
{
    return ReadRecordFields(file, *this) && std::isfinite(baseOffsetX) && std::isfinite(baseOffsetY) &&
           std::isfinite(unitRatio);
}

CBlockDefinition* CBlockInsertData::FindDefinition() const
{
    CNamedItemArray* blocks = instance ? instance->GetNamedItems() : nullptr;
    return blocks ? blocks->Find(blockName) : nullptr;
}

CPointListPoint CBlockInsertData::GetBasePoint(const CBlockDefinition* definition) const
{
    if (!definition)
        definition = FindDefinition();
    if (!definition)
        return CPointListPoint(0.0, 0.0, 1);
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
    t.Translate(-base.x, -base.y);
    t.ScaleAbout(CPointListPoint(0.0, 0.0), unitRatio, unitRatio);
    t.Concatenate(transform);
    return t;
}

void CBlockInsertData::ApplyTransform(const CTransform2D& t)
{
    transform.Concatenate(t);
    if (instance)
        instance->RemoveAll();
    expanded = false;
}

void CBlockInsertData::Bind(CDDKCurves* holderList)
{
    holder = holderList;
    instance = std::make_unique<CDDKCurves>(holderList);
    expanded = false;
    // The attributes keep their elements and take the holder's tables.
    auto rebound = std::make_unique<CDDKCurves>(holderList);
    if (attributes)
        for (CElement* attribute : *attributes)
            rebound->AddCopy(*attribute, -999);
    HoldInsertsOf(*rebound);
    attributes = std::move(rebound);
}

// --- the element's side ---

CBlockInsertData* CElement::GetBlockInsertData() const
{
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
    m_kind = ELEM_BLOCK_INSERT;
    CopyBlockAttributes();
    if (expand)
        BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    SetChanged(true);
    FreeCachedGeometry();
    return true;
}

void CElement::CopyBlockAttributes()
{
    CBlockInsertData* data = GetBlockInsertData();
    CBlockDefinition* definition = data ? data->FindDefinition() : nullptr;
    if (!definition)
        return;
    data->attributes->RemoveAll();
    if (definition->content2)
        for (CElement* attribute : *definition->content2)
            if (!attribute->IsErased())
                data->attributes->AddCopy(*attribute, -998);
}

void CElement::BuildBlockInsert(CDDKCurves* target, int depth, int16_t defaultColor, int16_t defaultLineType,
                                int16_t defaultWeight, const CTransform2D* extra)
{
    CBlockExpansionWork work;
    if (!ExpandBlockInsert(*this, target, depth, defaultColor, defaultLineType, defaultWeight, extra,
                           size_t(kMaxBlockExpansion), &work))
        ReportBlocksCut(*this, work.nested);
}

bool ExpandBlockInsert(CElement& insert, CDDKCurves* target, int depth, int16_t defaultColor,
                       int16_t defaultLineType, int16_t defaultWeight, const CTransform2D* extra,
                       size_t maxWork, CBlockExpansionWork* work)
{
    ExpansionState state;
    state.limit = maxWork;
    Expand(insert, target, depth, defaultColor, defaultLineType, defaultWeight, extra, state);
    // An explosion empties the instance too: it is built again when next used.
    if (CBlockInsertData* data = insert.GetBlockInsertData())
        data->expanded = !target && depth != -1;
    if (work)
        *work = {state.work, state.nested};
    return !state.cut;
}

size_t BlockWorkAllowed(size_t ownWork)
{
    const size_t most = std::numeric_limits<size_t>::max();
    const size_t share = ownWork > (most - kBlockWorkAllowance) / kBlockWorkPerOwnUnit
                             ? most - kBlockWorkAllowance
                             : ownWork * kBlockWorkPerOwnUnit;
    return kBlockWorkAllowance + share;
}

size_t OwnBlockWork(const CDDKCurves& list)
{
    size_t work = 0;
    const auto add = [&work](const CDDKCurves& elements) {
        for (CElement* element : elements) {
            work += PieceWork(*element);
            if (const CBlockInsertData* insert = element->GetBlockInsertData(); insert && insert->attributes)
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

CBlockExpansionBudget::CBlockExpansionBudget(const CDDKCurves& drawing)
    : left(BlockWorkAllowed(OwnBlockWork(drawing)))
{
}

void CBlockExpansionBudget::Expand(CElement& insert)
{
    CBlockExpansionWork work;
    const bool whole = ExpandBlockInsert(insert, nullptr, 0, -1, -1, -1, nullptr,
                                         std::min(left, size_t(kMaxBlockExpansion)), &work);
    nested = nested || work.nested;
    if (!whole)
        ReportBlocksCut(insert, nested);
    left -= std::min(work.done, left);
}

void ReportBlocksCut(const CElement& insert, bool nested)
{
    const CBlockInsertData* data = insert.GetBlockInsertData();
    CNamedItemArray* blocks = data && data->instance ? data->instance->GetNamedItems() : nullptr;
    if (!blocks || blocks->cutReported)
        return;
    blocks->cutReported = true;
    AfxMessageBox(nested ? kBlocksTooDeepMessage : kBlocksTooLargeMessage, MB_ICONWARNING);
}

void CElement::RebuildBlockFrame()
{
    CBlockInsertData* data = GetBlockInsertData();
    if (!data || !data->instance)
        return;
    FreeCurve();
    data->instance->RecalcExtents(false);
    if (data->instance->CountValid() == 0)
        return;
    const CDoubleRect& r = data->instance->extents;
    const GkPoint corners[5] = {
        {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}, {r.left, r.bottom}};
    m_curve = gk_polyline_new_from_points(corners, 5);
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

CDDKCurves* CElement::GetBlockInstanceList() const
{
    const CBlockInsertData* data = GetBlockInsertData();
    return data ? data->instance.get() : nullptr;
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
    return data->instance.get();
}

namespace {

// The layer record of an element in the list's table, or null.
CLayer* LayerOf(CDDKCurves* list, const CElement& element)
{
    CLayerTable* layers = list ? list->GetLayerTable() : nullptr;
    return layers && element.GetLayer() >= 0 && element.GetLayer() < layers->GetCount()
               ? layers->GetAt(element.GetLayer())
               : nullptr;
}

void TakeByBlock(CElement& e, int16_t color, int16_t lineType, int16_t weight)
{
    if (e.GetColor() == -2)
        e.SetColor(color);
    if (e.GetLineType() == -2)
        e.SetLineType(lineType);
    if (e.GetLineWeight() == -2)
        e.SetLineWeight(weight);
}

void Expand(CElement& insert, CDDKCurves* target, int depth, int16_t color, int16_t lineType, int16_t weight,
            const CTransform2D* extra, ExpansionState& state)
{
    CBlockInsertData* data = insert.GetBlockInsertData();
    if (!data)
        return;
    const bool explode = depth == -1;
    if (!explode)
        gk_curve_free(insert.DetachCurve());
    if (data->instance)
        data->instance->RemoveAll();
    CBlockDefinition* definition = data->FindDefinition();
    if (!definition || !definition->content)
        return;
    CTransform2D t = data->GetBlockTransform(definition);
    if (extra)
        t.Concatenate(*extra);
    // A block scaled to nothing shows nothing, however much it holds.
    if (t.Determinant() == 0.0)
        return;
    if (!target)
        target = data->instance.get();

    // The values that "by block" pieces take.
    int16_t ownColor, ownLineType, ownWeight;
    if (depth > 0) {
        TakeByBlock(insert, color, lineType, weight);
        ownColor = insert.GetColor();
        ownLineType = insert.GetLineType();
        ownWeight = insert.GetLineWeight();
    } else {
        ownColor = insert.GetColor() == -2 ? int16_t(7) : insert.GetColor();
        ownLineType = insert.GetLineType() == -2 ? int16_t(-3) : insert.GetLineType();
        ownWeight = insert.GetLineWeight() == -2 ? int16_t(0) : insert.GetLineWeight();
        if (CLayer* layer = LayerOf(data->holder ? data->holder : target, insert)) {
            if (ownColor == -1)
                ownColor = int16_t(layer->color);
            if (ownLineType == -1)
                ownLineType = layer->lineType;
            if (ownWeight == -1)
                ownWeight = layer->lineWeight;
        }
    }

    state.active.push_back(definition);
    for (CElement* source : *definition->content) {
        if (!state.Take())
            break;
        if (source->IsErased())
            continue;
        if (source->GetKind() != ELEM_BLOCK_INSERT || explode) {
            if (!state.Take(PieceWork(*source)))
                break;
            CElement* copy = target->AddNew();
            const int32_t id = copy->GetId();
            copy->Copy(*source);
            copy->SetId(id);
            if (explode)
                TakeByBlock(*copy, ownColor, ownLineType, ownWeight);
            TransformElement(*copy, t, target);
            continue;
        }
        const CBlockInsertData* nested = source->GetBlockInsertData();
        const CBlockDefinition* nestedDefinition = nested ? nested->FindDefinition() : nullptr;
        // A definition that holds an insert of itself would repeat forever.
        if (!nestedDefinition ||
            std::find(state.active.begin(), state.active.end(), nestedDefinition) != state.active.end())
            continue;
        if (depth > kMaxNestedDepth) {
            state.cut = state.nested = true;
            continue;
        }
        if (!state.Take(kOpenWork))
            break;
        state.nested = true;
        CElement temporary;
        temporary.Copy(*source);
        temporary.BindBlockInsert(target);
        Expand(temporary, target, depth + 1, source->GetColor(), source->GetLineType(),
               source->GetLineWeight(), &t, state);
    }
    state.active.pop_back();

    if (data->attributes) {
        for (CElement* attribute : *data->attributes) {
            if (!state.Take())
                break;
            CAttributeData* a = attribute->GetAttributeData();
            if (!a || attribute->IsErased())
                continue;
            if (explode) {
                if (!state.Take(kPieceWork))
                    break;
                CElement* copy = target->AddNew();
                const int32_t id = copy->GetId();
                copy->Copy(*attribute);
                copy->SetId(id);
                TransformElement(*copy, t, target);
                if (CAttributeData* c = copy->GetAttributeData())
                    c->confirmed = 0;
                continue;
            }
            if (a->option1 == 1)
                continue;
            const std::string text = BlockAttributeDisplayText(*a);
            if (text.empty())
                continue;
            if (!state.Take(kPieceWork))
                break;
            CElement* piece = target->AddNew();
            const int32_t id = piece->GetId();
            MakeBlockAttributeText(*piece, *attribute, text);
            piece->SetId(id);
            if (depth > 0)
                TakeByBlock(*piece, ownColor, ownLineType, ownWeight);
            TransformElement(*piece, t, target);
        }
    }
    if (!explode)
        insert.RebuildBlockFrame();
}

} // namespace

bool CBlockInsertData::Transform(CElement&, const CTransform2D& t)
{
    ApplyTransform(t);
    return true;
}
