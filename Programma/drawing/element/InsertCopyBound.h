#pragma once

// What copies of blocks may cost a drawing: the places of the INSERT arrays
// an import makes, and the inserts a drawing builds as it opens. An array
// of a few bytes asks for up to a billion copies of its block, each with
// its attributes, and a block that holds copies is asked again by every
// copy of it. Copies are taken only while all of them stay within three
// bounds: the elements they make (inserts, the attributes each keeps, and
// the pieces of their blocks their expansions copy rather than share), the
// pieces those show (their blocks' pieces, nested inserts and their
// attributes included, and their own attribute texts: what every paint of
// them walks) and the work a walk of them does (the pieces weighed by their
// sizes, the inserts it opens). What does not fit is taken not at all.

#include "drawing/element/InsertWalk.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>

class CBlockDefinition;
class CElement;

// Counts that stop at the largest number rather than wrap.
inline uint64_t SaturatingAdd(uint64_t a, uint64_t b)
{
    uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<uint64_t>::max() : sum;
}

inline uint64_t SaturatingMul(uint64_t a, uint64_t b)
{
    uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<uint64_t>::max() : product;
}

class CInsertCopyBound
{
public:
    // A drawing opens with this many made at once in about a second and a
    // half and some 250 MB (an insert takes some 0.9 KB, an attribute 1 KB),
    // and with this many pieces shown in a few seconds; a real array of 500
    // by 500 places of a small block, or of some hundred by some hundred
    // places of a block of some hundred pieces, fits.
    static constexpr uint64_t kMostElements = uint64_t(1) << 18;
    static constexpr uint64_t kMostPieces = uint64_t(1) << 23;
    // A piece of a line costs a walk two units of work (looked at, shown):
    // pieces of a few vertices pass the pieces first, long polylines or
    // inserts of blocks that show nothing this.
    static constexpr uint64_t kMostWork = uint64_t(1) << 25;
    // What the walk of one insert of a drawing may do to be taken: every
    // paint of it does it again. More is taken where the blocks it reaches
    // hold pieces enough to account for it (a block of an array of 500 by
    // 500 places holds its 250,000 inserts): a tree of inserts 20 levels
    // deep, each doubling the one below, holds some forty pieces for a
    // million shown, and is left to the budget of the drawing's size.
    static constexpr uint64_t kMostWorkForOne = uint64_t(1) << 21;
    static constexpr uint64_t kMostWorkPerHeld = 1024;

    enum class Stop { None, Elements, Pieces };

    CInsertCopyBound() = default;
    // Other bounds (none at 0), in the same units.
    CInsertCopyBound(uint64_t mostElements, uint64_t mostPieces, uint64_t mostWork);

    // Takes what copies of the definition bring, each an insert with the
    // attributes it keeps: None when they fit, else what they would pass
    // (and nothing is taken).
    Stop Take(uint64_t copies, uint64_t attributes, const CBlockDefinition& definition);
    // An insert of a drawing as one such copy, with the attributes it holds:
    // the work of its walk, built whole, when it fits and that walk does no
    // more than kMostWorkForOne or what its blocks hold accounts for; 0 when
    // not (or it has no definition), and nothing is taken.
    size_t TakeInsert(const CElement& insert);
    // The work the walks of the copies taken do, built whole.
    uint64_t Work() const { return m_work; }

private:
    // What an insert of the definition shows: its pieces (its elements, its
    // nested inserts' pieces and attribute texts), and those of them its
    // expansion copies; counted once a definition.
    struct Shown {
        uint64_t pieces = 0;
        uint64_t copied = 0;
    };
    Shown ShownBy(const CBlockDefinition& definition);
    // Whether the blocks an insert of the definition reaches, each counted
    // once, hold pieces enough for a walk of that much work.
    bool HoldsEnoughFor(const CBlockDefinition& definition, uint64_t work);

    uint64_t m_mostElements = kMostElements;
    uint64_t m_mostPieces = kMostPieces;
    uint64_t m_mostWork = kMostWork;
    uint64_t m_elements = 0;
    uint64_t m_pieces = 0;
    uint64_t m_work = 0;
    std::unordered_map<const CBlockDefinition*, Shown> m_shown;
    // The pieces the blocks an insert of a block reaches hold, each block
    // once.
    std::unordered_map<const CBlockDefinition*, uint64_t> m_held;
    CBlockWalkMemo m_walkWork;
};
