// Text on a path (kind 14): the characters are laid one by one along a curve
// taken from another element.
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QString>

#include <cmath>
#include <limits>

namespace {

// Lays text along a curve that the element keeps as its own geometry. MakeTextFrom fills the text
// payload, SetKind14Path takes over the path, and UpdateKind14Text fits the text to the path
// length and works out its sideways offset. DrawKind14Text places the characters once into
// glyphPath and reuses that layout while it exists. After a change of text, style or path,
// UpdateKind14Text therefore has to run before the next drawing.
constexpr double kPi = 3.14159265358979323846;

// The point at distance d along the segments and the direction of travel
// there; false past the end.
bool PointAndTangentAtDistance(const CSegmentList& segments, double d, double* x, double* y, double* angle)
{
    if (d < 0.0)
        return false;
    for (const auto& s : segments) {
        const double length = s->GetLength();
        // The small slack accepts a distance that rounding pushed just past the end; the next line
        // clamps it back onto the segment.
        if (d <= length + 1e-9) {
            const double at = std::min(d, length);
            if (!s->PointAtDistance(at, x, y))
                return false;
            if (s->isArc) {
                // The tangent is the radius direction turned a quarter, left for a positive sweep
                // and right for a negative one. Directly to the right of the centre, a positive
                // sweep travels at π/2.
                const double a = std::atan2(*y - s->centreY, *x - s->centreX);
                *angle = a + (s->sweep >= 0 ? kPi / 2 : -kPi / 2);
            } else {
                *angle = std::atan2(s->endY - s->startY, s->endX - s->startX);
            }
            return true;
        }
        // What remains is measured from the start of the next segment.
        d -= length;
    }
    return false;
}

// Zero and negative heights also take the default.
double HeightOrDefault(double height)
{
    return height < 1e-7 ? ProgramContext().DefaultTextHeight : height;
}

// Fits the text to the path length as its code asks; returns the path length.
double MeasureKind14Text(CTextData& data, double pathLength, int m)
{
    const TextExtent extent = MeasureTextExtent(*data.style, data.text, m);
    // The text is measured at height m and scaled to the style's height: height 5, m 100 and
    // extent 240 give 12. The absolute value keeps the width positive for a negative height.
    const double natural = std::fabs(data.style->height / double(m)) * extent.cx;
    // A fit that a float cannot hold (a width factor near zero, a text of
    // no measurable size) keeps the size the text had.
    auto fitted = [](float& size, double value) {
        // Infinity and NaN both fail this comparison.
        if (std::fabs(value) <= std::numeric_limits<float>::max())
            size = float(value);
    };
    // Code 0 fits the height, 1 the width factor, and 6 takes the path length without resizing the
    // text. With path 24, natural width 12 and factor 1, code 0 doubles the height and code 1 sets
    // the factor to 2.
    switch (data.alignment) {
    case 0:
        data.width = pathLength;
        // The height keeps its sign: a negative width factor (a damaged
        // record) would turn it over at every fit, so at every read.
        if (natural > 0.0 && data.style->widthFactor != 0.0f)
            fitted(data.style.Edit().height,
                   data.style->height * data.width / natural / std::fabs(data.style->widthFactor));
        break;
    case 1:
        data.width = pathLength;
        if (natural > 0.0)
            fitted(data.style.Edit().widthFactor, data.width / natural);
        break;
    case 6:
        data.width = pathLength;
        break;
    default:
        // Natural width times factor, but no longer than the path: 12 with factor 1.5 gives 18,
        // cut to 15 on a path of 15.
        data.width = std::min(pathLength, natural * data.style->widthFactor);
        break;
    }
    return pathLength;
}

} // namespace

void CElement::MakeTextFrom(CPathTextDescriptor d)
{
    FreeGeometry();
    if (!dynamic_cast<CTextData*>(m_payload.get()))
        m_payload = std::make_unique<CTextData>();
    auto* data = static_cast<CTextData*>(m_payload.get());
    data->text = RemoveUnderlineSwitches(NormalizeTextCodes(d.text));
    data->alignment = d.alignment;
    if (d.style)
        data->style = *d.style;
    // Set after the style is copied, so the descriptor's height wins over the one in the style.
    data->style.Edit().height = float(HeightOrDefault(d.height));
    SetKind14Path(d.path);
    // SetKind14Path returns early when it gets no usable path, and UpdateKind14Text does nothing
    // for another kind, so the kind is set here between the two.
    m_kind = ELEM_TEXT2;
    UpdateKind14Text();
    SetChanged(true);
    Invalidate();
}

// A null path, an unlisted kind or a failed copy leaves the present curve in place.
void CElement::SetKind14Path(CElement* path)
{
    if (!path)
        return;
    GkCurve* curve = nullptr;
    switch (path->GetKind()) {
    // A line is rebuilt as a polyline of two points from its ends.
    case ELEM_LINE: {
        double x1, y1, x2, y2;
        if (path->GetEndPoint(0, &x1, &y1) && path->GetEndPoint(1, &x2, &y2)) {
            const GkPoint points[2] = {{x1, y1}, {x2, y2}};
            curve = gk_polyline_new_from_points(points, 2);
        }
        break;
    }
    case ELEM_ARC:
    case ELEM_POLYLINE:
    case ELEM_REGION:
    case ELEM_TEXT:
    case ELEM_TEXT2:
    case ELEM_CIRCLE:
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE:
        // The path is a copy, so later edits of the source element do not move the text.
        if (GkCurve* source = path->GetCurve(0))
            curve = gk_curve_copy(source);
        break;
    default:
        break;
    }
    if (!curve)
        return;
    ReplaceCurve(curve);
    if (path->GetKind() == ELEM_CIRCLE) {
        // A circle becomes two half arcs from angle 0, so it has a start.
        m_kind = ELEM_CIRCLE;
        CircleToPolyline();
    }
    m_kind = ELEM_TEXT2;
    if (m_curve)
        gk_curve_update_box(m_curve);
}

void CElement::UpdateKind14Text()
{
    CTextData* data = GetTextData();
    if (!data || m_kind != ELEM_TEXT2)
        return;
    GkCurve* path = GetCurve(1);
    // Fitting may change the height or width factor, so it comes before the extent and height are
    // read below.
    MeasureKind14Text(*data, path ? gk_curve_length(path) : 0.0, 100);
    const TextExtent extent = MeasureTextExtent(*data->style, data->text, 100);
    const double a = extent.ascent / 100.0, d = extent.descent / 100.0, h = data->style->height;
    double c = 0.0;
    // Positive c shifts the text to the left of travel, negative to the right. With h = 5 and a =
    // 0.8, code 10 gives -2 and code 4 gives -1.6; with d = 0.2, code 13 gives 1.
    if (data->alignment == 4)
        c = -h * 0.4 * a;
    else if (data->alignment >= 10 && data->alignment <= 12)
        c = -h * 0.5 * a;
    else if (data->alignment >= 13 && data->alignment <= 15)
        c = h * d;
    if (data->style->upsideDown)
        c = -c;
    data->drawOrigin = {0.0, c};
    // The old layout no longer fits the new sizes and offset.
    FreeCachedGeometry();
}

bool CElement::DrawKind14Text(CDrawCanvas* canvas)
{
    CTextData* data = GetTextData();
    GkCurve* path = GetCurve(1);
    if (!data || m_kind != ELEM_TEXT2 || !path)
        return false;
    const double h = data->style->height;
    // Text under 8 pixels high, or with text drawing off, is shown as its path only and no layout
    // is made. A null canvas skips this branch and just prepares the layout.
    if (canvas && (canvas->LengthToPixels(h) < 8.0 || !canvas->drawTexts)) {
        if (canvas->dc) {
            canvas->SetElementPen(*this);
            CSegmentList segments;
            if (GetSegments(segments, false, path))
                for (const auto& s : segments) {
                    // Arcs are drawn as short chords: this is a placeholder line.
                    const int steps = s->isArc ? 16 : 1;
                    double px = s->startX, py = s->startY;
                    canvas->MoveTo(canvas->ToDevice(px, py));
                    for (int i = 1; i <= steps; ++i) {
                        // The last chord uses the stored end point, so consecutive segments join
                        // exactly.
                        double qx = s->endX, qy = s->endY;
                        if (i < steps)
                            s->PointAtDistance(s->GetLength() * i / steps, &qx, &qy);
                        canvas->LineTo(canvas->ToDevice(qx, qy));
                    }
                }
        }
        return true;
    }

    if (!data->glyphPath) {
        auto* glyphs = new CDashPath;
        data->glyphPath = glyphs;
        CSegmentList segments;
        GetSegments(segments, false, path);
        const double pathLength = gk_curve_length(path);
        const QString text = QString::fromStdString(data->text);
        const int n = text.size();
        const bool closed = gk_curve_is_closed(path);
        const int code = data->alignment;
        const bool spans = code == 0 || code == 1 || code == 6;
        const double W = data->width;
        double step = W;
        if (n > 1) {
            // Spread text on an open path has n - 1 steps; a closed path needs one more, between
            // the last character and the first. For W = 30 and n = 4 that is 10 or 7.5. Later only
            // the sign of step matters, apart from the start offset of code 1.
            const int k = spans ? (closed ? n : n - 1) : (closed ? n + 1 : n);
            step = W / k;
        }
        double start = 0.0;
        bool forward = true;
        switch (code) {
        case 1:
            start = 0.4 * step;
            break;
        case 3:
        case 4:
        case 8:
        case 11:
        case 14:
            // Centres the text: path 100 and width 40 start at 30.
            start = (pathLength - W) / 2;
            break;
        case 5:
        case 9:
        case 12:
        case 15:
            start = pathLength;
            // These codes are laid from the path's end backwards, so the step turns negative and
            // the last character is placed first.
            step = -step;
            forward = false;
            break;
        default:
            break;
        }
        if (data->style->backwards)
            forward = !forward;

        double f = 1.0;
        // The measuring height is cut to an integer, so small sizes are doubled first: height 5
        // reaches 40 with f = 8. The limit on f ends the loop for a height of 0.
        while (h * f < 30.0 && f < 1e6)
            f *= 2.0;
        CTextStyle measuring = *data->style;
        std::vector<double> widths(size_t(std::max(0, n)));
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            const double cx = MeasureTextExtent(measuring, QString(text[i]).toStdString(), int(h * f)).cx;
            // Widths carry the direction of travel, which lets the loop below add them in either
            // case.
            widths[size_t(i)] = (step > 0 ? 1.0 : -1.0) * cx / f;
            sum += std::fabs(widths[size_t(i)]);
        }
        // The width not covered by the characters is shared out: W = 30, sum 22 and n = 4 give 2.
        // It is negative when the characters are wider than W, which moves them closer together.
        double gap = n > 0 ? (W - sum) / n : 0.0;
        if (step < 0)
            gap = -gap;
        const double c = data->drawOrigin.y;
        double p = start;
        for (int j = 0; j < n; ++j) {
            const int i = forward ? j : n - 1 - j;
            const double w = widths[size_t(i)];
            // Position and angle are taken at the character's middle, so it sits evenly across a
            // bend.
            const double centre = p + w / 2;
            double x, y, angle;
            const ushort code16 = text[i].unicode();
            if (code16 >= CDashPiece::FirstChar && code16 < CDashPiece::None &&
                ::PointAndTangentAtDistance(segments, centre, &x, &y, &angle)) {
                // The glyph is written from its left end: step back half its width.
                const double half = std::fabs(w) / 2;
                // Moves by c across the path and back by half a width along it. At (10, 0) with
                // angle 0, c = -2 and half = 1.5, the glyph starts at (8.5, -2).
                x = x - std::cos(angle - kPi / 2) * c - std::cos(angle) * half;
                y = y - std::sin(angle - kPi / 2) * c - std::sin(angle) * half;
                glyphs->AddChar(code16, x, y, angle);
            }
            // Advances for characters that were not placed too, so the others keep their
            // positions.
            p = centre + w / 2 + gap;
        }
    }
    if (!canvas || !canvas->dc)
        return true;
    if (!canvas->SelectFont(&*data->style))
        return true;
    // The canvas gets the text's style only for this drawing; the previous one is put back below.
    const CTextStyle* previous = canvas->textStyle;
    canvas->textStyle = &*data->style;
    canvas->dc->setPen(ToQColor(canvas->ResolveColor(*this)));
    data->glyphPath->Draw(*canvas, *this);
    canvas->ApplyWorldTransform();
    canvas->textStyle = previous;
    return true;
}
