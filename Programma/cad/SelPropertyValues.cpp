/*
 * Supplies the values that the property rows compare and edit, and decides whether two elements
 * agree on a row. Point values fall back to defaults when an element lacks the payload, while a
 * dimension payload comes back null and must be tested. SamePropertyValue draws on these getters
 * row by row: style contents go through SameStyle, numbers that pass through a conversion through
 * SameNumber, and the rest are compared exactly. Nothing here changes an element.
 */
#include "cad/SelPropertyValues.h"

#include "cad/SelProperties.h"
#include "core/StringTable.h"
#include "drawing/annotation/DimensionData.h"
#include "drawing/element/Element.h"
#include "drawing/element/RichTextFrame.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/styles/DimStyle.h"
#include "drawing/styles/TextStyle.h"

#include <algorithm>
#include <cmath>

namespace {

enum : int { IDS_VARIES = 63986 };

// Styles compare by their settings; an element without one matches only
// another without.
template <class Style> bool SameStyle(const Style* a, const Style* b)
{
    // With either pointer null the result is true only if both are; past this line both can be
    // dereferenced.
    if (!a || !b)
        return a == b;
    return a->IsEqual(*b);
}

} // namespace

std::string VariesText()
{
    return LoadString(IDS_VARIES);
}

CPointValues GetPointValues(const CElement& element)
{
    CPointValues values;
    if (const CPointData* data = element.GetPointData()) {
        values.style = data->symbolMode;
        values.sizeMode = data->sizeInUnits;
        values.size = data->size;
        values.symbol = data->symbolName;
        values.rotation = data->angle;
    }
    return values;
}

// The payload is writable although the element is const, which lets ReadDimension and ApplyKind
// edit through it. The cast gives null if the payload is of another type.
CDimensionData* GetDimensionPayload(const CElement& element)
{
    if (!element.IsDimension())
        return nullptr;
    return dynamic_cast<CDimensionData*>(element.GetPayload());
}

std::string GetDimStyleNameOf(const CElement& element)
{
    std::string name;
    element.GetDimStyleName(name);
    return name;
}

int GetRegionFillColorIndex(const CElement& element)
{
    const uint16_t stored = element.GetRegionFillColor();
    // Simply widened, 0xFFFF would become 65535 and not match the row's -1.
    return stored == 0xFFFF ? -1 : int(stored);
}

bool SameNumber(double a, double b)
{
    // The tolerance is relative, with a floor: near 1000 it is 1e-6, below 1 a flat 1e-9. So 0 and
    // 5e-10 are one value, while 1000 and 1000.001 are two.
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool SamePropertyValue(const CPropertyGroup& group, CElement& t, CElement& e, int i)
{
    switch (i) {
    case PROP_LAYER:
        return t.GetLayer() == e.GetLayer();
    case PROP_COLOR:
        return t.GetColor() == e.GetColor();
    case PROP_LINETYPE:
        return t.GetLineType() == e.GetLineType();
    case PROP_LINEWEIGHT:
        return t.GetLineWeight() == e.GetLineWeight();
    case PROP_LTSCALE:
        return SameNumber(t.GetLineTypeScale(), e.GetLineTypeScale());
    case PROP_POINT_TYPE:
        return GetPointValues(t).style == GetPointValues(e).style;
    case PROP_POINT_SIZE_MODE:
        return GetPointValues(t).sizeMode == GetPointValues(e).sizeMode;
    case PROP_POINT_SIZE:
        return SameNumber(GetPointValues(t).size, GetPointValues(e).size);
    case PROP_POINT_SYMBOL:
        return GetPointValues(t).symbol == GetPointValues(e).symbol;
    case PROP_POINT_ROTATION:
        return SameNumber(GetPointValues(t).rotation, GetPointValues(e).rotation);
    case PROP_TEXT_STYLE:
        return t.GetTextStyleName() == e.GetTextStyleName();
    case PROP_TEXT_STYLE_SETTINGS:
        return SameStyle(t.GetTextStyle(), e.GetTextStyle());
    case PROP_TEXT:
        return t.GetText() == e.GetText();
    case PROP_HATCH:
        return t.GetRegionHatch() == e.GetRegionHatch();
    case PROP_HATCH_SCALE:
        return t.GetRegionHatchScale() == e.GetRegionHatchScale();
    case PROP_HATCH_ANGLE:
        return t.GetRegionHatchAngle() == e.GetRegionHatchAngle();
    case PROP_FILL_COLOR:
        return t.GetRegionFillColor() == e.GetRegionFillColor();
    case PROP_TRANSPARENCY:
        return t.GetRegionTransparency() == e.GetRegionTransparency();
    case PROP_RADIUS:
        // ReadCircle keeps a typed radius in the group, so the template's geometry may still have
        // the old one.
        return SameNumber(group.radius, GetCircleRadius(e));
    case PROP_RTF_ROTATION:
    case PROP_RTF_MARGIN:
    case PROP_RTF_SCALE:
    case PROP_RTF_BACKGROUND: {
        const CRichTextData* a = t.GetRichTextData();
        const CRichTextData* b = e.GetRichTextData();
        // Two elements without rich-text data agree; one with and one without do not.
        if (!a || !b)
            return a == b;
        if (i == PROP_RTF_ROTATION)
            return SameNumber(a->angle, b->angle);
        if (i == PROP_RTF_MARGIN)
            return a->margin == b->margin;
        if (i == PROP_RTF_SCALE)
            return a->textScale == b->textScale;
        return a->opaque == b->opaque;
    }
    case PROP_DIM_STYLE:
        return GetDimStyleNameOf(t) == GetDimStyleNameOf(e);
    case PROP_DIM_STYLE_SETTINGS:
        return SameStyle(t.GetDimStyle(), e.GetDimStyle());
    default:
        return true;
    }
}
