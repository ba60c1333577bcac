// Expanding block inserts: what an insert holds of its expansion and its
// frame, the instance made when asked for, and the pieces an explosion
// leaves, all from one walk of the definition (InsertWalk.h).
#include "drawing/element/InsertPayload.h"

#include "core/Transform2D.h"
#include "drawing/element/BlockAttributeText.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/ElementTransform.h"
#include "drawing/element/InsertWalk.h"
#include "drawing/element/PlacedPiece.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// A new element of the target under the next id.
CElement& Added(CDDKCurves& target, const CElement& source)
{
    CElement* copy = target.AddNew();
    const int32_t id = copy->GetId();
    copy->Copy(source);
    copy->SetId(id);
    return *copy;
}

// The piece an expansion makes of an element of the block: a copy placed
// by t; exploding, its "by block" values resolved, and placed exactly as
// independent elements: a polyline whose arcs the map stretches goes on as
// its lines and elliptical arcs, the copy left erased (ExpandBlockInsert
// removes it).
CElement& MakePiece(CDDKCurves& target, CElement& source, const CTransform2D& t, bool explode, int16_t color,
                    int16_t lineType, int16_t weight)
{
    CElement& copy = Added(target, source);
    if (explode)
        TakeByBlock(copy, color, lineType, weight);
    TransformElement(copy, t, explode ? &target : nullptr);
    return copy;
}

// The piece of an attribute: exploding, the attribute itself, unconfirmed;
// otherwise the text it shows.
CElement& MakeAttributePiece(CDDKCurves& target, const CInsertAttributeEvent& a)
{
    if (a.explode) {
        CElement& copy = Added(target, a.attribute);
        TransformElement(copy, a.transform);
        if (CAttributeData* c = copy.GetAttributeData())
            c->confirmed = 0;
        return copy;
    }
    CElement* piece = target.AddNew();
    const int32_t id = piece->GetId();
    PlaceAttributeText(*piece, a);
    piece->SetId(id);
    return *piece;
}

// Every piece, made into a list; for an insert's instance, the pieces the
// insert holds are copied as they are (an edit may have moved them since).
class PieceMaker : public CInsertPieceVisitor
{
public:
    explicit PieceMaker(CDDKCurves& target, const CBlockInsertData* holding = nullptr)
        : m_target(target), m_holding(holding)
    {
    }
    void Piece(CElement& source, const CTransform2D& t, bool explode, int16_t color, int16_t lineType,
               int16_t weight) override
    {
        if (!m_holding || IsSharedBlockPiece(source))
            MakePiece(m_target, source, t, explode, color, lineType, weight);
        else
            CopyHeld();
    }
    void Attribute(const CInsertAttributeEvent& a) override { MakeAttributePiece(m_target, a); }

private:
    void CopyHeld()
    {
        const CDDKCurves* held = m_holding->placed.get();
        if (held && m_next < held->size())
            Added(m_target, *(*held)[m_next++]);
    }

    CDDKCurves& m_target;
    const CBlockInsertData* m_holding;
    size_t m_next = 0;
};

// The rectangle around the pieces, as an entity list's extents grow with
// its elements, and how many pieces there are.
struct FrameBox {
    CDoubleRect extents;
    size_t pieces = 0;

    void Include(const CDoubleRect& r)
    {
        if (extents.IsNull()) {
            extents = r;
            return;
        }
        extents.left = std::min(extents.left, r.left);
        extents.top = std::max(extents.top, r.top);
        extents.right = std::max(extents.right, r.right);
        extents.bottom = std::min(extents.bottom, r.bottom);
    }
    void Include(CElement& piece)
    {
        ++pieces;
        if (piece.IsErased() || !piece.GetCurve(0) || piece.GetKind() == ELEM_PRINT_AREA)
            return;
        CDoubleRect r;
        piece.GetBoundingRect(r);
        Include(r);
    }
    // A piece the insert does not hold: its box as the transform places it.
    void Include(const GkBox* box)
    {
        ++pieces;
        if (box)
            Include(CDoubleRect(box->min.x, box->max.y, box->max.x, box->min.y));
    }
};

// What an insert holds of its expansion (the pieces that are not shared),
// and the frame around all the pieces.
class OwnPieces : public CInsertPieceVisitor
{
public:
    OwnPieces(CBlockInsertData& data, bool keep) : m_data(data), m_keep(keep) {}
    void Piece(CElement& source, const CTransform2D& t, bool explode, int16_t color, int16_t lineType,
               int16_t weight) override
    {
        if (IsSharedBlockPiece(source)) {
            frame.Include(m_placer.Box(source, t));
            return;
        }
        CElement& piece = MakePiece(Placed(), source, t, explode, color, lineType, weight);
        frame.Include(piece);
    }
    void Attribute(const CInsertAttributeEvent& a) override { frame.Include(m_placer.Box(a)); }

    FrameBox frame;

private:
    // Where the insert's own pieces go: kept by the insert, or made only to
    // be measured.
    CDDKCurves& Placed()
    {
        std::unique_ptr<CDDKCurves>& list = m_keep ? m_data.placed : m_scratch;
        if (!list)
            list = std::make_unique<CDDKCurves>(m_data.holder);
        else if (!m_keep)
            list->RemoveAll();
        return *list;
    }

    CBlockInsertData& m_data;
    bool m_keep;
    CPlacedPiece m_placer;
    std::unique_ptr<CDDKCurves> m_scratch;
};

// The frame of the insert: the closed rectangle around its pieces' extents,
// none when it shows no piece.
void SetFrame(CElement& insert, const FrameBox& frame)
{
    gk_curve_free(insert.DetachCurve());
    if (frame.pieces == 0)
        return;
    const CDoubleRect& r = frame.extents;
    if (!std::isfinite(r.left) || !std::isfinite(r.top) || !std::isfinite(r.right) ||
        !std::isfinite(r.bottom))
        return;
    GkCurve* curve = gk_polyline_alloc(5, 5);
    if (!curve)
        return;
    const GkVertex corners[5] = {{r.left, r.bottom, 0.0},
                                 {r.right, r.bottom, 0.0},
                                 {r.right, r.top, 0.0},
                                 {r.left, r.top, 0.0},
                                 {r.left, r.bottom, 0.0}};
    std::copy(std::begin(corners), std::end(corners), static_cast<GkPolylineData*>(curve->data)->vertices);
    // The box of four straight sides is their corners': a drawing's inserts
    // are framed without the kernel measuring each side.
    curve->box = GkBox{{r.left, r.bottom}, {r.right, r.top}};
    insert.SetCurve(curve, false, -1);
}

} // namespace

void CElement::BuildBlockInsert(CDDKCurves* target, int depth, int16_t defaultColor, int16_t defaultLineType,
                                int16_t defaultWeight, const CTransform2D* extra)
{
    CBlockExpansionWork work;
    if (!ExpandBlockInsert(*this, target, depth, defaultColor, defaultLineType, defaultWeight, extra,
                           size_t(kMaxBlockExpansion), &work))
        ReportBlocksCut(*this, work.tooDeep);
}

bool ExpandBlockInsert(CElement& insert, CDDKCurves* target, int depth, int16_t defaultColor,
                       int16_t defaultLineType, int16_t defaultWeight, const CTransform2D* extra,
                       size_t maxWork, CBlockExpansionWork* work)
{
    CBlockInsertData* data = insert.GetBlockInsertData();
    if (!data)
        return true;
    const bool explode = depth == -1;
    if (!explode)
        gk_curve_free(insert.DetachCurve());
    // An explosion forgets the expansion too: it is made again when next used.
    data->ClearExpansion();
    if (depth > 0)
        TakeByBlock(insert, defaultColor, defaultLineType, defaultWeight);
    CInsertWalkResult result;
    if (target) {
        const int first = target->GetCount();
        PieceMaker maker(*target);
        result = WalkInsertPieces(insert, depth, defaultColor, defaultLineType, defaultWeight, extra, maxWork,
                                  true, maker);
        // The copies that went on as several pieces.
        if (explode) {
            int index = 0;
            target->RemoveWhere(
                [&index, first](const CElement& e) { return index++ >= first && e.IsErased(); });
        }
    } else if (!explode) {
        // At depth 0, as every later walk of the insert goes: a nested depth
        // has given its defaults to the insert's "by block" values above.
        OwnPieces own(*data, true);
        result = WalkInsertPieces(insert, 0, -1, -1, -1, nullptr, maxWork, true, own);
        data->expanded = true;
        data->workLimit = maxWork;
        data->cutByWork = result.cutByWork;
        SetFrame(insert, own.frame);
    }
    if (work)
        *work = {result.work, result.cutByDepth || (result.cutByWork && result.deepest > kDeepNesting)};
    return !result.cut;
}

void CElement::RebuildBlockFrame()
{
    CBlockInsertData* data = GetBlockInsertData();
    if (!data)
        return;
    // Only an expansion knows how far the walk may go.
    if (!data->expanded) {
        BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
        return;
    }
    OwnPieces measure(*data, false);
    WalkInsertPieces(*this, 0, -1, -1, -1, nullptr, data->workLimit, data->cutByWork, measure);
    SetFrame(*this, measure.frame);
}

CDDKCurves* CElement::GetBlockInstanceList() const
{
    CBlockInsertData* data = GetBlockInsertData();
    if (!data)
        return nullptr;
    if (!data->instance)
        data->instance = std::make_unique<CDDKCurves>(data->holder);
    if (data->expanded && !data->instanceBuilt) {
        data->instanceBuilt = true;
        PieceMaker maker(*data->instance, data);
        WalkInsertPieces(*this, 0, -1, -1, -1, nullptr, data->workLimit, data->cutByWork, maker);
    }
    return data->instance.get();
}
