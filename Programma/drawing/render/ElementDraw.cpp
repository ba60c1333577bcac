/*
 * Decides whether and how one element appears on a canvas, then adds grips and markers on top.
 * CElement::Draw first discards what is hidden or outside the view, reduces tiny elements to a
 * pixel, picks a pen, and sends the rest through one of several routes: infinite line, sliver,
 * dashed line type, or the switch over the kind. Curves reach the painter through DrawCurve as
 * device points. The canvas carries state from one element to the next, so values changed for
 * markers are saved and put back. The visible flag records which elements got past the size test.
 */
#include "core/ProgramContext.h"
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/render/CadDisplayOptions.h"
#include "drawing/render/CurvePoints.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/MarkerShapes.h"
#include "drawing/styles/LineType.h"
#include "kernel/GeomKernel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// A device coordinate clamped, in floating point, to a range whose widths
// still fit an int: an element far out (1e308) saturates instead of
// overflowing; NaN gives 0.
int DeviceCoordinate(double v)
{
    // Two coordinates at opposite limits differ by 2e9, which is still below the int maximum of
    // 2147483647, so Draw can subtract them.
    constexpr double kLimit = 1e9;
    // NaN is the one value unequal to itself. The clamp has to come before the cast, since
    // converting an out-of-range double to int is undefined.
    return v == v ? int(std::clamp(v, -kLimit, kLimit)) : 0;
}

// The device rectangle of a world rectangle, left <= right, top <= bottom.
QRect DeviceRect(const CDrawCanvas& canvas, const CDoubleRect& r)
{
    const QPointF a = canvas.ToDevice(r.left, r.top), b = canvas.ToDevice(r.right, r.bottom);
    const int x1 = DeviceCoordinate(std::min(a.x(), b.x())), x2 = DeviceCoordinate(std::max(a.x(), b.x()));
    const int y1 = DeviceCoordinate(std::min(a.y(), b.y())), y2 = DeviceCoordinate(std::max(a.y(), b.y()));
    // Built from two corners, right() returns x2 exactly. Draw therefore subtracts right and left,
    // giving 0 for a flat element, where QRect::width() would give 1.
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// The part of the line through p0 and p1 inside the rectangle's x range
// when it runs more horizontally than vertically, else its y range: t0 and
// t1 are its parameters on p0 + t·(p1 - p0).
bool ClipInfiniteLine(const GkPoint& p0, const GkPoint& p1, const CDoubleRect& r, double* t0, double* t1)
{
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    // Without a direction both divisions below would be by almost zero.
    if (std::abs(dx) < 1e-12 && std::abs(dy) < 1e-12)
        return false;
    // Dividing by the larger component keeps the parameters well-behaved. For p0 (0, 0), p1 (10,
    // 5) and a rectangle from x = -20 to 30, t0 is -2 and t1 is 3. The other axis is not tested,
    // so the piece may still pass above or below the rectangle.
    if (std::abs(dx) >= std::abs(dy)) {
        *t0 = (r.left - p0.x) / dx;
        *t1 = (r.right - p0.x) / dx;
    } else {
        *t0 = (r.bottom - p0.y) / dy;
        *t1 = (r.top - p0.y) / dy;
    }
    // A line pointing left or down gives the parameters in reverse order; callers rely on t0 <=
    // t1.
    if (*t0 > *t1)
        std::swap(*t0, *t1);
    return true;
}

// The points the grips of a selected element sit at. The grip lists of
// the editing code take their place once they exist; until then the
// element's key points (ends, centre or vertices) stand in.
void GripPoints(CElement& element, CPointList& out)
{
    out.RemoveAll();
    element.GetKeyPoints(out);
}

// Contrast pen for grips and markers: solid, one pixel, white on a dark
// background and black otherwise.
void SetMarkerPen(CDrawCanvas& canvas)
{
    canvas.SetPen(PS_SOLID, 0, canvas.darkBackground ? RGB(255, 255, 255) : RGB(0, 0, 0));
}

// On screen the option is a pixel count. On paper half of it is divided by the unit factor and
// taken as a world length, so the marker's pixel size follows the scale of the output.
int MarkerSizePixels(const CDrawCanvas& canvas)
{
    const int size = CadDisplayOptions().markerSize;
    if (!canvas.IsPaper() || !canvas.view)
        return size;
    return canvas.view->LengthToDeviceX((size / 2) / canvas.unitFactor);
}

// Selects the brush but no pen: the outline takes whatever pen the caller set before, normally
// SetMarkerPen.
void DrawSquares(CDrawCanvas& canvas, const CPointList& points, COLORREF color, int size)
{
    canvas.SelectBrush(color);
    for (const auto& p : points) {
        const QPointF d = canvas.ToDevice(p->x, p->y);
        DrawMarkerSquare(canvas, int(d.x()), int(d.y()), size, size);
    }
}

void DrawLabel(CDrawCanvas& canvas, double x, double y, const QString& text, int dx)
{
    if (!canvas.dc)
        return;
    const QPointF d = canvas.ToDevice(x, y);
    // drawText places the baseline, so adding the ascent puts the top of the text 10 pixels below
    // the point.
    canvas.dc->drawText(QPointF(d.x() + dx, d.y() + 10 + canvas.dc->fontMetrics().ascent()), text);
}

} // namespace

// Kinds for which Draw may use the cached dash path. Other kinds go on to the switch in Draw even
// when their line type is dashed.
int CElement::IsLineTypeKind() const
{
    switch (m_kind) {
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
        return 1;
    default:
        return 0;
    }
}

// A null curve means the element's own. The curve is flattened to device points; when that fails
// or yields none, neither the output nor the current position changes.
void CElement::DrawCurve(CDrawCanvas& canvas, GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    QPolygonF& points = ScratchPolygon();
    if (!AppendPolylinePoints(canvas, curve, points) || points.isEmpty())
        return;
    // A polyline of one point has no segment to draw, so a curve collapsed to one point is set as
    // a point.
    if (points.size() == 1)
        canvas.Point(points.front());
    else
        canvas.Polyline(points);
    canvas.position = points.back();
}

void CElement::Draw(CDrawCanvas& canvas)
{
    // Cleared first, so that each early return below leaves the element marked as not visible,
    // including the one that draws a single pixel.
    SetVisibleFlag(false);
    const bool paper = canvas.IsPaper();
    const bool infinite = IsInfiniteLine();

    // The layer test is skipped inside blocks, for print areas and for a layer index outside the
    // table; such elements go on to the bounds test. On paper the layer's Print flag decides, on
    // screen its On flag.
    if (canvas.layers && !canvas.insideBlock && !canvas.blockContent && !canvas.drawHiddenLayers &&
        m_kind != ELEM_PRINT_AREA && m_layer >= 0 && m_layer < canvas.layers->GetCount()) {
        const CLayer* layer = canvas.layers->GetAt(m_layer);
        if (layer && (paper ? !layer->Print : !layer->On))
            return;
    }

    CDoubleRect bounds;
    // A large drawing seen close: most of its texts lie far outside, which
    // their fields tell before their box is computed.
    const CTextData* text = canvas.visibleRect && m_kind == ELEM_TEXT ? HeldTextFrame() : nullptr;
    if (GkBox box; text) {
        if (!text->FrameBoxNear(*canvas.visibleRect, box))
            return;
        // The rectangle takes left, top, right, bottom with y up, so the box's max.y becomes the
        // top.
        bounds = CDoubleRect(box.min.x, box.max.y, box.max.x, box.min.y);
        m_payload->GrowBoundingRect(*this, bounds);
    } else {
        GetBoundingRect(bounds);
    }
    // Infinite lines are exempt because their bounds do not describe how far they reach; they are
    // clipped further down.
    if (canvas.visibleRect && !infinite && !canvas.visibleRect->Intersects(bounds))
        return;
    if (!HasCurve(0) || (infinite && !canvas.drawInfiniteLines))
        return;
    // A text draws its glyphs: its frame curve is not made for that.
    GkCurve* curve = m_kind == ELEM_TEXT ? nullptr : GetCurve(0);

    const QRect device = DeviceRect(canvas, bounds);
    const int deviceWidth = device.right() - device.left();
    const int deviceHeight = device.bottom() - device.top();
    if (deviceWidth < 2 && deviceHeight < 2 && !infinite && m_kind != ELEM_POINT && !IsSelected()) {
        canvas.SetPixel(device.topLeft(), canvas.ResolveColor(*this));
        return;
    }

    SetVisibleFlag(true);
    CLineType* lineType = canvas.ResolveLineType(*this);

    const bool selected = IsSelected();
    if (!selected || paper) {
        // One non-zero override is enough for both values to be used, in place of the pen derived
        // from the element.
        if (const CElementExtras& extras = Extras(); extras.penStyleOverride || extras.penWidthOverride)
            canvas.SetPen(extras.penStyleOverride, extras.penWidthOverride, canvas.ResolveColor(*this));
        else
            canvas.SetElementPen(*this);
    } else {
        canvas.SetPen(PS_DOT, 0, canvas.ResolveColor(*this));
    }
    // Changes the selection while drawing. The local flag and the pen keep the earlier state, but
    // the IsSelectedPrimary calls below read the new one.
    if (canvas.demoteSelection && selected && m_kind != ELEM_TEXT)
        SetSelected(true, 0);

    // Points collected for the end markers of the direction display, made
    // only while it shows: most elements draw none.
    std::optional<CPointList> ends;
    if (canvas.showDirection)
        ends.emplace();
    bool drawKind = true;
    if (infinite) {
        drawKind = false;
        // Without a visible rectangle there is nothing to clip against, and an infinite line is
        // not drawn at all.
        if (canvas.visibleRect && m_curve && m_curve->type == GK_TYPE_LINE) {
            const auto* line = static_cast<const GkLineData*>(m_curve->data);
            double t0, t1;
            if (ClipInfiniteLine(line->p0, line->p1, *canvas.visibleRect, &t0, &t1)) {
                // A ray starts at p0, so negative parameters are cut off. With p0.x = 50, p1.x =
                // 60 and a rectangle from x = 0 to 40, t runs from -5 to -1; after the cut t1 is
                // less than t0 and nothing is drawn.
                if (m_kind == ELEM_RAY)
                    t0 = 0.0;
                if (t1 > t0) {
                    const auto at = [&](double t) {
                        return canvas.ToDevice(line->p0.x + t * (line->p1.x - line->p0.x),
                                               line->p0.y + t * (line->p1.y - line->p0.y));
                    };
                    canvas.MoveTo(at(t0));
                    canvas.LineTo(at(t1));
                }
            }
        }
    } else if (((deviceWidth >= 1 && deviceHeight == 0) || (deviceWidth == 0 && deviceHeight >= 1)) &&
               !lineType && m_kind >= 1 && m_kind <= 11 && !canvas.showDirection) {
        // A sliver: one device line along it.
        drawKind = false;
        if (deviceHeight == 0) {
            canvas.MoveTo(QPointF(device.left() + deviceWidth, device.top()));
            canvas.LineTo(QPointF(device.left(), device.top()));
        } else {
            canvas.MoveTo(QPointF(device.left(), device.top() + deviceHeight));
            canvas.LineTo(QPointF(device.left(), device.top()));
        }
    } else if (lineType && IsLineTypeKind() &&
               (CDashPath::IsDashed(lineType) || !lineType->symbols.empty())) {
        // Set before the path is drawn, as its pieces may ask for the override colour. A result of
        // 0 means that the path could not be completed in this call; drawKind then stays true and
        // the element is drawn without its pattern.
        canvas.overrideColor = canvas.ResolveColor(*this);
        if (DrawLineType(canvas, lineType))
            drawKind = false;
    }

    if (drawKind) {
        switch (m_kind) {
        case ELEM_LINE:
            if (curve->type == GK_TYPE_LINE) {
                const auto* line = static_cast<const GkLineData*>(curve->data);
                canvas.MoveTo(canvas.ToDevice(line->p0.x, line->p0.y));
                canvas.LineTo(canvas.ToDevice(line->p1.x, line->p1.y));
                if (canvas.showDirection) {
                    ends->AddPoint(line->p0.x, line->p0.y, 1);
                    // The last argument keeps marks the element already holds, so they are
                    // computed once and reused at later draws.
                    ComputeDirectionMarks(canvas, curve, EditVertexMarks(), true);
                }
            }
            break;
        case ELEM_ARC:
        case ELEM_POLYLINE:
        case ELEM_SPLINE:
        case ELEM_ELLIPTICAL_ARC:
            DrawCurve(canvas, curve);
            if (canvas.showDirection) {
                GkPoint p;
                if (gk_curve_start_point(curve, &p))
                    ends->AddPoint(p.x, p.y, 1);
                ComputeDirectionMarks(canvas, curve, EditVertexMarks(), true);
            }
            break;
        case ELEM_CIRCLE: {
            GkPoint c;
            double r = 0, start = 0;
            int32_t direction = 1;
            if (gk_arc_get_data(curve, &c, &r, &start, nullptr, &direction)) {
                // A circle is drawn as an arc with a full turn of 2π from its start angle, in its
                // own direction.
                DrawArcChords(canvas, c.x, c.y, r, start, 2 * std::numbers::pi, direction, true);
                if (canvas.showDirection)
                    ends->AddPoint(c.x + r, c.y, 1);
            }
            break;
        }
        case ELEM_ELLIPSE:
            if (Extras().userData[4] != 0 && DefinitionKind() == ELEM_ELLIPSE) {
                // The ellipse's frame: centre ± the semi-axes, turned by its angle.
                const double* v = Definition();
                const double cx = v[0], cy = v[1];
                const double a = v[2], b = v[3], angle = v[4];
                // Near zero the angle is treated as exactly none, which keeps an unturned frame
                // exactly parallel to the axes.
                const double c = std::abs(angle) > 1e-7 ? std::cos(angle) : 1.0;
                const double s = std::abs(angle) > 1e-7 ? std::sin(angle) : 0.0;
                // The first corner is repeated to close the outline. With centre (10, 5), a = 4, b
                // = 2 and no angle, the corner (-a, -b) lands on (6, 3).
                const double corners[5][2] = {{-a, -b}, {a, -b}, {a, b}, {-a, b}, {-a, -b}};
                QPolygonF frame;
                for (const auto& k : corners)
                    frame << canvas.ToDevice(cx + k[0] * c - k[1] * s, cy + k[0] * s + k[1] * c);
                canvas.Polyline(frame);
                canvas.position = frame.back();
            } else {
                DrawCurve(canvas, curve);
            }
            break;
        case ELEM_POINT:
            if (canvas.drawPoints && GetPointData()) {
                const CPointData* point = GetPointData();
                if (point->sizeInUnits) {
                    canvas.overrideColor = canvas.ResolveColor(*this);
                    DrawPointSymbol(canvas);
                } else {
                    // The marker is to take the pen's colour, and dots when selected, through
                    // canvas-wide settings. They are put back afterwards, or the following
                    // elements would inherit them.
                    const COLORREF savedOverride = canvas.overrideColor;
                    const int savedLayerOverride = canvas.layerColorOverride;
                    const int savedDotted = canvas.forceDotted;
                    canvas.overrideColor = canvas.penColor;
                    canvas.layerColorOverride = 1;
                    if (selected)
                        canvas.forceDotted = 1;
                    DrawPointMarker(canvas);
                    canvas.overrideColor = savedOverride;
                    canvas.layerColorOverride = savedLayerOverride;
                    canvas.forceDotted = savedDotted;
                }
            }
            break;
        case ELEM_SMART_SHAPE: {
            GkCurve* shape = m_curve ? m_curve : BuildSmartShapeCurve();
            if (shape)
                DrawCurve(canvas, shape);
            break;
        }
        default:
            // Kinds from ELEM_REGION on draw themselves through their payload; without a payload
            // nothing is drawn.
            if (m_kind >= ELEM_REGION && m_payload)
                m_payload->Draw(canvas, *this);
            break;
        }
    }

    // Collects the elements that passed all tests above, if their layer allows snapping. With a
    // missing table or an index outside it the element is not added.
    if (canvas.snapList && canvas.layers && m_layer >= 0 && m_layer < canvas.layers->GetCount()) {
        const CLayer* layer = canvas.layers->GetAt(m_layer);
        if (layer && layer->IsSnappable())
            canvas.snapList->AddReference(this, canvas.snapListArg != 0);
    }

    const CCadDisplayOptions& options = CadDisplayOptions();
    std::optional<CPointList> grips;
    // This condition has to cover each block below that dereferences grips, because those blocks
    // do not test the optional again. A new use of grips needs its case added here.
    const bool wantGrips = (IsSelectedPrimary() && !paper) || canvas.showGrips ||
                           (m_kind == ELEM_POLYLINE && canvas.showPolylineVertices) ||
                           (m_kind == ELEM_REGION && canvas.showRegionVertices);
    if (wantGrips)
        GripPoints(*this, grips.emplace());

    if (IsSelectedPrimary() && !paper) {
        SetMarkerPen(canvas);
        const int count = int(grips->size());
        for (int i = 0; i < count; ++i) {
            COLORREF color = options.gripColor1;
            // COLORREF keeps red in the low byte, so 0x0000FF is red: it sets a spline's two end
            // grips apart from those between.
            if (m_kind == ELEM_SPLINE && (i == 0 || i == count - 1))
                color = 0x0000FF;
            else if (m_kind == ELEM_POINT)
                color = Extras().markerColor;
            else if (m_kind == ELEM_TEXT)
                color = canvas.textGripColor;
            canvas.SelectBrush(color);
            const QPointF d = canvas.ToDevice((*grips)[size_t(i)]->x, (*grips)[size_t(i)]->y);
            DrawGripSquare(canvas, int(d.x()), int(d.y()));
            // Numbers start at 1. The first is moved 10 pixels left, so on a closed shape it does
            // not cover the number of a last grip at the same place.
            if (options.numberGrips)
                DrawLabel(canvas, (*grips)[size_t(i)]->x, (*grips)[size_t(i)]->y, QString::number(i + 1),
                          i == 0 ? -10 : 0);
        }
    }

    const bool anyMarker = canvas.showGrips || canvas.showDirection || canvas.showRegionEnds ||
                           canvas.showPolylineVertices || canvas.showRegionVertices ||
                           canvas.showPolylineLabels || canvas.showPolylineArrows || canvas.showRegionArrows;
    if (!anyMarker)
        return;
    // Forced width and dotting must not reach the markers. A return added between here and the end
    // of the method would leave both reset for the next element.
    const int savedWidth = canvas.forcedWidth, savedDotted = canvas.forceDotted;
    canvas.forcedWidth = -1;
    canvas.forceDotted = 0;
    SetMarkerPen(canvas);
    const int size = MarkerSizePixels(canvas);
    const bool region = m_kind == ELEM_REGION;
    if (canvas.showGrips && m_kind != ELEM_POINT && !(region && m_id == 1))
        DrawSquares(canvas, *grips, options.vertexMarkerColor, size);
    if ((!region && canvas.showDirection) || (region && canvas.showRegionEnds)) {
        // A region can get here through showRegionEnds while showDirection is off, and then no end
        // points were collected.
        if (ends)
            DrawSquares(canvas, *ends, options.endMarkerColor, size);
        // The direction marks computed above show the way the curve runs.
        canvas.SelectBrush(options.arrowMarkerColor);
        for (const auto& mark : VertexMarks()) {
            const QPointF d = canvas.ToDevice(mark->x, mark->y);
            // Marks hold their angle as whole thousandths of a radian: 1571 becomes 1.571, a
            // quarter turn.
            DrawArrowMarker(canvas, int(d.x()), int(d.y()), mark->angle * 0.001, size);
        }
    }
    if ((region && canvas.showRegionVertices) || (m_kind == ELEM_POLYLINE && canvas.showPolylineVertices))
        DrawSquares(canvas, *grips, options.vertexMarkerColor, size);
    if (m_kind == ELEM_POLYLINE && canvas.showPolylineLabels) {
        double x, y;
        if (GetEndPoint(0, &x, &y))
            DrawLabel(canvas, x, y, QStringLiteral("S"), 0);
        if (GetEndPoint(1, &x, &y))
            DrawLabel(canvas, x, y, QStringLiteral("E"), 0);
    }
    if (((m_kind == ELEM_POLYLINE && canvas.showPolylineArrows) || (region && canvas.showRegionArrows)) &&
        Extras().userFlags[2] == 0) {
        // Marks left by the direction display are kept, since the last argument asks for computing
        // only into an empty list.
        ComputeDirectionMarks(canvas, GetCurve(0), EditVertexMarks(), true);
        canvas.SelectBrush(options.arrowMarkerColor);
        for (const auto& mark : VertexMarks()) {
            const QPointF d = canvas.ToDevice(mark->x, mark->y);
            DrawArrowMarker(canvas, int(d.x()), int(d.y()), mark->angle * 0.001, size);
        }
    }
    canvas.forcedWidth = savedWidth;
    canvas.forceDotted = savedDotted;
}
