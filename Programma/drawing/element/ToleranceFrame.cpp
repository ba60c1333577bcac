// Geometric tolerance frames (kind 22): layout of the cells, regeneration of
// texts and outline, the cell borders and drawing.
#include "drawing/element/ToleranceFrame.h"

#include "core/BinaryStream.h"
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"

#include <cmath>

namespace {

// A run of characters in one face. A cell is a list of these because a value and its symbols need
// different faces side by side.
struct Piece {
    std::string text;
    bool symbol = false;
};

// Code 0 becomes an empty string, which the layout skips. Codes above 127 come out as two UTF-8
// bytes, so the length of the result isn't a character count.
std::string SymbolText(uint8_t code)
{
    return code ? QString(QChar(code)).toStdString() : std::string();
}

// A positive angle turns from the x axis towards the y axis: (3, 0) about (1, 0) by a quarter turn
// gives (1, 2).
CPointListPoint RotateAbout(const CPointListPoint& p, const CPointListPoint& centre, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}

} // namespace

void LayoutToleranceFrame(const CToleranceSpec& spec, const CDimStyle& style, const CPointListPoint& base,
                          ToleranceLayout& layout, CDDKCurves* texts)
{
    layout = ToleranceLayout();
    // All sizes follow from this height. With a scale of 2 and a text height of 2.5, h is 5, the
    // padding e is 2.5 and the row height R is 8.5.
    const double h = double(style.overallScale) * double(style.textHeight);
    CTextStyle valueStyle = style.textStyle;
    valueStyle.height = float(h);
    CTextStyle symbolStyle = valueStyle;
    symbolStyle.face = kToleranceSymbolFace;
    // Extents are asked for at size 100, and this factor brings them to the text height: at height
    // 5 it is 0.05, so an extent of 300 becomes 15.
    const double k = std::fabs(double(valueStyle.height) * 0.01);
    const double e = h * 0.5;
    const double R = h * 1.7;

    // Counts the rows that have content, so an empty row leaves no gap: with the first and third
    // rows filled, the third lies one R below the first.
    int rowsBefore = 0;
    for (int r = 0; r < 4; ++r) {
        std::vector<std::vector<Piece>> cells;
        if (r < 2) {
            // A cell's place in this list fixes its slot in the widths, so empty cells are listed
            // too. The first two rows have six cells: one symbol, two tolerances, three datums.
            cells.push_back({{SymbolText(spec.symbol[r]), true}});
            for (int i = 0; i < 2; ++i)
                cells.push_back({{SymbolText(spec.prefix[r][i]), true},
                                 {spec.tolerance[r][i], false},
                                 {SymbolText(spec.toleranceModifier[r][i]), true}});
            for (int i = 0; i < 3; ++i)
                cells.push_back({{spec.datum[r][i], false}, {SymbolText(spec.datumModifier[r][i]), true}});
        } else if (r == 2) {
            cells.push_back({{spec.thirdRowValue, false}, {SymbolText(spec.thirdRowSymbol), true}});
        } else {
            cells.push_back({{spec.identifier, false}});
        }
        double x = base.x;
        const double y = base.y - rowsBefore * R;
        double total = 0.0;
        for (size_t c = 0; c < cells.size(); ++c) {
            bool any = false;
            for (const Piece& p : cells[c])
                any = any || !p.text.empty();
            // An empty cell keeps width 0 and doesn't advance x, so the next filled cell closes up
            // to the previous one.
            if (!any)
                continue;
            const double start = x;
            x += e;
            for (const Piece& p : cells[c]) {
                if (p.text.empty())
                    continue;
                const CTextStyle& pieceStyle = p.symbol ? symbolStyle : valueStyle;
                // Without a list the same pass just measures, which keeps the borders in step with
                // the texts. The insertion y is the middle of the row, half a row height from its
                // borders.
                if (texts) {
                    CTextDescriptor d;
                    d.text = p.text;
                    d.insertion = {x, y};
                    d.height = h;
                    d.alignment = 10;
                    d.style = &pieceStyle;
                    texts->AddNew()->MakeText(d);
                }
                x += MeasureTextExtent(pieceStyle, p.text, 100).cx * k;
            }
            x += e;
            // Slot 0 of each row is kept for the total, hence c + 1: the third cell (c = 2) of the
            // second row (r = 1) goes to widths[13].
            layout.widths[4 * (c + 1) + r] = x - start;
            total += x - start;
        }
        layout.widths[r] = total;
        layout.heights[r] = total > 1e-7 ? R : 0.0;
        if (total > 1e-7)
            ++rowsBefore;
    }
}

CToleranceData::CToleranceData()
    : texts(std::make_unique<CDDKCurves>()), frameLines(std::make_unique<CDashPath>())
{
}

CToleranceData::~CToleranceData() = default;

// The texts are elements owned by the list, so they are copied one by one. The border cache starts
// empty and is built when the copy is drawn.
CToleranceData::CToleranceData(const CToleranceData& other)
    : CElementPayload(other), basePoint(other.basePoint), angle(other.angle), spec(other.spec),
      style(other.style), texts(std::make_unique<CDDKCurves>()), frameLines(std::make_unique<CDashPath>())
{
    for (CElement* text : *other.texts)
        texts->AddCopy(*text, -999);
}

std::unique_ptr<CElementPayload> CToleranceData::Clone() const
{
    return std::make_unique<CToleranceData>(*this);
}

void CToleranceData::Write(CFile* file) const
{
    WriteDoubleLE(file, basePoint.x);
    WriteDoubleLE(file, basePoint.y);
    WriteDoubleLE(file, angle);
    spec.Write(file);
    style.Write(file, true);
}

bool CToleranceData::Read(CFile* file)
{
    // A braced list is evaluated from left to right, so x is read before y, as Write stored them.
    // Ordinary function arguments would not guarantee that.
    basePoint = {ReadDoubleLE(file), ReadDoubleLE(file), 1};
    angle = ReadDoubleLE(file);
    spec.Read(file);
    return style.Read(file, true);
}

// A coordinate or angle that isn't finite is refused here, before it can spread to the texts and
// the outline.
bool CToleranceData::Build(CElement& element)
{
    if (!std::isfinite(basePoint.x) || !std::isfinite(basePoint.y) || !std::isfinite(angle))
        return false;
    element.RegenerateKind22();
    return true;
}

void CToleranceData::RegenerateDimension(CElement& element)
{
    element.RegenerateKind22();
    // BuildToleranceFrameLines keeps whatever pieces it finds, so the cache is emptied to have the
    // next drawing use the new layout.
    frameLines->RemoveAll();
}

void CToleranceData::FreeCachedGeometry()
{
    frameLines->RemoveAll();
}

void CToleranceData::Draw(CDrawCanvas& canvas, CElement& element)
{
    element.DrawKind22(canvas);
}

// The frame takes the given style except for its height: a style of height 10 applied to a frame
// at 2.5 leaves it at 2.5. The old height must be fetched before the style is overwritten, and one
// near zero gives way to the program's default.
bool CToleranceData::ApplyTextStyle(CElement& element, const CTextStyle& textStyle)
{
    const float previous =
        style.textStyle.height < 1e-7 ? float(ProgramContext().DefaultTextHeight) : style.textStyle.height;
    style.textStyle = textStyle;
    style.textStyle.height = previous;
    element.RegenerateKind22();
    return true;
}

CToleranceData* CElement::GetToleranceData() const
{
    return m_kind == 22 ? dynamic_cast<CToleranceData*>(m_payload.get()) : nullptr;
}

void CElement::MakeKind22(CPointListPoint basePoint, double angle, const CToleranceSpec* spec,
                          const CDimStyle* style)
{
    // The payload is taken out before Clear so that a null spec or style means keeping the present
    // one. Pointers into this payload also stay valid until they are copied from.
    auto payload = dynamic_cast<CToleranceData*>(m_payload.get()) ? std::move(m_payload) : nullptr;
    Clear(false, false);
    if (!payload)
        payload = std::make_unique<CToleranceData>();
    m_payload = std::move(payload);
    auto* data = static_cast<CToleranceData*>(m_payload.get());
    data->basePoint = basePoint;
    data->angle = angle;
    if (spec)
        data->spec = *spec;
    if (style)
        data->style = *style;
    // The kind must be set before regenerating, because GetToleranceData returns null for other
    // kinds and nothing would be made.
    m_kind = 22;
    RegenerateKind22();
    SetChanged(true);
    Invalidate();
}

void CElement::LayoutToleranceFrame(ToleranceLayout& layout, CDDKCurves* texts)
{
    CToleranceData* data = GetToleranceData();
    if (!data) {
        layout = ToleranceLayout();
        return;
    }
    ::LayoutToleranceFrame(data->spec, data->style, data->basePoint, layout, texts);
}

// Lays the frame out unrotated, then turns the texts and the outline separately about the base
// point. The old texts go first, as the layout adds to the list.
void CElement::RegenerateKind22()
{
    CToleranceData* data = GetToleranceData();
    if (!data)
        return;
    data->texts->RemoveAll();
    ToleranceLayout layout;
    LayoutToleranceFrame(layout, data->texts.get());
    const CPointListPoint P = data->basePoint;
    // The style's text colour, by block meaning the frame's own.
    const int16_t color = data->style.textColor == -2 ? m_colorIndex : data->style.textColor;
    for (CElement* text : *data->texts) {
        text->SetColor(color);
        // Texts are made with no angle, so adding the frame's angle sets it. The box has to be
        // computed again from the changed fields.
        if (CTextData* t = text->GetTextData(); t && std::fabs(data->angle) > 0.0) {
            t->insertion = RotateAbout(t->insertion, P, data->angle);
            t->angle += data->angle;
            text->RecalcTextBox();
        }
    }
    FreeGeometry();
    // The outline starts at the base point, halfway up the left side of the first filled row, and
    // runs clockwise before turning. With base (0, 0), R 8.5 and row widths 30 and 20 it goes (0,
    // 4.25), (30, 4.25), (30, -4.25), (20, -4.25), (20, -12.75), (0, -12.75) and back.
    AddVertex(P.x, P.y);
    double y = P.y;
    bool first = true;
    for (int r = 0; r < 4; ++r) {
        if (layout.widths[r] <= 1e-7)
            continue;
        if (first) {
            y = P.y + layout.heights[r] / 2;
            AddVertex(P.x, y);
            first = false;
        }
        AddVertex(P.x + layout.widths[r], y);
        y -= layout.heights[r];
        AddVertex(P.x + layout.widths[r], y);
    }
    AddVertex(P.x, y);
    AddVertex(P.x, P.y);
    if (m_curve && std::fabs(data->angle) > 0.0) {
        const GkPoint centre{P.x, P.y};
        gk_curve_rotate(m_curve, &centre, data->angle);
    }
    // The box is updated last so that it fits the outline as turned.
    if (m_curve)
        gk_curve_update_box(m_curve);
}

bool CElement::BuildToleranceFrameLines(CDrawCanvas&)
{
    CToleranceData* data = GetToleranceData();
    if (!data)
        return false;
    CDashPath& lines = *data->frameLines;
    if (!lines.pieces.empty())
        return true;
    ToleranceLayout layout;
    LayoutToleranceFrame(layout, nullptr);
    const int color = data->style.dimLineColor >= 0 ? data->style.dimLineColor : -1;
    CSegmentList segments;
    // The outer border comes from the element's curve, which is turned already. The inner borders
    // below are computed unturned and go through RotateAbout.
    if (GetSegments(segments, false, GetCurve(1))) {
        bool started = false;
        for (const auto& s : segments) {
            if (!started)
                lines.AddLine(s->startX, s->startY, s->endX, s->endY, color, 0);
            else
                lines.AddLineTo(s->endX, s->endY);
            started = true;
        }
    }
    const CPointListPoint P = data->basePoint;
    auto addLine = [&](double x1, double y1, double x2, double y2) {
        const CPointListPoint a = RotateAbout({x1, y1}, P, data->angle),
                              b = RotateAbout({x2, y2}, P, data->angle);
        lines.AddLine(a.x, a.y, b.x, b.y, color, 0);
    };
    // Here y is the middle of a row, unlike in RegenerateKind22, where it runs along the row
    // edges.
    double y = P.y;
    for (int r = 0; r < 4; ++r) {
        const double W = layout.widths[r], H = layout.heights[r];
        if (W <= 1e-7)
            continue;
        double x = P.x;
        for (int c = 1; c <= 6; ++c) {
            const double w = layout.widths[4 * c + r];
            if (w <= 1e-7)
                continue;
            x += w;
            // A cell draws its right border, except the last one, whose right side is in the
            // outline; it draws the line under the row instead. Cells of 8, 12 and 10 give
            // verticals at 8 and 20, then the bottom line at 30. The small margin absorbs rounding
            // in the summed widths.
            if (x < P.x + W - 1e-9)
                addLine(x, y - H / 2, x, y + H / 2);
            else
                addLine(x, y - H / 2, P.x, y - H / 2);
        }
        y -= H;
    }
    return true;
}

bool CElement::DrawKind22(CDrawCanvas& canvas)
{
    CToleranceData* data = GetToleranceData();
    if (!data)
        return false;
    if (data->texts->empty())
        RegenerateKind22();
    if (!BuildToleranceFrameLines(canvas))
        return false;
    const int forcedWidth = canvas.forcedWidth;
    // The style's line weight counts when the canvas forces no width itself. It is set before the
    // pen is chosen and put back before the texts, so that it affects the borders alone.
    if (forcedWidth == -1 && data->style.dimLineWeight >= 0)
        canvas.forcedWidth = canvas.LineWeightToPixels(data->style.dimLineWeight);
    canvas.SetElementPen(*this);
    data->frameLines->Draw(canvas, *this);
    canvas.forcedWidth = forcedWidth;
    for (CElement* text : *data->texts)
        text->DrawText(canvas);
    return true;
}

CPointListPoint CElement::GetKind22BasePoint() const
{
    CToleranceData* data = GetToleranceData();
    return data ? data->basePoint : CPointListPoint(0.0, 0.0, 1);
}

double CElement::GetKind22Angle() const
{
    CToleranceData* data = GetToleranceData();
    return data ? data->angle : 0.0;
}
