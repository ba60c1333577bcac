// Leaders (kind 23): geometry, text layout, frame, generated pieces and drawing.
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/element/LeaderPayload.h"
#include "drawing/element/TextPayload.h"
#include "drawing/element/ToleranceFrame.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/Arrowheads.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineType.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rotates counterclockwise for a positive angle in radians, with y pointing up.
CPointListPoint RotateAbout(const CPointListPoint& p, const CPointListPoint& centre, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}

// Turns a generated text or frame about the last point.
void RotateGenerated(CElement& e, const CPointListPoint& centre, double angle)
{
    // The insertion point moves round the centre and the angle is added on top of the text's own,
    // so the text turns rigidly. The text box is derived from both and has to be recomputed
    // afterwards.
    if (CTextData* t = e.GetTextData()) {
        t->insertion = RotateAbout(t->insertion, centre, angle);
        t->angle += angle;
        e.RecalcTextBox();
    } else if (CToleranceData* f = e.GetToleranceData()) {
        // MakeKind22 rebuilds this same element, so spec and style are copied first instead of
        // being passed as pointers into the payload being replaced.
        const CToleranceSpec spec = f->spec;
        const CDimStyle style = f->style;
        e.MakeKind22(RotateAbout(f->basePoint, centre, angle), f->angle + angle, &spec, &style);
    }
}

} // namespace

// Null for an element of another kind or with another payload; the methods below rely on this as
// their guard.
CLeaderData* CElement::GetLeaderData() const
{
    return m_kind == 23 ? dynamic_cast<CLeaderData*>(m_payload.get()) : nullptr;
}

void CElement::MakeLeader(const CPointList& points, bool spline, const CDimStyle& style,
                          const CLeaderSettings& settings)
{
    // An existing leader payload is moved out before Clear and put back, so fields not assigned
    // below, such as the text lines, tolerance and text angle, survive a change of points or
    // style.
    auto payload = dynamic_cast<CLeaderData*>(m_payload.get()) ? std::move(m_payload) : nullptr;
    Clear(false, false);
    if (!payload)
        payload = std::make_unique<CLeaderData>();
    m_payload = std::move(payload);
    auto* data = static_cast<CLeaderData*>(m_payload.get());
    data->points = points;
    data->isSpline = spline ? 1 : 0;
    data->settings = settings;
    data->dimStyle = style;
    m_kind = 23;
    // Needs the payload, points, style and kind set first, since GetLeaderData returns null until
    // m_kind is 23.
    RebuildKind23();
    SetChanged(true);
    Invalidate();
}

void CElement::RebuildKind23()
{
    CLeaderData* data = GetLeaderData();
    if (!data)
        return;
    // The curve comes first: the frame's side depends on its end direction.
    FreeGeometry();
    if (!data->points.empty()) {
        GkCurve* curve = nullptr;
        // The spline is built in a temporary element from a copy of the points. Its curve is
        // copied because the temporary goes away at the end of this block.
        if (data->isSpline) {
            CElement spline;
            CPointList points = data->points;
            if (spline.SetSplineThroughPoints(&points) && spline.GetCurve(0))
                curve = gk_curve_copy(spline.GetCurve(0));
        }
        if (!curve) {
            // When no spline could be made, the curve falls back to the first point alone, not to
            // straight legs through all the points.
            const size_t n = data->isSpline ? 1 : data->points.size();
            std::vector<GkPoint> points;
            for (size_t i = 0; i < n; ++i)
                points.push_back({data->points[i]->x, data->points[i]->y});
            curve = gk_polyline_new_from_points(points.data(), int32_t(points.size()));
        }
        if (curve)
            gk_curve_update_box(curve);
        ReplaceCurve(curve);
    }
    // The frame curve is owned by the payload, so the old one is freed before it is replaced.
    // Without text the new one is null, which also removes a frame left from earlier text.
    gk_curve_free(data->frameCurve);
    data->frameCurve = BuildKind23Frame();
}

CPointListPoint CElement::GetKind23LastPoint() const
{
    CLeaderData* data = GetLeaderData();
    if (!data || data->points.empty())
        return {0.0, 0.0, 1};
    return *data->points.back();
}

// Normalized to run from 0 up to 2 pi, because fmod keeps the sign: -pi/2 becomes 3 pi/2. Without
// a curve or a tangent the result is 0, which the layout treats as pointing right.
double CElement::GetKind23EndAngle()
{
    double angle = 0.0;
    if (!m_curve || !GetEndTangentAngle(1, &angle, m_curve))
        return 0.0;
    angle = std::fmod(angle, 2 * kPi);
    return angle < 0 ? angle + 2 * kPi : angle;
}

// Lays the lines out unrotated beside the last point and returns their common box, widened by the
// gap. With `add` the texts are appended to the generated list; without it they are temporaries
// that serve only to measure. False, with a null rect, when there are no lines.
bool CElement::LayoutKind23Text(CDoubleRect& rect, bool add)
{
    rect.SetNull();
    CLeaderData* data = GetLeaderData();
    if (!data || data->textLines.empty())
        return false;
    const CDimStyle& style = data->dimStyle;
    const CPointListPoint L = GetKind23LastPoint();
    const double a = GetKind23EndAngle();
    const double h = double(style.textHeight) * style.overallScale;
    const double g = double(style.textGap) * style.overallScale;
    const int n = int(data->textLines.size());
    // An end direction of exactly pi/2 or 3 pi/2 counts as left.
    const bool right = a < kPi / 2 || a > 3 * kPi / 2;
    const bool flip = !right && data->settings.keepLeftAlignment == 0;

    auto probe = [&](const std::string& text, CDoubleRect& box) {
        CElement e;
        CTextDescriptor d;
        d.text = text;
        d.insertion = L;
        d.height = h;
        d.alignment = 2;
        d.style = &style.textStyle;
        e.MakeText(d);
        e.GetBoundingRect(box);
    };
    CPointListPoint P = L;
    double lineHeight = 0.0;
    // Here only the first line is measured, and its height spaces all the lines. The other case
    // needs the widest line, because the block's start is moved left by that width: with the point
    // at x 100, a widest line of 40 and a gap of 2, the text starts at 58.
    if (right || flip) {
        CDoubleRect box;
        probe(data->textLines[0], box);
        lineHeight = box.Height();
    } else {
        double widest = 0.0;
        for (const std::string& line : data->textLines) {
            CDoubleRect box;
            probe(line, box);
            lineHeight = std::max(lineHeight, box.Height());
            widest = std::max(widest, box.Width());
        }
        P.x = L.x - widest;
    }
    P.x += right ? g : -g;

    int attach = right ? data->settings.attachRight : data->settings.attachLeft;
    // Codes outside 0 to 4 act as 0.
    if (attach < 0 || attach > 4)
        attach = 0;
    const int v = flip ? 9 : 7, w = flip ? 12 : 10;
    int code = v;
    // The attachment picks the alignment code and how far the first line is raised. For three
    // lines of height 5, case 2 starts 7.5 above the point, while cases 3 and 4 start 10 above it,
    // which puts the last line's insertion level with the point.
    switch (attach) {
    case 1:
        code = w;
        break;
    case 2:
        P.y += lineHeight * n / 2;
        break;
    case 3:
        code = w;
        P.y += lineHeight * (n - 1);
        break;
    case 4:
        code = flip ? 15 : 13;
        P.y += lineHeight * (n - 1);
        break;
    default:
        break;
    }
    for (int i = 0; i < n; ++i) {
        std::string text = data->textLines[size_t(i)];
        // Each line is a text of its own, so the underline codes go round the last one only.
        if (i == n - 1 && data->settings.underlineLast == 1)
            text = "%%u" + text + "%%u";
        CElement temporary;
        CElement* e = add ? data->generated->AddNew() : &temporary;
        CTextDescriptor d;
        d.text = text;
        d.insertion = P;
        d.height = h;
        d.alignment = code;
        d.style = &style.textStyle;
        e->MakeText(d);
        CDoubleRect box;
        e->GetBoundingRect(box);
        if (i == 0)
            rect = box;
        else
            rect.Union(rect, box);
        P.y -= lineHeight;
    }
    rect.left -= g;
    rect.right += g;
    rect.top += g;
    rect.bottom -= g;
    return true;
}

// The caller owns the returned curve. Null when there is no text or its box has practically no
// width.
GkCurve* CElement::BuildKind23Frame()
{
    CLeaderData* data = GetLeaderData();
    CDoubleRect rect;
    if (!data || !LayoutKind23Text(rect, false) || !(rect.Width() > 1e-7))
        return nullptr;
    const CPointListPoint L = GetKind23LastPoint();
    const bool leftNear = std::fabs(rect.left - L.x) < std::fabs(rect.right - L.x);
    const double nearX = leftNear ? rect.left : rect.right, farX = leftNear ? rect.right : rect.left;
    // The outline starts and ends at the leader's last point, so the near side is a tip instead of
    // an upright edge. A point at (0,0) and a box from x 2 to 42 and y -3 to 3 give (0,0), (2,3),
    // (42,3), (42,-3), (2,-3), (0,0).
    const GkPoint corners[6] = {{L.x, L.y},          {nearX, rect.top},    {farX, rect.top},
                                {farX, rect.bottom}, {nearX, rect.bottom}, {L.x, L.y}};
    GkCurve* curve = gk_polyline_new_from_points(corners, 6);
    if (curve && std::fabs(data->textAngle) > 0.0) {
        const GkPoint centre{L.x, L.y};
        gk_curve_rotate(curve, &centre, data->textAngle);
    }
    if (curve)
        gk_curve_update_box(curve);
    return curve;
}

bool CElement::BuildKind23Generated(CDrawCanvas& canvas)
{
    CLeaderData* data = GetLeaderData();
    if (!data)
        return false;
    // Existing dash pieces mark the generated elements as up to date too, so a change has to empty
    // them before anything is rebuilt here.
    if (!data->dashPath->pieces.empty())
        return true;
    data->generated->RemoveAll();
    CDoubleRect rect;
    if (!data->textLines.empty())
        LayoutKind23Text(rect, true);
    const CPointListPoint L = GetKind23LastPoint();
    if (data->tolerance) {
        CElement* frame = data->generated->AddNew();
        frame->MakeKind22(L, 0.0, data->tolerance.get(), &data->dimStyle);
        const double a = GetKind23EndAngle();
        if (!(a < kPi / 2 || a > 3 * kPi / 2)) {
            // Text left of the point: the frame ends at it.
            CDoubleRect box;
            frame->GetBoundingRect(box);
            // The width is known only once the frame exists, so it is made at the point, measured,
            // and made again shifted left: a frame 20 wide at x 100 moves to 80.
            frame->MakeKind22({L.x - box.Width(), L.y}, 0.0, data->tolerance.get(), &data->dimStyle);
        }
    }
    UpdateDimTextAttributes();
    // Everything is laid out level first and then turned about the last point, the same centre and
    // angle BuildKind23Frame uses, so text and frame stay together.
    if (std::fabs(data->textAngle) > 0.0)
        for (CElement* e : *data->generated)
            RotateGenerated(*e, L, data->textAngle);
    data->generated->RecalcExtents(false);

    int color = -1;
    CLineType* lineType = nullptr;
    GetDimLineAttributes(canvas, &color, &lineType);
    const double scale = double(m_lineTypeScale) * canvas.lineTypeScale;
    CSegmentList segments;
    if (m_curve && GetSegments(segments, false, m_curve)) {
        bool started = false;
        for (const auto& s : segments) {
            // Only the first segment gives a start, scale and color; later ones continue from the
            // previous end, so the segments must arrive in order and joined.
            if (!started)
                data->dashPath->DashLine(s->startX, s->startY, s->endX, s->endY, lineType, scale, color);
            else
                data->dashPath->DashLineTo(s->endX, s->endY, lineType);
            started = true;
        }
    }
    return true;
}

bool CElement::DrawKind23(CDrawCanvas& canvas)
{
    CLeaderData* data = GetLeaderData();
    if (!data)
        return false;
    if (!m_curve)
        RebuildKind23();
    if (!BuildKind23Generated(canvas))
        return false;
    const int forcedWidth = canvas.forcedWidth;
    // The style's weight applies only while the canvas has no forced width of its own. The early
    // returns come before this change, so they have nothing to restore.
    if (forcedWidth == -1 && data->dimStyle.dimLineWeight >= 0)
        canvas.forcedWidth = canvas.LineWeightToPixels(data->dimStyle.dimLineWeight);
    canvas.SetElementPen(*this);
    data->dashPath->Draw(canvas, *this);
    if (m_curve && data->points.size() >= 2) {
        double angle = 0;
        if (data->ArrowAngle(*this, &angle)) {
            int color = -1;
            CLineType* lineType = nullptr;
            GetDimLineAttributes(canvas, &color, &lineType);
            // A negative color means the style names none, and the element's own color is used.
            const COLORREF fill = color >= 0 ? canvas.Palette()->GetColor(color) : canvas.ResolveColor(*this);
            const CPointListPoint first = *data->points[0];
            DrawLeaderArrowhead(canvas, data->dimStyle.leaderArrow,
                                double(data->dimStyle.arrowSize) * data->dimStyle.overallScale, first.x,
                                first.y, angle, fill);
        }
    }
    if (data->settings.frameText == 1 && data->frameCurve) {
        // The pen is set again because the arrowhead was drawn in between.
        canvas.SetElementPen(*this);
        CSegmentList segments;
        if (GetSegments(segments, false, data->frameCurve))
            for (const auto& s : segments) {
                canvas.MoveTo(canvas.ToDevice(s->startX, s->startY));
                canvas.LineTo(canvas.ToDevice(s->endX, s->endY));
            }
    }
    // Restored before the generated texts are drawn, so the line weight does not carry over to
    // them.
    canvas.forcedWidth = forcedWidth;
    DrawDimGenerated(canvas);
    return true;
}

// The one place the leader's arrowhead is drawn.
void DrawLeaderArrowhead(CDrawCanvas& canvas, int kind, double size, double x, double y, double angle,
                         uint32_t fill)
{
    DrawArrowhead(canvas, kind, size, x, y, angle, fill);
}
