#include "drawing/element/PlacedPiece.h"

#include "core/Transform2D.h"
#include "drawing/element/BlockAttributeText.h"
#include "drawing/element/ElementTransform.h"
#include "drawing/element/InsertWalk.h"
#include "drawing/styles/TextStyle.h"

#include <algorithm>
#include <cmath>

namespace {

bool CurveBox(const GkCurve* curve, GkBox& box)
{
    if (!curve)
        return false;
    box = curve->box;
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

bool CPlacedPiece::Box(CElement& source, const CTransform2D& t, GkBox& box)
{
    // A similarity maps a text's box onto its placed copy's; any other map
    // boxes the copy's text again, upright at its new height.
    if (source.GetKind() == ELEM_TEXT && !t.IsSimilarity())
        return CurveBox(Placed(source, t).GetCurve(0), box);
    return CurveBox(m_curve.Place(source.GetCurve(0), t), box);
}

bool CPlacedPiece::Box(const CInsertAttributeEvent& a, GkBox& box)
{
    CElement& attribute = const_cast<CElement&>(a.attribute);
    if (a.transform.IsSimilarity() && a.text == attribute.GetText())
        return CurveBox(m_curve.Place(attribute.GetCurve(0), a.transform), box);
    return CurveBox(Placed(a).GetCurve(0), box);
}

bool CPlacedPiece::TextReach(CElement& source, const CTransform2D& t, GkBox& box)
{
    // The copy's box lies within the placed box grown by the sheer of a
    // stretch, which is less than the placed box's larger side; glyphs reach
    // beyond their box by less than that too.
    if (!CurveBox(m_curve.Place(source.GetCurve(0), t), box))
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

CElement& CPlacedPiece::Placed(CElement& source, const CTransform2D& t)
{
    m_scratch.Copy(source);
    TransformElement(m_scratch, t);
    return m_scratch;
}

CElement& CPlacedPiece::Placed(const CInsertAttributeEvent& a)
{
    PlaceAttributeText(m_scratch, a);
    return m_scratch;
}
