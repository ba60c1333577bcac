// Booleans: each piece inside, outside or on the other boundary.

#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkVector.h"
#include "kernel/regions/GkBooleanInternal.h"
#include "kernel/regions/GkClassify.h"
#include "kernel/regions/GkRegionIndex.h"
#include "kernel/regions/GkRegionInternal.h"

#include <cmath>
#include <memory>
#include <vector>

namespace gk {

namespace {

constexpr double kSampleAt = 0.3275471; // of the way along a piece: away from its middle and ends

bool tangent_along(const GkCurve* curve, GkCurveParam p, int32_t direction, GkPoint* out)
{
    if (!gk_curve_tangent_at(curve, &p, out))
        return false;
    if (direction < 0)
        *out = GkPoint{-out->x, -out->y};
    return true;
}

// The partner on the other boundary of a piece whose sample lies on it:
// the unclassified piece of `other` passing nearest the piece's middle.
void pair_on_boundary(GkBoolPiece& piece, const GkCurve& curve, GkBoolSide& other,
                      const std::vector<const GkCurve*>& other_curves, const BoxIndex& index, double reach,
                      std::vector<uint32_t>& near)
{
    GkCurveParam mid;
    gk_curve_mid_param(&curve, &mid);
    GkPoint m;
    if (!gk_curve_eval_point(&curve, &mid, &m))
        return;
    GkBox q;
    gk_box_from_point(&q, &m);
    gk_box_grow(&q, reach);
    index.query_sorted(q, near);
    int64_t partner = -1;
    double best = 1.0;
    GkCurveParam partner_param{0, 0};
    for (uint32_t j : near) {
        if (other.pieces[j].list != PieceList::All)
            continue;
        GkCurveParam at;
        double distance = 0;
        if (gk_curve_hit_test(other_curves[j], &m, reach, &at, &distance) && distance < best) {
            best = distance;
            partner = j;
            partner_param = at;
        }
    }
    if (partner < 0)
        return;
    GkBoolPiece& match = other.pieces[static_cast<size_t>(partner)];
    GkPoint t1;
    GkPoint t2;
    const bool same = tangent_along(&curve, mid, piece.source->direction, &t1) &&
                      tangent_along(other_curves[static_cast<size_t>(partner)], partner_param,
                                    match.source->direction, &t2) &&
                      gk_vector_dot(&t1, &t2) > 0;
    piece.list = same ? PieceList::Same : PieceList::Opposite;
    match.list = piece.list;
}

Junction combined(Junction after, Junction before)
{
    return after == before ? after : Junction::Unknown;
}

void classify_side(GkBoolSide& side, GkBoolSide& other)
{
    // Hits on the other boundary are judged at twice the normal ε, the rest
    // with the zero tolerance lowered a hundredfold.
    const double reach = 2 * gk::eps();
    const ZeroToleranceScope scope(gk::eps() / 100);
    // The other side's pieces as curves: an uncut edge's own curve, else a view.
    std::vector<const GkCurve*> curves(other.pieces.size());
    std::vector<GkCurve> views;
    for (const GkBoolPiece& piece : other.pieces)
        if (!piece.whole)
            views.push_back(piece_curve(piece));
    for (size_t j = 0, k = 0; j < other.pieces.size(); ++j)
        curves[j] = other.pieces[j].whole ? other.pieces[j].source->curve : &views[k++];
    const CurveClassifier boundary(curves.data(), curves.size(), true);
    std::unique_ptr<BoxIndex> near_index; // for pieces on the other boundary, built when first needed
    std::vector<uint32_t> near;
    // Along each loop, a piece past a clean crossing of the other boundary
    // has the opposite status of the piece before it, one past an untouched
    // vertex the same status; any other piece is classified at its sample
    // point by a ray.
    for (const std::vector<int32_t>& run : side.runs) {
        const GkBoolPiece* prev = nullptr;
        for (int32_t index : run) {
            if (index < 0) {
                prev = nullptr;
                continue;
            }
            GkBoolPiece& piece = side.pieces[static_cast<size_t>(index)];
            if (piece.list != PieceList::All) {
                prev = nullptr;
                continue;
            }
            if (prev && (prev->list == PieceList::Inside || prev->list == PieceList::Outside)) {
                const Junction j = combined(prev->after, piece.before);
                if (j != Junction::Unknown) {
                    const bool inside = (prev->list == PieceList::Inside) != (j == Junction::Flip);
                    piece.list = inside ? PieceList::Inside : PieceList::Outside;
                    prev = &piece;
                    continue;
                }
            }
            prev = &piece;
            const GkCurve c = piece_curve(piece);
            GkCurveParam at{c.start.t + kSampleAt * (c.end.t - c.start.t), c.start.index};
            gk_param_normalize(&c, &at);
            GkPoint p;
            if (!gk_curve_eval_point(&c, &at, &p))
                continue;
            const int32_t where = boundary.classify(p);
            if (where == GK_POINT_INSIDE) {
                piece.list = PieceList::Inside;
            } else if (where == GK_POINT_OUTSIDE) {
                piece.list = PieceList::Outside;
            } else {
                if (!near_index) {
                    std::vector<GkBox> grown(other.pieces.size());
                    for (size_t j = 0; j < other.pieces.size(); ++j) {
                        grown[j] = curves[j]->box;
                        gk_box_grow(&grown[j], reach);
                    }
                    near_index = std::make_unique<BoxIndex>(grown);
                }
                pair_on_boundary(piece, c, other, curves, *near_index, reach, near);
            }
        }
    }
}

} // namespace

void classify_sides(GkBoolSide& a, GkBoolSide& b)
{
    classify_side(a, b);
    classify_side(b, a);
}

} // namespace gk
