// Dimensions and leaders as DXF: their texts, line pieces, arrowheads,
// curve and definition points, with the grouping flag in a block of their
// own that a DIMENSION (or, for arc dimensions and leaders, an INSERT)
// places.

#include "drawing/annotation/ArcDimension.h"
#include "drawing/annotation/DimensionData.h"
#include "drawing/annotation/LinearDimension.h"
#include "drawing/element/DxfSink.h"
#include "drawing/element/Element.h"
#include "drawing/element/LeaderPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/Arrowheads.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"
#include "kernel/GeomKernel.h"

#include <string>

namespace {

// Arrow angles are held in radians, while a block insert takes its rotation in degrees.
constexpr double kDegrees = 57.29577951308232;

// Turns the element's colour index into a DXF colour number: -2 becomes 0, which DXF reads as by
// block, -1 becomes 256, by layer, and other values pass unchanged.
int DxfColour(int colour)
{
    return colour == -2 ? 0 : colour == -1 ? 256 : colour;
}

// One end's arrowhead. A negative type means there is none at that end, and both writing paths
// then skip it.
struct ArrowEnd {
    int type = -1;
    double size = 0.0;
    CPointListPoint position;
    double angle = 0.0;
};

} // namespace

// Collects what the element's kind has to show and hands it to WriteDxfDimension. Kind 23 takes
// its pieces from the leader data, other kinds from their CDimensionData payload. Nothing is
// written when that data is missing or BuildPieces fails.
void CElement::WriteDxfAnnotation(CDxfSink* drawing, CDDKCurves* list, CDrawCanvas* canvas)
{
    CDDKCurves* texts = nullptr;
    CDashPath* first = nullptr;
    CDashPath* second = nullptr;
    GkCurve* curve = nullptr;
    CPointList points;
    if (m_kind == 23) {
        CLeaderData* leader = GetLeaderData();
        if (!leader)
            return;
        // The curve has to exist before the pieces are generated, since it is also the fallback
        // outline passed on below.
        if (!m_curve)
            RebuildKind23();
        if (canvas) {
            BuildKind23Generated(*canvas);
        } else {
            // Generating takes a canvas by reference, so a default one stands in when the caller
            // has none.
            CDrawCanvas plain;
            BuildKind23Generated(plain);
        }
        texts = leader->generated.get();
        first = leader->dashPath.get();
        curve = m_curve;
    } else {
        auto* dimension = dynamic_cast<CDimensionData*>(m_payload.get());
        if (!dimension || !dimension->BuildPieces(*this, canvas))
            return;
        texts = dimension->texts.get();
        first = &dimension->dimLinePieces;
        // Kind 19 passes no second set of line pieces.
        second = m_kind == 19 ? nullptr : &dimension->extLinePieces;
        const auto add = [&points](const CPointListPoint& p) { points.AddPoint(p.x, p.y, 1); };
        switch (m_kind) {
        case 17:
            if (const CLinearDimData* linear = GetLinearDimData()) {
                add(linear->origin1);
                add(linear->origin2);
            }
            break;
        case 18:
            add(GetKind18MeasuredStart());
            add(GetKind18MeasuredEnd());
            break;
        case 19:
            add(GetKind19FeaturePoint());
            curve = m_curve;
            break;
        case 20:
            add(GetKind20ExtOrigin1());
            add(GetKind20ExtOrigin2());
            add(GetKind20Centre());
            break;
        case 21:
            add(GetKind21LeaderPoint());
            break;
        default:
            break;
        }
    }
    // The pieces already draw the leader line; the curve goes out only when
    // they are missing.
    if (first && !first->pieces.empty())
        curve = nullptr;
    WriteDxfDimension(drawing, list, texts, first, second, curve, points, canvas);
}

// Writes the pieces in one of two ways: straight into the current block, or into a new block that
// is then placed by a dimension or an insert. The lambdas below serve both ways, so they write to
// whichever block is current when called.
void CElement::WriteDxfDimension(CDxfSink* drawing, CDDKCurves* list, CDDKCurves* texts, CDashPath* first,
                                 CDashPath* second, GkCurve* curve, const CPointList& points,
                                 CDrawCanvas* canvas)
{
    if (!drawing)
        return;
    CDxfSink& sink = *drawing;
    std::string styleName;
    sink.SetDimStyle(GetDimStyleName(styleName));
    const int colour = DxfColour(m_colorIndex);
    ArrowEnd arrows[2];
    GetDimArrows(&arrows[0].type, &arrows[0].size, &arrows[0].position, &arrows[0].angle, &arrows[1].type,
                 &arrows[1].size, &arrows[1].position, &arrows[1].angle);

    // A piece written as an element sets its own attributes; the
    // dimension's are made current again after it.
    const auto writePiece = [&](CElement& piece) {
        piece.WriteDxf(drawing, list, canvas);
        WriteDxfAttributes(drawing, list, canvas);
    };
    // One call writes either the texts or the other elements of the list, so that the grouped path
    // can put the texts in a block of their own.
    const auto writeTexts = [&](bool textKind) {
        if (!texts)
            return;
        for (CElement* piece : *texts) {
            if (!piece || piece->IsErased() || (piece->GetKind() == ELEM_TEXT) != textKind)
                continue;
            // Texts go on the dimension's layer.
            const int16_t layer = piece->GetLayer();
            if (textKind)
                piece->SetLayer(m_layer);
            writePiece(*piece);
            // The layer change lasts only for the writing; the piece itself keeps the layer it
            // had.
            piece->SetLayer(layer);
        }
    };
    const auto writeLines = [&] {
        if (first)
            first->WriteDxf(sink, colour, nullptr);
        if (second)
            second->WriteDxf(sink, colour, nullptr);
    };
    const auto writeEnd = [&] {
        if (curve)
            WriteDxfPolyline(drawing, curve);
        for (const auto& p : points)
            sink.AddPoint(p->x, p->y);
    };

    const bool grouped = canvas && canvas->dxfGrouping;
    std::string blockName;
    uint32_t block = 0;
    double baseX = 0.0, baseY = 0.0;
    if (grouped) {
        // The block's base is the centre of its texts, except for kind 18, which keeps the origin.
        // An insert at that same base shifts nothing: with base (30, 12) placed at (30, 12), a
        // point drawn at (35, 12) stays there.
        if (m_kind != 18 && texts && texts->GetCount() > 0) {
            texts->RecalcExtents(false);
            const CPointListPoint centre = texts->GetExtents(false).CenterPoint();
            baseX = centre.x;
            baseY = centre.y;
        }
        blockName = sink.MakeUniqueBlockName('B');
        block = sink.AddBlock(blockName, std::string(), 1, baseX, baseY);
    }
    if (!block) {
        // Without the grouping flag, or when no block can be made, the
        // pieces go where the element goes.
        writeTexts(false);
        writeTexts(true);
        writeLines();
        for (const ArrowEnd& a : arrows)
            if (a.type >= 0)
                WriteArrowheadDxf(sink, a.type, a.size, a.position.x, a.position.y, a.angle);
        writeEnd();
        return;
    }

    // Remembered because the finished block must be placed in the block that was current before,
    // not inside itself.
    const uint32_t previous = sink.GetCurrentBlock();
    sink.SetCurrentBlock(block);
    writeTexts(false);
    writeLines();
    const std::string textBlock = sink.MakeUniqueBlockName('B');
    // Base and insertion point are both the origin, so the texts keep their coordinates inside the
    // outer block.
    if (const uint32_t id = sink.AddBlock(textBlock, std::string(), 1, 0.0, 0.0)) {
        sink.SetCurrentBlock(id);
        writeTexts(true);
        // Must come before the insert, or the text block would contain a reference to itself.
        sink.SetCurrentBlock(block);
        sink.AddInsertByName(textBlock, 0.0, 0.0, 1.0, 1.0, 0.0);
    } else {
        // The outer block is still current here, so the texts simply join the lines.
        writeTexts(true);
    }
    static const CArrowheadList arrowheads;
    for (const ArrowEnd& a : arrows) {
        if (a.type < 0)
            continue;
        // Without the arrow blocks the arrowhead is drawn into the block.
        if (!sink.AddInsertByName("_" + arrowheads.GetBlockName(short(a.type)), a.position.x, a.position.y,
                                  a.size, a.size, a.angle * kDegrees))
            WriteArrowheadDxf(sink, a.type, a.size, a.position.x, a.position.y, a.angle);
    }
    writeEnd();
    sink.SetCurrentBlock(previous);
    const bool dimension = m_kind == 17 || m_kind == 19 || m_kind == 20 || m_kind == 21;
    // Other kinds never reach AddDimension; they, and a dimension that could not be added, are
    // placed by a plain insert at the block's base.
    if (!dimension || !sink.AddDimension(*this, blockName))
        sink.AddInsertByName(blockName, baseX, baseY, 1.0, 1.0, 0.0);
}
