/*
 * Keeps running totals of what block copies cost and refuses those that would pass a bound. Take
 * weighs a number of copies of one definition, and TakeInsert puts a single insert through an
 * extra test of its walk before handing it to Take. Both rest on counts made by walking the nested
 * blocks, remembered by definition address, so the definitions must stay alive and unchanged while
 * one bound object is in use.
 */
#include "drawing/element/InsertCopyBound.h"

#include "drawing/element/Element.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

CInsertCopyBound::CInsertCopyBound(uint64_t mostElements, uint64_t mostPieces, uint64_t mostWork)
    : m_mostElements(mostElements), m_mostPieces(mostPieces), m_mostWork(mostWork)
{
}

CInsertCopyBound::Stop CInsertCopyBound::Take(uint64_t copies, uint64_t attributes,
                                              const CBlockDefinition& definition)
{
    const Shown shown = ShownBy(definition);
    // Each copy counts as one insert plus its attributes plus the pieces it copies: 100 copies
    // with 2 attributes and 3 copied pieces add 100 * (1 + 2 + 3) = 600. An overflowing product
    // stays at the largest number, which is above the default bounds, instead of wrapping to a
    // small one that would fit.
    const uint64_t elements = SaturatingAdd(
        m_elements, SaturatingMul(copies, SaturatingAdd(SaturatingAdd(1, attributes), shown.copied)));
    if (elements > m_mostElements)
        return Stop::Elements;
    const uint64_t pieces =
        SaturatingAdd(m_pieces, SaturatingMul(copies, SaturatingAdd(shown.pieces, attributes)));
    // Each copy as a walk meets it inside a block: the most it costs.
    const uint64_t each =
        InsertWalkWork(definition, size_t(std::min<uint64_t>(attributes, SIZE_MAX)), m_walkWork);
    const uint64_t work = SaturatingAdd(m_work, SaturatingMul(copies, each));
    // Too much work is reported as Pieces as well. The totals are stored only after this last
    // test, so a refusal leaves them as they were.
    if (pieces > m_mostPieces || work > m_mostWork)
        return Stop::Pieces;
    m_elements = elements;
    m_pieces = pieces;
    m_work = work;
    return Stop::None;
}

size_t CInsertCopyBound::TakeInsert(const CElement& insert)
{
    const CBlockInsertData* data = insert.GetBlockInsertData();
    const CBlockDefinition* definition = data ? data->FindDefinition() : nullptr;
    if (!definition)
        return 0;
    const uint64_t attributes = data->attributes ? uint64_t(data->attributes->size()) : 0;
    const uint64_t work =
        InsertWalkWork(*definition, size_t(std::min<uint64_t>(attributes, SIZE_MAX)), m_walkWork);
    // A walk of 4,000,000 units is over the limit for one insert and passes only if the blocks
    // reached hold at least 4,000,000 / 1024 = 3906 elements.
    if (work > kMostWorkForOne && !HoldsEnoughFor(*definition, work))
        return 0;
    const uint64_t before = m_work;
    if (Take(1, attributes, *definition) != Stop::None)
        return 0;
    return size_t(std::min<uint64_t>(m_work - before, SIZE_MAX));
}

CInsertCopyBound::Shown CInsertCopyBound::ShownBy(const CBlockDefinition& definition)
{
    // A definition met again while it is counted counts what was found so
    // far: nothing.
    const auto [at, added] = m_shown.try_emplace(&definition);
    if (!added || !definition.content)
        return at->second;
    Shown shown;
    for (CElement* element : *definition.content) {
        if (element->IsErased())
            continue;
        const CBlockInsertData* insert = element->GetBlockInsertData();
        const CBlockDefinition* nested = insert ? insert->FindDefinition() : nullptr;
        if (!insert) {
            shown.pieces = SaturatingAdd(shown.pieces, 1);
            shown.copied = SaturatingAdd(shown.copied, IsSharedBlockPiece(*element) ? 0 : 1);
        } else if (nested) {
            // Added for every insert met, though counted only once: two inserts of a block of 10
            // pieces show 20. The nested insert itself adds nothing here.
            const Shown inner = ShownBy(*nested);
            shown.pieces = SaturatingAdd(shown.pieces, inner.pieces);
            shown.copied = SaturatingAdd(shown.copied, inner.copied);
        }
        if (insert && insert->attributes)
            shown.pieces = SaturatingAdd(shown.pieces, uint64_t(insert->attributes->GetCount()));
    }
    // The map may have grown meanwhile: the slot is looked up again.
    m_shown[&definition] = shown;
    return shown;
}

bool CInsertCopyBound::HoldsEnoughFor(const CBlockDefinition& definition, uint64_t work)
{
    // Counted once a block, and only as far as the most work any walk may
    // do needs: inserts of one block are many.
    const uint64_t enough = m_mostWork / kMostWorkPerHeld + 1;
    const auto [at, added] = m_held.try_emplace(&definition, 0);
    if (added) {
        uint64_t held = 0;
        std::unordered_set<const CBlockDefinition*> seen{&definition};
        std::vector<const CBlockDefinition*> open{&definition};
        while (!open.empty() && held < enough) {
            const CBlockDefinition* d = open.back();
            open.pop_back();
            if (!d->content)
                continue;
            for (CElement* element : *d->content) {
                if (element->IsErased())
                    continue;
                ++held;
                const CBlockInsertData* insert = element->GetBlockInsertData();
                const CBlockDefinition* nested = insert ? insert->FindDefinition() : nullptr;
                if (nested && seen.insert(nested).second)
                    open.push_back(nested);
            }
        }
        at->second = held;
    }
    return at->second >= work / kMostWorkPerHeld;
}
