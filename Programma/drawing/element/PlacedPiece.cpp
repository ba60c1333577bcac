#include "drawing/element/PlacedPiece.h"

#include "core/Transform2D.h"
#include "drawing/element/BlockAttributeText.h"
#include "drawing/element/ElementTransform.h"
#include "drawing/element/InsertWalk.h"
#include "drawing/styles/TextStyle.h"

#include <algorithm>
#include <cmath>

namespace {

const GkBox* BoxOf(const GkCurve* curve)
{
    return curve ? &curve->box : nullptr;
}

// The box of a text's box (a straight polyline of its corners) placed by t:
// that of its corners mapped, as the kernel boxes it to a rounding, without
// placing the polyline first. False for a curve of any other form.
bool TextCornersBox(const GkCurve* curve, const CTransform2D& t, GkBox& box)
{
    if (!curve || curve->type != GK_TYPE_POLYLINE || !curve->data)
        return false;
    const auto* data = static_cast<const GkPolylineData*>(curve->data);
    if (data->more || data->count < 1)
        return false;
    for (int32_t i = 0; i < data->count; ++i) {
        double xy[2] = {data->vertices[i].x, data->vertices[i].y};
        t.TransformXY(xy);
        const GkPoint p{xy[0], xy[1]};
        if (i == 0)
            gk_box_from_point(&box, &p);
        else
            gk_box_add_point(&box, &p);
    }
    return true;
}

} // namespace

void TakeByBlock(CElement& element, int16_t color, int16_t lineType, int16_t weight)
{
    if (element.GetColor() == -2)
        element.SetColor(color);
    if (element.GetLineType() == -2)
        element.SetLineType(lineType);
    if (element.GetLineWeight() == -2)
        element.SetLineWeight(weight);
}

void PlaceAttributeText(CElement& out, const CInsertAttributeEvent& a)
{
    MakeBlockAttributeText(out, a.attribute, a.text);
    if (a.byBlock)
        TakeByBlock(out, a.color, a.lineType, a.weight);
    TransformElement(out, a.transform);
}

const GkBox* CPlacedPiece::TextBox(CElement& source, const CTransform2D& t)
{
    // A similarity maps a text's box onto its placed copy's; any other map
    // boxes the copy's text again, upright at its new height.
    if (t.IsSimilarity() && TextCornersBox(source.GetCurve(0), t, m_box))
        return &m_box;
    return BoxOf(Placed(source, t).GetCurve(0));
}

const GkBox* CPlacedPiece::Box(const CInsertAttributeEvent& a)
{
    CElement& attribute = const_cast<CElement&>(a.attribute);
    if (a.transform.IsSimilarity() && a.text == attribute.GetText() &&
        TextCornersBox(attribute.GetCurve(0), a.transform, m_box))
        return &m_box;
    return BoxOf(Placed(a).GetCurve(0));
}

bool CPlacedPiece::TextReach(CElement& source, const CTransform2D& t, GkBox& box)
{
    // The copy's box lies within the placed box grown by the sheer of a
    // stretch, which is less than the placed box's larger side; glyphs reach
    // beyond their box by less than that too.
    if (!TextCornersBox(source.GetCurve(0), t, box))
        return false;
    const double grow = std::max(box.max.x - box.min.x, box.max.y - box.min.y);
    box.min.x -= grow;
    box.min.y -= grow;
    box.max.x += grow;
    box.max.y += grow;
    return true;
}

double CPlacedPiece::MostTextHeight(const CElement& source, const CTransform2D& t)
{
    const CTextStyle* style = source.GetTextStyle();
    if (!style)
        return 0.0;
    // The largest stretch of the map: its larger singular value.
    const double a = t.m00, b = t.m01, c = t.m10, d = t.m11;
    const double squares = a * a + b * b + c * c + d * d, det = a * d - b * c;
    const double stretch =
        std::sqrt((squares + std::sqrt(std::max(0.0, squares * squares - 4 * det * det))) / 2);
    return std::fabs(double(style->height)) * stretch;
}

CElement& CPlacedPiece::Scratch()
{
    if (!m_scratch)
        m_scratch = std::make_unique<CElement>(-1);
    return *m_scratch;
}

CElement& CPlacedPiece::Placed(CElement& source, const CTransform2D& t)
{
    CElement& scratch = Scratch();
    scratch.Copy(source);
    TransformElement(scratch, t);
    return scratch;
}

CElement& CPlacedPiece::Placed(const CInsertAttributeEvent& a)
{
    CElement& scratch = Scratch();
    PlaceAttributeText(scratch, a);
    return scratch;
}
