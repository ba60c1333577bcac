#include "drawing/element/InsertWalk.h"

#include "core/Transform2D.h"
#include "drawing/element/BlockAttributeText.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Nested inserts below this depth are left out: at most 50 levels.
constexpr int kMaxNestedDepth = 48;

// What the work of an expansion costs beyond the unit of every element or
// attribute looked at: a piece shown is drawn, and the longer its polyline,
// spline or text the more (a unit for every four vertices, points or
// bytes); a nested insert opened costs a unit of its own. Counting the
// elements looked at alone let a long polyline be drawn as often as a line.
constexpr size_t kPieceWork = 1;
constexpr size_t kSizePerWork = 4;
constexpr size_t kOpenWork = 1;

} // namespace

size_t BlockPieceWork(CElement& piece)
{
    // A text's frame is counted without being made.
    const GkCurve* curve = piece.GetMadeCurve();
    size_t size = !curve && piece.HasCurve(1) ? size_t(CTextData::kFrameVertices) : 0;
    if (curve && curve->type == GK_TYPE_POLYLINE)
        size = size_t(std::max(gk_polyline_vertex_count(curve), 0));
    else if (curve && gk_type_is_spline(curve->type))
        size = size_t(std::max(gk_spline_count(static_cast<const GkSplineData*>(curve->data)), 0));
    if (const CTextData* text = piece.GetTextData())
        size += text->text.size();
    return kPieceWork + size / kSizePerWork;
}

namespace {

size_t Saturated(size_t a, size_t b)
{
    size_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<size_t>::max() : sum;
}

size_t Multiplied(size_t a, size_t b)
{
    size_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<size_t>::max() : product;
}

// The work of walking the definition's content, as Walk counts it.
size_t DefinitionWalkWork(const CBlockDefinition& definition, CBlockWalkMemo& memo)
{
    const auto [at, added] = memo.try_emplace(&definition, 0);
    if (!added || !definition.content)
        return at->second;
    size_t work = 0;
    for (CElement* source : *definition.content) {
        const CBlockInsertData* nested =
            source->GetKind() == ELEM_BLOCK_INSERT ? source->GetBlockInsertData() : nullptr;
        const CBlockDefinition* nestedDefinition = nested ? nested->FindDefinition() : nullptr;
        if (source->IsErased() || (source->GetKind() == ELEM_BLOCK_INSERT && !nestedDefinition))
            work = Saturated(work, 1);
        else if (!nestedDefinition)
            work = Saturated(work, 1 + BlockPieceWork(*source));
        else
            work = Saturated(work, InsertWalkWork(*nestedDefinition,
                                                  nested->attributes ? nested->attributes->size() : 0, memo));
    }
    // The map may have grown meanwhile: the slot is looked up again.
    memo[&definition] = work;
    return work;
}

} // namespace

size_t InsertWalkWork(const CBlockDefinition& definition, size_t attributes, CBlockWalkMemo& memo)
{
    const size_t looked = 1 + kOpenWork;
    return Saturated(Saturated(looked, DefinitionWalkWork(definition, memo)),
                     Multiplied(attributes, 1 + kPieceWork));
}

namespace {

// What one walk shares across its nested levels: the definitions being
// opened (a definition met again inside itself is skipped) and the work
// done so far. Counting only the pieces let trees of inserts that show
// little repeat their nesting without end.
struct WalkState {
    explicit WalkState(CInsertPieceVisitor& v) : visitor(v) {}
    CInsertPieceVisitor& visitor;
    // At most 50 levels: no allocation for each of a drawing's inserts.
    std::array<const CBlockDefinition*, kMaxNestedDepth + 2> active{};
    size_t depth = 0;
    size_t work = 0;
    size_t limit = 0;
    bool count = true;
    bool explode = false;
    bool finished = false;
    CInsertWalkResult result;
    // After each piece: whether the visitor has what it wanted.
    bool Finish()
    {
        finished = finished || visitor.Finished();
        return finished;
    }
    // Takes the units; false, taking none, once they no longer fit.
    bool Take(size_t units = 1)
    {
        if (!count)
            return true;
        if (units > limit - std::min(work, limit)) {
            result.cut = result.cutByWork = true;
            return false;
        }
        work += units;
        return true;
    }
};

// The layer record of an element in the list's table, or null.
CLayer* LayerOf(CDDKCurves* list, const CElement& element)
{
    CLayerTable* layers = list ? list->GetLayerTable() : nullptr;
    return layers && element.GetLayer() >= 0 && element.GetLayer() < layers->GetCount()
               ? layers->GetAt(element.GetLayer())
               : nullptr;
}

int16_t ByBlock(int16_t own, int16_t given)
{
    return own == -2 ? given : own;
}

// One level: the insert's definition placed by its block transform, then
// the extra transform of the levels above.
void Walk(const CElement& insert, const CBlockInsertData& data, const CBlockDefinition* definition, int depth,
          int16_t color, int16_t lineType, int16_t weight, const CTransform2D* extra, WalkState& state)
{
    if (!definition || !definition->content)
        return;
    CTransform2D t = data.GetBlockTransform(definition);
    if (extra)
        t.Concatenate(*extra);
    // A block scaled to nothing shows nothing, however much it holds.
    if (t.Determinant() == 0.0)
        return;

    // The values that "by block" pieces take.
    int16_t ownColor, ownLineType, ownWeight;
    if (depth > 0) {
        ownColor = ByBlock(insert.GetColor(), color);
        ownLineType = ByBlock(insert.GetLineType(), lineType);
        ownWeight = ByBlock(insert.GetLineWeight(), weight);
    } else {
        ownColor = insert.GetColor() == -2 ? int16_t(7) : insert.GetColor();
        ownLineType = insert.GetLineType() == -2 ? int16_t(-3) : insert.GetLineType();
        ownWeight = insert.GetLineWeight() == -2 ? int16_t(0) : insert.GetLineWeight();
        if (CLayer* layer = LayerOf(data.holder, insert)) {
            if (ownColor == -1)
                ownColor = int16_t(layer->color);
            if (ownLineType == -1)
                ownLineType = layer->lineType;
            if (ownWeight == -1)
                ownWeight = layer->lineWeight;
        }
    }

    state.active[state.depth++] = definition;
    state.result.deepest = std::max(state.result.deepest, state.depth);
    for (CElement* source : *definition->content) {
        if (state.finished || !state.Take())
            break;
        if (source->IsErased())
            continue;
        if (source->GetKind() != ELEM_BLOCK_INSERT || state.explode) {
            // Measured only when counted: a paint of an insert never cut does not.
            if (state.count && !state.Take(BlockPieceWork(*source)))
                break;
            state.visitor.Piece(*source, t, state.explode, ownColor, ownLineType, ownWeight);
            state.Finish();
            continue;
        }
        const CBlockInsertData* nested = source->GetBlockInsertData();
        const CBlockDefinition* nestedDefinition = nested ? nested->FindDefinition() : nullptr;
        // A definition that holds an insert of itself would repeat forever.
        const auto* active = state.active.data();
        if (!nestedDefinition ||
            std::find(active, active + state.depth, nestedDefinition) != active + state.depth)
            continue;
        if (depth > kMaxNestedDepth || state.depth == state.active.size()) {
            state.result.cut = state.result.cutByDepth = true;
            continue;
        }
        if (!state.Take(kOpenWork))
            break;
        // A nested insert's "by block" values are its own: it passes them on.
        Walk(*source, *nested, nestedDefinition, depth + 1, source->GetColor(), source->GetLineType(),
             source->GetLineWeight(), &t, state);
    }
    --state.depth;

    if (!data.attributes)
        return;
    static const std::string kNone;
    for (CElement* attribute : *data.attributes) {
        if (state.finished || !state.Take())
            break;
        CAttributeData* a = attribute->GetAttributeData();
        if (!a || attribute->IsErased())
            continue;
        if (state.explode) {
            if (!state.Take(kPieceWork))
                break;
            state.visitor.Attribute({*attribute, kNone, t, true, false, ownColor, ownLineType, ownWeight});
            state.Finish();
            continue;
        }
        if (a->option1 == 1)
            continue;
        const std::string text = BlockAttributeDisplayText(*a);
        if (text.empty())
            continue;
        if (!state.Take(kPieceWork))
            break;
        state.visitor.Attribute({*attribute, text, t, false, depth > 0, ownColor, ownLineType, ownWeight});
        state.Finish();
    }
}

} // namespace

CInsertWalkResult WalkInsertPieces(const CElement& insert, int depth, int16_t defaultColor,
                                   int16_t defaultLineType, int16_t defaultWeight, const CTransform2D* extra,
                                   size_t limit, bool countWork, CInsertPieceVisitor& visitor)
{
    const CBlockInsertData* data = insert.GetBlockInsertData();
    if (!data)
        return {};
    WalkState state(visitor);
    state.limit = limit;
    state.count = countWork;
    state.explode = depth == -1;
    Walk(insert, *data, data->FindDefinition(), depth, defaultColor, defaultLineType, defaultWeight, extra,
         state);
    state.result.work = state.work;
    return state.result;
}
