/*
 * Keeps running totals of elements and pieces for block copies and refuses a request that would
 * push either past its limit. PiecesOf counts what one definition draws, nested blocks included,
 * and remembers the count per definition. The sums saturate, so a huge count runs into the limit
 * instead of wrapping round to a small number.
 */
#include "dxf/import/DxfImportBound.h"

#include "drawing/element/Element.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"

DxfImportBound::Stop DxfImportBound::Take(uint64_t copies, uint64_t attributes, uint64_t blockPieces)
{
    // A copy is one element plus its attributes: 10 copies with 2 attributes each add 30.
    const uint64_t elements = SaturatingAdd(m_elements, SaturatingMul(copies, SaturatingAdd(1, attributes)));
    if (elements > kMostElements)
        return Stop::Elements;
    const uint64_t pieces =
        SaturatingAdd(m_pieces, SaturatingMul(copies, SaturatingAdd(blockPieces, attributes)));
    if (pieces > kMostPieces)
        return Stop::Pieces;
    // Written only after both checks pass, so a refused request charges nothing.
    m_elements = elements;
    m_pieces = pieces;
    return Stop::None;
}

uint64_t DxfImportBound::PiecesOf(const CBlockDefinition& definition)
{
    // A definition met again while it is counted (none the import makes)
    // counts what was found so far: nothing.
    const auto [at, added] = m_piecesOf.try_emplace(&definition, 0);
    if (!added || !definition.content)
        return at->second;
    uint64_t pieces = 0;
    for (CElement* element : *definition.content) {
        if (element->IsErased())
            continue;
        const CBlockInsertData* insert = element->GetBlockInsertData();
        const CBlockDefinition* nested = insert ? insert->FindDefinition() : nullptr;
        // An insert without a definition adds no piece, but its attributes still count below.
        if (!insert)
            pieces = SaturatingAdd(pieces, 1);
        else if (nested)
            pieces = SaturatingAdd(pieces, PiecesOf(*nested));
        if (insert && insert->attributes)
            pieces = SaturatingAdd(pieces, uint64_t(insert->attributes->GetCount()));
    }
    // The map may have grown meanwhile: the slot is looked up again.
    m_piecesOf[&definition] = pieces;
    return pieces;
}
