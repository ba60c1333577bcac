// Text entities: making, fitting and boxing the text of kinds 13, 14 and 26,
// and the text-style operations every text-carrying kind answers.
#include "core/ProgramContext.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/TextPayload.h"

#include <cmath>

namespace {

// The fields a text box is computed from, wherever the kind keeps them.
struct TextBlock {
    std::string text;
    CPointListPoint* insertion = nullptr;
    CPointListPoint* drawOrigin = nullptr;
    double angle = 0.0;
    double* width = nullptr;
    int32_t alignment = 0;
    CTextStyle* style = nullptr;
};

// An attribute shows its value once confirmed, its tag before.
std::string AttributeText(const CAttributeData& data)
{
    return data.confirmed ? data.value : data.tag;
}

bool GetTextBlock(const CElement& element, TextBlock& block)
{
    if (CTextData* data = element.GetTextData(); data && element.GetKind() == ELEM_TEXT) {
        block = {data->text,   &data->insertion, &data->drawOrigin, data->angle,
                 &data->width, data->alignment,  &data->style};
        return true;
    }
    if (CAttributeData* data = element.GetAttributeData()) {
        block = {AttributeText(*data), &data->firstPoint, &data->origin, data->angle,
                 &data->length,        data->alignment,   &data->style};
        return true;
    }
    return false;
}

double HeightOrDefault(double height)
{
    return height < 1e-7 ? ProgramContext().DefaultTextHeight : height;
}

} // namespace

CTextData* CElement::GetTextData() const
{
    return (m_kind == ELEM_TEXT || m_kind == ELEM_TEXT2) ? dynamic_cast<CTextData*>(m_payload.get())
                                                         : nullptr;
}

void CElement::MakeText(CTextDescriptor d)
{
    FreeGeometry();
    if (!dynamic_cast<CTextData*>(m_payload.get()))
        m_payload = std::make_unique<CTextData>();
    auto* data = static_cast<CTextData*>(m_payload.get());
    data->text = NormalizeTextCodes(d.text);
    data->insertion = d.insertion;
    data->angle = d.angle;
    data->width = d.width;
    data->alignment = d.alignment;
    if (d.style)
        data->style = *d.style;
    data->style.height = float(HeightOrDefault(d.height));
    m_kind = ELEM_TEXT;
    RecalcTextBox();
    SetChanged(true);
    Invalidate();
}

void CElement::SetText(const std::string& text)
{
    CTextData* data = GetTextData();
    if (!data)
        return;
    data->text = NormalizeTextCodes(text);
    if (m_kind == ELEM_TEXT)
        RecalcTextBox();
    else
        UpdateKind14Text();
    Invalidate();
}

std::string CElement::GetText() const
{
    if (CTextData* data = GetTextData())
        return data->text;
    if (CAttributeData* data = GetAttributeData())
        return AttributeText(*data);
    return std::string();
}

void CElement::RecalcTextBox()
{
    TextBlock block;
    if (!GetTextBlock(*this, block))
        return;
    const TextBox box = ComputeTextBox(block.text, *block.insertion, block.angle, *block.width,
                                       block.alignment, *block.style);
    *block.drawOrigin = box.drawOrigin;
    if (CTextData* text = m_kind == ELEM_TEXT ? GetTextData() : nullptr) {
        // Most texts are only drawn: their frame waits until asked for.
        FreeGeometry();
        text->HoldFrame(box.corners);
        return;
    }
    GkPoint points[5];
    for (int i = 0; i < 5; ++i)
        points[i] = {box.corners[i % 4].x, box.corners[i % 4].y};
    ReplaceCurve(gk_polyline_new_from_points(points, 5));
    if (m_curve)
        gk_curve_update_box(m_curve);
}

CTextData* CElement::HeldTextFrame() const
{
    if (m_kind != ELEM_TEXT || m_curve)
        return nullptr;
    CTextData* text = GetTextData();
    return text && text->frameHeld ? text : nullptr;
}

GkCurve* CElement::MakeTextFrame()
{
    if (const CTextData* text = HeldTextFrame())
        m_curve = text->NewFrameCurve();
    return m_curve;
}

void CElement::FitText(int measuringHeight)
{
    TextBlock block;
    if (GetTextBlock(*this, block))
        FitTextToBox(measuringHeight, block.text, *block.width, block.alignment, *block.style);
}

bool CElement::HasTextStyle() const
{
    return m_kind == ELEM_TEXT || m_kind == ELEM_TEXT2 ||
           (m_kind >= ELEM_DIM_FIRST && m_kind <= ELEM_DIM_LAST) || m_kind == ELEM_ATTRIBUTE;
}

CTextStyle* CElement::GetTextStyle() const
{
    return (HasTextStyle() && m_payload) ? m_payload->GetTextStyle() : nullptr;
}

std::string CElement::GetTextStyleName() const
{
    CTextStyle* style = GetTextStyle();
    return style ? style->name : std::string();
}

void CElement::ApplyTextStyle(const CTextStyle* style)
{
    if (!style || !m_payload)
        return;
    if (m_kind == ELEM_TEXT || m_kind == ELEM_TEXT2 || m_kind == ELEM_ATTRIBUTE) {
        CTextStyle* own = m_payload->GetTextStyle();
        if (!own)
            return;
        const float previous = float(HeightOrDefault(own->height));
        *own = *style;
        if (own->height < 1e-7)
            own->height = previous;
        RecalcTextBox();
        Invalidate();
        return;
    }
    if (m_kind >= ELEM_DIM_FIRST && m_kind <= ELEM_DIM_LAST)
        m_payload->ApplyTextStyle(*this, *style);
}

// The attribute's text block is boxed and drawn like a text, and refused
// for the same numbers.
bool CAttributeData::Build(CElement& element)
{
    if (!TextNumbersUsable(firstPoint, origin, angle, length, style))
        return false;
    element.RecalcTextBox();
    return true;
}

void CAttributeData::Draw(CDrawCanvas& canvas, CElement& element)
{
    element.DrawText(canvas);
}
