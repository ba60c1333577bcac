#pragma once

// The pieces a block insert's expansion makes, met in the order it makes
// them, without making them: each element of the block's content with the
// transform that places it, each attribute text with the values it takes.
// Nested inserts are opened as the expansion opens them and its work is
// counted as the expansion counts it, so that a walk with the same limit
// stops where the expansion stopped. Drawing, picking and the frame walk
// the definition through the insert's transform; only what an insert must
// hold itself is copied for it.

#include "drawing/element/Element.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

class CBlockDefinition;
class CTransform2D;

// An attribute as an expansion shows it. Exploding gives the attribute
// itself (text empty); otherwise the text it shows, in a piece that takes the
// attribute's values and, nested (byBlock), the "by block" values below.
struct CInsertAttributeEvent {
    const CElement& attribute;
    const std::string& text;
    const CTransform2D& transform;
    bool explode;
    bool byBlock;
    int16_t color;
    int16_t lineType;
    int16_t weight;
};

class CInsertPieceVisitor
{
public:
    virtual ~CInsertPieceVisitor() = default;
    // An element of the block content placed by t: the pieces of every level,
    // or, exploding, each element of the insert's own block with the values
    // its "by block" attributes take.
    virtual void Piece(CElement& source, const CTransform2D& t, bool explode, int16_t color, int16_t lineType,
                       int16_t weight) = 0;
    virtual void Attribute(const CInsertAttributeEvent& attribute) = 0;
    // True once the visitor has what it wanted: the walk ends.
    virtual bool Finished() const { return false; }
};

// What a walk did: its work, whether the limit or the depth cut it, and
// the most levels of definitions it had open at once.
struct CInsertWalkResult {
    size_t work = 0;
    bool cut = false;
    bool cutByWork = false;
    bool cutByDepth = false;
    size_t deepest = 0;
};

// Walks the expansion of the insert at the depth (-1 explodes: the block's
// own elements, nested inserts among them, none opened) with the defaults
// of "by block" values and an extra transform after the insert's. A depth
// above 0 takes the defaults for the insert's own "by block" values, as a
// nested expansion does. countWork false walks as an expansion whose work
// was not cut: nothing is counted.
CInsertWalkResult WalkInsertPieces(const CElement& insert, int depth, int16_t defaultColor,
                                   int16_t defaultLineType, int16_t defaultWeight, const CTransform2D* extra,
                                   size_t limit, bool countWork, CInsertPieceVisitor& visitor);

// What showing the element as a piece costs: a unit, and one more for every
// four vertices, spline points or text bytes it holds.
size_t BlockPieceWork(CElement& piece);

// The work a walk does, when nothing cuts it, for an insert of the
// definition with the given number of attributes met among the pieces of a
// block: looked at, opened, its definition walked whole (nested inserts
// opened in turn), its attributes shown. Each definition is measured once
// in the memo; one met again inside itself counts what was found so far.
using CBlockWalkMemo = std::unordered_map<const CBlockDefinition*, size_t>;
size_t InsertWalkWork(const CBlockDefinition& definition, size_t attributes, CBlockWalkMemo& memo);

// The kinds whose curve is all they draw, and the transform maps nothing
// else: lines, arcs, circles and polylines.
inline bool IsCurveBlockPiece(const CElement& source)
{
    const int16_t kind = source.GetKind();
    return kind == ELEM_LINE || kind == ELEM_ARC || kind == ELEM_CIRCLE || kind == ELEM_POLYLINE;
}

// The kinds whose pieces an insert draws, frames and picks straight from the
// block's element through the transform (CPlacedPiece), without a copy of
// its own: the curves above, points, and lines of text. Every other piece is
// copied for the insert that shows it; no attribute text is: those are
// placed from the insert's attributes.
inline bool IsSharedBlockPiece(const CElement& source)
{
    return IsCurveBlockPiece(source) || source.GetKind() == ELEM_POINT || source.GetKind() == ELEM_TEXT;
}
