#include "drawing/element/TextPayload.h"

#include "core/BinaryStream.h"
#include "core/DoubleRect.h"
#include "core/LengthPrefixedString.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/CoordinateLimit.h"
#include "drawing/element/Element.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/render/DashPath.h"

#include <algorithm>
#include <cmath>

CTextData::CTextData() = default;

CTextData::~CTextData()
{
    ForgetFrame();
    delete glyphPath;
}

CTextData::CTextData(const CTextData& other)
    : CElementPayload(other), text(other.text), insertion(other.insertion), drawOrigin(other.drawOrigin),
      angle(other.angle), width(other.width), style(other.style), alignment(other.alignment)
{
    m_frame = other.m_frame;
    if (m_frame == Frame::computable)
        m_advance = other.m_advance;
    else if (m_frame == Frame::kept)
        m_keptCorners = new GkPoint[4]{other.m_keptCorners[0], other.m_keptCorners[1], other.m_keptCorners[2],
                                       other.m_keptCorners[3]};
}

std::unique_ptr<CElementPayload> CTextData::Clone() const
{
    return std::make_unique<CTextData>(*this);
}

void CTextData::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, text);
    WriteDoubleLE(file, insertion.x);
    WriteDoubleLE(file, insertion.y);
    WriteDoubleLE(file, drawOrigin.x);
    WriteDoubleLE(file, drawOrigin.y);
    WriteDoubleLE(file, angle);
    WriteDoubleLE(file, width);
    WriteInt32LE(file, alignment);
    style->Write(file, true);
}

bool CTextData::Read(CFile* file)
{
    text = ReadRecordString(file);
    insertion = {ReadDoubleLE(file), ReadDoubleLE(file), 1};
    drawOrigin = {ReadDoubleLE(file), ReadDoubleLE(file)};
    angle = ReadDoubleLE(file);
    width = ReadDoubleLE(file);
    alignment = ReadInt32LE(file);
    return style.Edit().Read(file, true);
}

bool TextNumbersUsable(const CPointListPoint& insertion, const GkPoint& drawOrigin, double angle,
                       double width, const CTextStyle& style)
{
    for (double v : {insertion.x, insertion.y, drawOrigin.x, drawOrigin.y, width})
        if (!WithinCoordinateLimit(v))
            return false;
    for (double v : {angle, double(style.height), double(style.widthFactor), double(style.slant)})
        if (!std::isfinite(v))
            return false;
    return true;
}

bool CTextData::Build(CElement& element)
{
    // Numbers no text can be drawn or measured with are damage.
    if (!TextNumbersUsable(insertion, drawOrigin, angle, width, *style))
        return false;
    if (element.GetKind() == ELEM_TEXT)
        element.RecalcTextBox();
    else
        element.UpdateKind14Text();
    return true;
}

namespace {

// The frame through a text box's corners: the first corner again at the end.
void FrameVertices(const GkPoint corners[4], GkVertex vertices[CTextData::kFrameVertices])
{
    for (int i = 0; i < CTextData::kFrameVertices; ++i)
        vertices[i] = GkVertex{corners[i % 4].x, corners[i % 4].y, 0.0};
}

// Whether the kernel bounds the straight piece from a to b on one axis by
// its ends alone. It bounds a piece by its ends and the stationary points
// of its rational form within the piece (0 <= t <= 1, give or take the
// zero tolerance); on a straight piece those are rounding residues at
// t = -(b - a) / (2 r), r within a few units in the last place of the
// larger end m. A piece of no length has none (r is 0); one at least
// 2^-40 m long puts them a thousand lengths away. Ends near the largest or
// the smallest doubles are left to the kernel.
bool BoundedByEnds(double a, double b)
{
    const double m = std::max(std::fabs(a), std::fabs(b));
    return a == b || (m <= 0x1p1000 && m >= 0x1p-1000 && std::fabs(b - a) >= m * 0x1p-40);
}

} // namespace

void CTextData::HoldFrame(const TextBox& box, bool computable)
{
    bool finite = true;
    for (const CPointListPoint& c : box.corners)
        finite = finite && std::isfinite(c.x) && std::isfinite(c.y);
    if (!finite) {
        ForgetFrame();
        return;
    }
    if (computable) {
        ForgetFrame();
        m_frame = Frame::computable;
        m_advance = box.advance;
        return;
    }
    GkPoint corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = GkPoint{box.corners[i].x, box.corners[i].y};
    KeepCorners(corners);
}

void CTextData::ForgetFrame()
{
    if (m_frame == Frame::kept)
        delete[] m_keptCorners;
    m_frame = Frame::none;
}

void CTextData::KeepCorners(const GkPoint corners[4])
{
    if (m_frame != Frame::kept) {
        m_keptCorners = new GkPoint[4];
        m_frame = Frame::kept;
    }
    std::copy_n(corners, 4, m_keptCorners);
}

void CTextData::KeepFrame()
{
    if (m_frame != Frame::computable)
        return;
    GkPoint c[4];
    FrameCorners(c);
    KeepCorners(c);
}

CTextStyle* CTextData::GetTextStyle()
{
    KeepFrame();
    return &style.Edit();
}

void CTextData::MoveFrame(double dx, double dy)
{
    GkPoint c[4];
    FrameCorners(c);
    bool finite = true;
    for (GkPoint& p : c) {
        p = GkPoint{p.x + dx, p.y + dy};
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    }
    if (finite)
        KeepCorners(c);
    else
        ForgetFrame();
}

void CTextData::FrameCorners(GkPoint corners[4]) const
{
    if (m_frame == Frame::kept) {
        std::copy_n(m_keptCorners, 4, corners);
        return;
    }
    // As RecalcTextBox computed them: that fit left the width and style as
    // they are, so it is done again to the same numbers, from the advance
    // measured then.
    TextBox box;
    if (m_frame == Frame::computable) {
        box = TurnTextSides(SidesFromAdvance(), insertion, angle);
    } else {
        double fitted = width;
        TextFit fit{};
        box = ComputeTextBox(text, insertion, angle, fitted, alignment, *style, fit);
    }
    for (int i = 0; i < 4; ++i)
        corners[i] = GkPoint{box.corners[i].x, box.corners[i].y};
}

GkBox CTextData::FrameBox() const
{
    GkPoint corners[4];
    FrameCorners(corners);
    return FrameBoxOf(corners);
}

TextSides CTextData::SidesFromAdvance() const
{
    TextExtent extent = MeasureFontExtent(*style, kBoxMeasuringHeight);
    extent.cx = m_advance;
    double fitted = width;
    TextFit fit{};
    return TextSidesOfExtent(extent, text, fitted, alignment, *style, fit);
}

bool CTextData::FrameBoxNear(const CDoubleRect& view, GkBox& box) const
{
    if (m_frame != Frame::computable) {
        box = FrameBox();
        return true;
    }
    const TextSides sides = SidesFromAdvance();
    // A corner is the insertion point and (x, y) turned, x within the
    // left and right side, y within the bottom and top; turned, each of its
    // coordinates is at most |x| + |y|. The margin takes every rounding of
    // the corners and of the kernel's bound of a thin frame, which stays on
    // its sides give or take a few units in the last place.
    const double reach = std::max(std::fabs(sides.left), std::fabs(sides.left + sides.width)) +
                         std::max(std::fabs(sides.bottom), std::fabs(sides.bottom + sides.height));
    const double r = reach + (std::fabs(insertion.x) + std::fabs(insertion.y) + reach) * 0x1p-40;
    if (std::isfinite(r) &&
        !view.Intersects(CDoubleRect(insertion.x - r, insertion.y + r, insertion.x + r, insertion.y - r)))
        return false;
    // The same sides turned: the box FrameBox() gives.
    const TextBox turned = TurnTextSides(sides, insertion, angle);
    GkPoint corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = GkPoint{turned.corners[i].x, turned.corners[i].y};
    box = FrameBoxOf(corners);
    return true;
}

GkBox CTextData::FrameBoxOf(const GkPoint corners[4])
{
    // Piece by piece as the kernel joins them, to the same bits (signed
    // zeros included).
    const GkPoint* c = corners;
    bool byEnds = gk_get_zero_tolerance() < 1;
    GkBox box{};
    for (int i = 0; i < 4; ++i) {
        const GkPoint& a = c[i];
        const GkPoint& b = c[(i + 1) % 4];
        byEnds = byEnds && BoundedByEnds(a.x, b.x) && BoundedByEnds(a.y, b.y);
        GkBox piece;
        gk_box_add_point(gk_box_from_point(&piece, &a), &b);
        if (i == 0)
            box = piece;
        else
            gk_box_union(&box, &piece);
    }
    if (byEnds)
        return box;
    // A frame thinner than that: the kernel's own bound, on a frame curve
    // kept on the stack.
    GkVertex vertices[kFrameVertices];
    FrameVertices(corners, vertices);
    GkPolylineData polyline{vertices, kFrameVertices, kFrameVertices, nullptr};
    GkCurve frame{};
    frame.type = GK_TYPE_POLYLINE;
    frame.data = &polyline;
    // The parameters a polyline of that many vertices is made with.
    frame.start = GkCurveParam{0.0, 0};
    frame.end = GkCurveParam{double(kFrameVertices - 1), kFrameVertices - 2};
    gk_curve_update_box(&frame);
    return frame.box;
}

GkCurve* CTextData::NewFrameCurve() const
{
    if (!FrameHeld())
        return nullptr;
    GkPoint corners[4];
    FrameCorners(corners);
    GkVertex vertices[kFrameVertices];
    FrameVertices(corners, vertices);
    GkPoint points[kFrameVertices];
    for (int i = 0; i < kFrameVertices; ++i)
        points[i] = GkPoint{vertices[i].x, vertices[i].y};
    return gk_polyline_new_from_points(points, kFrameVertices);
}

bool CTextData::BuildsCurve(int16_t kind) const
{
    return kind == ELEM_TEXT;
}

void CTextData::FreeCachedGeometry()
{
    delete glyphPath;
    glyphPath = nullptr;
}

void CTextData::Draw(CDrawCanvas& canvas, CElement& element)
{
    if (element.GetKind() == ELEM_TEXT)
        element.DrawText(canvas);
    else
        element.DrawKind14Text(&canvas);
}
