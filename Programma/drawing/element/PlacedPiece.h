#pragma once

// A piece an insert shows without holding a copy of it (IsSharedBlockPiece,
// and every attribute text), as the insert's transform places it: for
// framing, drawing and picking the piece where its placed copy would lie.
// A curve is placed by CPlacedCurve. A point, a line of text and an
// attribute text are made, when asked for, in a scratch element the way the
// copy is made; a text's box comes without one under a map that keeps its
// shape (a similarity), as its own box placed.

#include "drawing/element/Element.h"
#include "drawing/element/PlacedCurve.h"
#include "kernel/GeomKernel.h"

#include <cstdint>
#include <memory>

class CTransform2D;
struct CInsertAttributeEvent;

// Each of the element's values that is "by block" (-2) takes the one given.
void TakeByBlock(CElement& element, int16_t color, int16_t lineType, int16_t weight);
// Makes out the text an insert shows for an attribute (CInsertAttributeEvent
// not exploding), placed by the event's transform.
void PlaceAttributeText(CElement& out, const CInsertAttributeEvent& attribute);

class CPlacedPiece
{
public:
    CPlacedPiece() = default;
    CPlacedPiece(const CPlacedPiece&) = delete;
    CPlacedPiece& operator=(const CPlacedPiece&) = delete;

    // The box of the shared piece or the attribute text placed by t, as its
    // placed copy's, valid until the next call; null when it has none.
    const GkBox* Box(CElement& source, const CTransform2D& t)
    {
        if (source.GetKind() == ELEM_TEXT)
            return TextBox(source, t);
        const GkCurve* placed = m_curve.Place(source.GetCurve(0), t);
        return placed ? &placed->box : nullptr;
    }
    const GkBox* Box(const CInsertAttributeEvent& attribute);
    // A box holding all that the placed text draws, found without placing
    // it (the placed box grown by its size); false when the text has no box
    // to place, and may lie anywhere.
    bool TextReach(CElement& source, const CTransform2D& t, GkBox& box);
    // The height a text (or an attribute) placed by t is drawn at, at most.
    static double MostTextHeight(const CElement& source, const CTransform2D& t);
    // The piece placed by t in a scratch element, valid until the next call.
    CElement& Placed(CElement& source, const CTransform2D& t);
    CElement& Placed(const CInsertAttributeEvent& attribute);
    // The curve of a curve piece placed by t (CPlacedCurve::Place).
    const GkCurve* Curve(const GkCurve* curve, const CTransform2D& t, bool withBox = true)
    {
        return m_curve.Place(curve, t, withBox);
    }

private:
    const GkBox* TextBox(CElement& source, const CTransform2D& t);
    CElement& Scratch();

    CPlacedCurve m_curve;
    GkBox m_box{};
    // Made when first asked for: most walks place curves alone.
    std::unique_ptr<CElement> m_scratch;
};
