// Text entities: making, fitting and boxing the text of kinds 13, 14 and 26,
// and the text-style operations every text-carrying kind answers.
#include "core/ProgramContext.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/TextPayload.h"

#include <bit>
#include <cmath>
#include <typeinfo>

namespace {

// The fields a text box is computed from, wherever the kind keeps them.
struct TextBlock {
    const std::string* text = nullptr;
    CPointListPoint* insertion = nullptr;
    double angle = 0.0;
    double* width = nullptr;
    int32_t alignment = 0;
    const CTextStyle* style = nullptr;
    CTextData* textData = nullptr;
    CAttributeData* attribute = nullptr;
};

// An attribute shows its value once confirmed, its tag before.
const std::string& AttributeText(const CAttributeData& data)
{
    return data.confirmed ? data.value : data.tag;
}

bool GetTextBlock(const CElement& element, TextBlock& block)
{
    if (CTextData* data = element.GetTextData(); data && element.GetKind() == ELEM_TEXT) {
        block = {&data->text,     &data->insertion, data->angle, &data->width,
                 data->alignment, &*data->style,    data};
        return true;
    }
    if (CAttributeData* data = element.GetAttributeData()) {
        block = {&AttributeText(*data), &data->firstPoint, data->angle, &data->length,
                 data->alignment,       &data->style,      nullptr,     data};
        return true;
    }
    return false;
}

bool SameBits(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// The fitted height and width factor into the block's style; a shared one
// is copied only when they change it. Whether they did.
bool KeepFit(const TextBlock& block, const TextFit& fit)
{
    if (SameBits(fit.height, block.style->height) && SameBits(fit.widthFactor, block.style->widthFactor))
        return false;
    CTextStyle& style = block.textData ? block.textData->style.Edit() : block.attribute->style;
    style.height = fit.height;
    style.widthFactor = fit.widthFactor;
    return true;
}

double HeightOrDefault(double height)
{
    return height < 1e-7 ? ProgramContext().DefaultTextHeight : height;
}

} // namespace

CTextData* CElement::GetTextData() const
{
    // The payload's exact type, cheaper to ask than a cast through the
    // hierarchy: nothing derives from CTextData.
    CElementPayload* payload = m_payload.get();
    return (m_kind == ELEM_TEXT || m_kind == ELEM_TEXT2) && payload && typeid(*payload) == typeid(CTextData)
               ? static_cast<CTextData*>(payload)
               : nullptr;
}

void CElement::MakeText(CTextDescriptor d)
{
    FreeGeometry();
    if (!m_payload || typeid(*m_payload) != typeid(CTextData))
        m_payload = std::make_unique<CTextData>();
    auto* data = static_cast<CTextData*>(m_payload.get());
    data->text = std::move(d.text);
    // Held at its length, as a copy would be: a text built up piece by piece
    // has room to spare.
    data->text.shrink_to_fit();
    NormalizeTextCodesInPlace(data->text);
    data->insertion = d.insertion;
    data->angle = d.angle;
    data->width = d.width;
    data->alignment = d.alignment;
    if (d.sharedStyle)
        data->style = *d.sharedStyle;
    else if (d.style)
        data->style = *d.style;
    if (const float height = float(HeightOrDefault(d.height)); !SameBits(height, data->style->height))
        data->style.Edit().height = height;
    m_kind = ELEM_TEXT;
    RecalcTextBox(d.frameBox);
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

void CElement::RecalcTextBox(GkBox* frameBox)
{
    TextBlock block;
    if (!GetTextBlock(*this, block))
        return;
    TextFit fit{};
    const TextBox box = ComputeTextBox(*block.text, *block.insertion, block.angle, *block.width,
                                       block.alignment, *block.style, fit);
    // A fit that changed the style might not come to the same box again.
    const bool refitted = KeepFit(block, fit);
    if (CTextData* text = block.textData) {
        text->drawOrigin = {box.drawOrigin.x, box.drawOrigin.y};
        // Most texts are only drawn: their frame waits until asked for.
        FreeGeometry();
        text->HoldFrame(box, !refitted);
        if (frameBox && text->FrameHeld()) {
            GkPoint corners[4];
            for (int i = 0; i < 4; ++i)
                corners[i] = GkPoint{box.corners[i].x, box.corners[i].y};
            *frameBox = CTextData::FrameBoxOf(corners);
        }
        return;
    }
    block.attribute->origin = box.drawOrigin;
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
    return text && text->FrameHeld() ? text : nullptr;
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
    if (GetTextBlock(*this, block)) {
        TextFit fit{};
        FitTextToBox(measuringHeight, *block.text, *block.width, block.alignment, *block.style, fit);
        KeepFit(block, fit);
    }
}

bool CElement::HasTextStyle() const
{
    return m_kind == ELEM_TEXT || m_kind == ELEM_TEXT2 ||
           (m_kind >= ELEM_DIM_FIRST && m_kind <= ELEM_DIM_LAST) || m_kind == ELEM_ATTRIBUTE;
}

const CTextStyle* CElement::GetTextStyle() const
{
    const CElementPayload* payload = m_payload.get();
    return (HasTextStyle() && payload) ? payload->GetTextStyle() : nullptr;
}

std::string CElement::GetTextStyleName() const
{
    const CTextStyle* style = GetTextStyle();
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
    if (!TextNumbersUsable(firstPoint, GkPoint{origin.x, origin.y}, angle, length, style))
        return false;
    element.RecalcTextBox();
    return true;
}

void CAttributeData::Draw(CDrawCanvas& canvas, CElement& element)
{
    element.DrawText(canvas);
}
