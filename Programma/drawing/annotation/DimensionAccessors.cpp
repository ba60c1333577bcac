// Uniform access to the dimension kinds' styles, generated texts, line
// attributes, arrows, values and text overrides from the element.
#include "drawing/annotation/DimensionData.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"

#include <QPainter>

namespace {

// Gives null for other kinds, for a missing payload and for a payload of another class; the
// callers below turn that into 0, an empty text or no action.
CDimensionData* DimensionPayload(const CElement& element)
{
    if (element.GetKind() < ELEM_DIM_FIRST || element.GetKind() > 21)
        return nullptr;
    return dynamic_cast<CDimensionData*>(element.GetPayload());
}

} // namespace

// The style belongs to the payload. A non-null result also proves that m_payload exists, which the
// methods below rely on when they use it without a further test.
CDimStyle* CElement::GetDimStyle() const
{
    return IsDimension() && m_payload ? m_payload->GetDimStyle() : nullptr;
}

std::string& CElement::GetDimStyleName(std::string& out) const
{
    const CDimStyle* style = GetDimStyle();
    out = style ? style->name : std::string();
    return out;
}

// Copies the values into the dimension's own style, so later changes to the passed style do not
// reach it. Regeneration follows because text sizes and placement depend on the style.
void CElement::SetDimStyle(const CDimStyle* style)
{
    CDimStyle* own = GetDimStyle();
    if (!own || !style)
        return;
    *own = *style;
    m_payload->RegenerateDimension(*this);
}

void CElement::RegenerateDimension()
{
    if (IsDimension() && m_payload)
        m_payload->RegenerateDimension(*this);
}

void CElement::UpdateDimTextAttributes()
{
    CDimStyle* style = GetDimStyle();
    CDDKCurves* generated = style ? m_payload->GetDimGenerated() : nullptr;
    if (!generated)
        return;
    // Text colour -2 takes the element's own colour index; other values are passed on as they are.
    // LayOutTextBlock calls this after making new text elements, since they need the colour again.
    const int16_t color = style->textColor == -2 ? m_colorIndex : style->textColor;
    for (CElement* e : *generated)
        if (e->GetKind() == ELEM_TEXT || (m_kind == 23 && e->GetKind() == 22))
            e->SetColor(color);
}

void CElement::DrawDimGenerated(CDrawCanvas& canvas)
{
    QPainter* dc = canvas.dc;
    // The texts' background is set on the painter shared with the rest of the drawing, so its mode
    // and brush are saved here and put back at the end. Without a painter the generated elements
    // are still asked to draw.
    const Qt::BGMode savedMode = dc ? dc->backgroundMode() : Qt::TransparentMode;
    const QBrush savedBackground = dc ? dc->background() : QBrush();
    CDimStyle* style = GetDimStyle();
    CDDKCurves* generated = style ? m_payload->GetDimGenerated() : nullptr;
    if (style && dc) {
        auto opaque = [dc](COLORREF color) {
            dc->setBackgroundMode(Qt::OpaqueMode);
            dc->setBackground(ToQColor(color));
        };
        const int mode = style->textBackground;
        if (mode == -11) {
            opaque(canvas.IsPaper() ? RGB(255, 255, 255) : canvas.background);
        } else if (mode == -10) {
            dc->setBackgroundMode(Qt::TransparentMode);
        } else if (mode == -2) {
            opaque(canvas.ResolveColor(*this));
        } else if (mode == -1) {
            // If the layers or the colour table are missing, or the layer index is out of range,
            // the painter keeps the background it came with.
            if (canvas.layers && canvas.colorTable && m_layer >= 0 && m_layer < canvas.layers->GetCount())
                opaque(canvas.colorTable->GetColor(canvas.layers->GetAt(m_layer)->color));
        } else {
            opaque(canvas.Palette()->GetColor(mode));
        }
    }
    if (generated) {
        for (CElement* e : *generated) {
            // The generated elements draw through their own payloads, so they must first take over
            // the dimension's selection state.
            e->SetSelected(IsSelected(), 0);
            if (e->GetPayload())
                e->GetPayload()->Draw(canvas, *e);
        }
    }
    if (dc) {
        dc->setBackgroundMode(savedMode);
        dc->setBackground(savedBackground);
    }
}

void CElement::GetDimLineAttributes(CDrawCanvas& canvas, int* color, CLineType** lineType)
{
    CDimStyle* style = GetDimStyle();
    if (!style)
        return;
    // Without a style the outputs stay as the caller set them, so they should be initialised; a
    // null output pointer is skipped.
    const CDimLineAttributes a = ResolveDimLine(*this, &canvas, *style);
    if (color)
        *color = a.color;
    if (lineType)
        *lineType = a.lineType;
}

void CElement::GetExtLineAttributes(CDrawCanvas& canvas, int* color, CLineType** first, CLineType** second)
{
    CDimStyle* style = GetDimStyle();
    if (!style)
        return;
    // Both extension lines share one colour but may have different line types.
    const CDimLineAttributes a = ResolveExtLines(*this, &canvas, *style);
    if (color)
        *color = a.color;
    if (first)
        *first = a.lineType;
    if (second)
        *second = a.secondLineType;
}

void CElement::DrawDevicePoint(CDrawCanvas& canvas, const CPointListPoint& p)
{
    DrawDefinitionPoint(canvas, p);
}

void CElement::GetDimArrows(int* type1, double* size1, CPointListPoint* position1, double* angle1, int* type2,
                            double* size2, CPointListPoint* position2, double* angle2)
{
    int types[2] = {-1, -1};
    double sizes[2] = {0, 0};
    CPointListPoint positions[2];
    double angles[2] = {0, 0};
    if (CDimStyle* style = GetDimStyle()) {
        // The sizes are filled in before the call because the payload receives them as starting
        // values: an arrow size of 2.5 at overall scale 2 goes in as 5. Without a style the types
        // stay -1 and the sizes 0, and all eight outputs are written, so none may be null.
        sizes[0] = sizes[1] = double(style->arrowSize) * double(style->overallScale);
        m_payload->GetDimArrowData(*this, types, sizes, positions, angles);
    }
    *type1 = types[0];
    *size1 = sizes[0];
    *position1 = positions[0];
    *angle1 = angles[0];
    *type2 = types[1];
    *size2 = sizes[1];
    *position2 = positions[1];
    *angle2 = angles[1];
}

double CElement::GetDimMeasurement(int* angleFlag) const
{
    const CDimensionData* data = DimensionPayload(*this);
    // The flag tells the caller that the value of kind 20 is an angle; the other kinds give 0.
    if (angleFlag)
        *angleFlag = data && m_kind == 20 ? 1 : 0;
    return data ? data->measured : 0.0;
}

std::string& CElement::GetDimTextOverride(std::string& out) const
{
    const CDimensionData* data = DimensionPayload(*this);
    out = data ? data->textOverride : std::string();
    return out;
}

void CElement::SetDimTextOverride(const std::string& text)
{
    // Only the text is stored; measuring and laying it out again is a separate step.
    if (CDimensionData* data = DimensionPayload(*this))
        data->textOverride = text;
}
