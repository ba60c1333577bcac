// The toolpaths drawn over the CAM drawing: tool-centre paths as wide as the
// tool cuts, rapid moves between them, plunge points and curve labels.
#include "cam/draw/ToolpathDisplay.h"
#include "cam/moves/MoveContext.h"
#include "cam/records/Toolpath.h"
#include "drawing/cam/CamUnits.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// Slack, in drawing units, for comparing the final depth with the bridge height, so that a
// rounding difference from the unit conversion does not count as a step between them.
constexpr double kEps = 1e-7;

// Elements drawn with one colour and pen width, then the canvas as it was.
class ForcedPen
{
public:
    // The three forced values are saved before they are overwritten and come back when the object
    // goes out of scope. The braces around each use therefore decide which elements get the pen;
    // widening such a scope would let the pen leak into the next pass.
    ForcedPen(CDrawCanvas& canvas, COLORREF colour, int width, short lineType = -1)
        : m_canvas(canvas), m_colour(canvas.forcedColor), m_width(canvas.forcedWidth),
          m_lineType(canvas.forcedLineType)
    {
        canvas.forcedColor = int(colour);
        canvas.forcedWidth = width;
        canvas.forcedLineType = lineType;
    }
    ~ForcedPen()
    {
        m_canvas.forcedColor = m_colour;
        m_canvas.forcedWidth = m_width;
        m_canvas.forcedLineType = m_lineType;
    }

private:
    CDrawCanvas& m_canvas;
    int m_colour, m_width;
    short m_lineType;
};

// The items of the toolpath in the curve's stages (0 for none), in order.
std::vector<CElement*> Tagged(CElement& curve, std::initializer_list<int> stages, int32_t id)
{
    std::vector<CElement*> out;
    // A curve without an attachment gives an empty list, so the callers can loop over the result
    // without a check of their own.
    if (const CElementAttachment* a = curve.GetAttachment())
        for (int stage : stages)
            if (stage > 0) {
                const std::vector<CElement*>& items = a->ItemsOf(stage, id);
                out.insert(out.end(), items.begin(), items.end());
            }
    return out;
}

// Stage 0 draws nothing because Tagged skips it; DrawCurvePath counts on this when PathLists
// reports no under stage.
void DrawTagged(CDrawCanvas& canvas, CElement& curve, int stage, int32_t id)
{
    for (CElement* e : Tagged(curve, {stage}, id))
        e->Draw(canvas);
}

} // namespace

bool CToolpath::IsOptionAllowed(int which, bool isSelected)
{
    return CToolpathDisplay::Allowed(which, isSelected);
}

// The stages a curve's path or rapids walk (0 for none): pre-drilling the
// stage-3 points; the main path stage 2 (or 1), with the stage-1 pieces
// first when the bridges stand below the final depth.
void CToolpath::PathLists(CElement& curve, bool pre, int* under, int* main) const
{
    CElementAttachment* a = curve.GetAttachment();
    *under = *main = 0;
    if (!a)
        return;
    // Pre-drilling has a single stage, so under stays 0 from the reset above.
    if (pre) {
        *main = 3;
        return;
    }
    // The main path comes from stage 2 only where HasItems2 answers for this toolpath's id;
    // otherwise stage 1 is itself the main path and must not be walked a second time as under.
    const bool split = a->HasItems2(m_nId);
    // Only the curve is at hand here, so the unit is taken from its stage-1 list; without that
    // list the depth is converted as for a drawing not in inches.
    const bool inches = a->GetItems(1) && a->GetItems(1)->IsInches();
    // The depth is converted first because the bridge height is compared in drawing units. In a
    // millimetre drawing, a depth of 10 with bridges 3 high leaves 7, so stage 1 is walked too;
    // bridges 10 high leave 0, and only stage 2 is.
    if (split && MmToDrawingUnits(m_dFinalDepth, inches) - a->bridges.m_dHeight > kEps)
        *under = 1;
    *main = split ? 2 : 1;
}

// Draws one curve in up to three passes: the under stage at half the pen, the main stage over it
// at the full pen, then a centre line along both. An erased curve draws nothing.
void CToolpath::DrawCurvePath(CDrawCanvas& canvas, const CToolpathDisplay& display, CElement& curve,
                              bool selected, int width, bool pre) const
{
    if (curve.IsErased())
        return;
    const COLORREF colour =
        display.colours[selected ? CToolpathDisplay::selectedWorking : CToolpathDisplay::working];
    // Where the width option does not apply the pen is 0, which also rules out the centre line
    // below, as that needs a pen above 2.
    const int pen = IsOptionAllowed(display.applyWidth, selected) ? width : 0;
    // The canvas's vertex switch is only ever narrowed: if it is off it stays off, and if it is on
    // the start-point option decides. The old value is kept for the last line of the method.
    const int vertices = canvas.showPolylineVertices;
    if (vertices)
        canvas.showPolylineVertices = IsOptionAllowed(display.showStartPoints, selected);
    int under, main;
    PathLists(curve, pre, &under, &main);
    {
        // Integer halving: a pen of 9 gives 4 for the under stage.
        ForcedPen half(canvas, colour, pen / 2);
        DrawTagged(canvas, curve, under, m_nId);
    }
    {
        ForcedPen full(canvas, colour, pen);
        DrawTagged(canvas, curve, main, m_nId);
    }
    // A path of 2 pixels or less would be hidden by the white line, so it gets none.
    if (!pre && pen > 2) {
        // A thin white centre line inside the wide path.
        canvas.showPolylineVertices = 0;
        ForcedPen centre(canvas, 0xFFFFFF, 0, 1);
        DrawTagged(canvas, curve, under, m_nId);
        DrawTagged(canvas, curve, main, m_nId);
    }
    canvas.showPolylineVertices = vertices;
}

// x and y are where the tool stands, in drawing units, and are both input and output: each item
// moves them from its start to its end, so a caller can chain curves. A line is drawn only where
// the next item starts farther away than gap; with a gap of 0.01, an item starting 0.005 from the
// last end counts as joined to it.
void CToolpath::WalkRapids(CDrawCanvas& canvas, CElement& curve, bool pre, double gap, double& x,
                           double& y) const
{
    int under, main;
    PathLists(curve, pre, &under, &main);
    for (CElement* e : Tagged(curve, {under, main}, m_nId)) {
        double sx, sy, ex, ey;
        // An item without readable ends is passed over and the position kept, so the next rapid
        // runs straight from the item before it.
        if (!MoveEndPoint(*e, 0, &sx, &sy) || !MoveEndPoint(*e, 1, &ex, &ey))
            continue;
        if (std::hypot(sx - x, sy - y) > gap) {
            canvas.MoveTo(canvas.ToDevice(x, y));
            canvas.LineTo(canvas.ToDevice(sx, sy));
        }
        x = ex;
        y = ey;
    }
}

// Follows the tool from home through the curves in the order of m_curveIds and back home. The
// position is carried from curve to curve, so the links between curves are drawn as well as those
// inside them.
void CToolpath::DrawRapids(CDrawCanvas& canvas, const CToolpathDisplay& display, CDDKCurves* list,
                           bool selected, bool pre) const
{
    const bool inches = list->IsInches();
    // The tolerance is held in millimetres, while WalkRapids compares distances in drawing units.
    const double gap = MmToDrawingUnits(m_dTolerance, inches);
    canvas.SetPen(display.rapidsDotted ? 2 : 0, 0,
                  display.colours[selected ? CToolpathDisplay::selectedRapid : CToolpathDisplay::rapid]);
    const double homeX = MmToDrawingUnits(m_dHomeX, inches), homeY = MmToDrawingUnits(m_dHomeY, inches);
    double x = homeX, y = homeY;
    for (uint32_t id : m_curveIds)
        if (CElement* curve = list->FindById(int32_t(id)); curve && !curve->IsErased())
            WalkRapids(canvas, *curve, pre, gap, x, y);
    // With no curve walked the position is still home, so no line is drawn.
    if (std::hypot(homeX - x, homeY - y) > gap) {
        canvas.MoveTo(canvas.ToDevice(x, y));
        canvas.LineTo(canvas.ToDevice(homeX, homeY));
    }
}

// Shows only the jumps inside one curve, without the ways from and to home, for a highlighted
// curve of a toolpath that is not selected; hence the fixed selected colour.
void CToolpath::DrawCurveRapids(CDrawCanvas& canvas, const CToolpathDisplay& display, CElement& curve,
                                double gap) const
{
    canvas.SetPen(display.rapidsDotted ? 2 : 0, 0, display.colours[CToolpathDisplay::selectedRapid]);
    // A curve without pre-drilling points gives an empty list for the second round and is skipped
    // by the test below.
    for (bool pre : {false, true}) {
        if (!(pre ? display.showPreDrill : display.showMain))
            continue;
        int under, main;
        PathLists(curve, pre, &under, &main);
        double x = 0, y = 0;
        // The walk starts at the first item's own start, so that item adds no line. The empty test
        // must come first, as front() on an empty vector is undefined.
        const std::vector<CElement*> items = Tagged(curve, {under, main}, m_nId);
        if (items.empty() || !MoveEndPoint(*items.front(), 0, &x, &y))
            continue;
        WalkRapids(canvas, curve, pre, gap, x, y);
    }
}

// Circles the start point of each item, which is where the tool goes down. The circles are drawn
// on the painter directly, so a canvas without one is turned away first.
void CToolpath::DrawPlunges(CDrawCanvas& canvas, const CToolpathDisplay& display, CElement& curve,
                            bool selected, double halfWidth, bool pre) const
{
    if (curve.IsErased() || !canvas.dc)
        return;
    const double marker = canvas.IsPaper() ? canvas.LengthToPixels(display.markerSize / 2) / display.printZoom
                                           : display.markerSize;
    // The circle grows with the tool but never falls below the marker. On screen, with a marker of
    // 4.5, a halfWidth of 20 gives a radius of 10, and a halfWidth of 6 would give 3 and so stays
    // at 4.5.
    const double r = std::max(halfWidth / 2, marker);
    canvas.SetPen(0, 0,
                  display.colours[selected ? CToolpathDisplay::selectedPlunge : CToolpathDisplay::plunge]);
    // Without a brush the circles are hollow and the path under them stays visible.
    canvas.dc->setBrush(Qt::NoBrush);
    int under, main;
    PathLists(curve, pre, &under, &main);
    for (CElement* e : Tagged(curve, {under, main}, m_nId)) {
        double x, y;
        if (MoveEndPoint(*e, 0, &x, &y))
            canvas.dc->drawEllipse(canvas.ToDevice(x, y), r, r);
    }
    // The brush was changed behind the canvas's back, so its record of the brush colour is set to
    // none to agree with the painter.
    canvas.brushColor = CLR_NONE;
}

void CToolpath::DrawCurveLabel(CDrawCanvas& canvas, const CToolpathDisplay& display, CElement& curve,
                               int number) const
{
    double x, y;
    if (!canvas.dc || !MoveEndPoint(curve, 0, &x, &y))
        return;
    // s is both the offset of the text, right and up from the curve's start, and half the font
    // height: 6 on screen gives 12-pixel letters.
    const double s = canvas.IsPaper() ? canvas.LengthToPixels(2.0) / display.printZoom : 6.0;
    QFont font("Arial");
    font.setWeight(QFont::Black);
    // Qt takes only pixel sizes above zero, and a small print scale could round to 0.
    font.setPixelSize(std::max(1, int(std::lround(2 * s))));
    const QPointF at = canvas.ToDevice(x, y) + QPointF(s, -s);
    // The text becomes an outline so that a white edge can be stroked first and the black letters
    // filled over its inner half, which keeps them readable on lines of any colour.
    QPainterPath path;
    path.addText(at, font, QString::asprintf(" #%i - Id=%li ", number, long(curve.GetId())));
    QPainter& dc = *canvas.dc;
    dc.save();
    dc.strokePath(path, QPen(Qt::white, 3));
    dc.fillPath(path, Qt::black);
    dc.restore();
}

// Draws one toolpath in layers, paths, rapids, plunges and then labels, each over the one before.
// Each layer is drawn for the whole toolpath if its option allows; failing that, for the
// highlighted curve alone.
void CToolpath::Draw(CDrawCanvas& canvas, const CToolpathDisplay& display, CDDKCurves* list, int index) const
{
    if (!list || !m_bEnabled || m_nKind < TOOLPATH_PROFILE || m_nKind > TOOLPATH_DRILLING)
        return;
    // The layers set their own pens, so the canvas's pen is kept here and set again at the end.
    const int savedStyle = canvas.penStyle, savedWidth = canvas.penWidth;
    const COLORREF savedColour = canvas.penColor;
    const bool sel = index == display.selected, hl = index == display.highlighted;
    const bool inches = list->IsInches();
    const int w = int(std::lround(canvas.LengthToPixels(m_tool.GetRadiusAtHeight(m_dFinalDepth, inches))));
    const int wp =
        int(std::lround(canvas.LengthToPixels(m_preDrillTool.GetRadiusAtHeight(m_dFinalDepth, inches))));
    // A selected toolpath is already drawn whole in the selected colours, so a highlighted curve
    // matters only in one that is not selected.
    CElement* highlightedCurve = hl && !sel ? list->FindById(display.highlightedCurve) : nullptr;
    // The highlighted id must also belong to this toolpath, or a curve of another one would be
    // drawn with this tool's widths.
    if (highlightedCurve && IndexOfCurve(uint32_t(display.highlightedCurve)) < 0)
        highlightedCurve = nullptr;
    // Ids no longer in the list are skipped. Erased curves do get through, and the draw methods
    // turn them away themselves.
    auto forCurves = [&](auto visit) {
        for (uint32_t id : m_curveIds)
            if (CElement* curve = list->FindById(int32_t(id)))
                visit(*curve);
    };
    // Pre-drilling goes first so that the main path lies over it, each with its own tool's width.
    auto bothPaths = [&](auto draw) {
        if (display.showPreDrill && m_bPreDrill)
            draw(true, wp);
        if (display.showMain)
            draw(false, w);
    };

    // With the option at 2 the first branch takes every toolpath. With 1 and a toolpath not
    // selected the first test fails, but the second, asked as if selected, passes, so just the
    // highlighted curve appears in the selected colour.
    if (IsOptionAllowed(display.showWorking, sel))
        bothPaths([&](bool pre, int width) {
            forCurves([&](CElement& curve) { DrawCurvePath(canvas, display, curve, sel, width, pre); });
        });
    else if (highlightedCurve && IsOptionAllowed(display.showWorking, true))
        bothPaths([&](bool pre, int width) {
            DrawCurvePath(canvas, display, *highlightedCurve, true, width, pre);
        });

    if (IsOptionAllowed(display.showRapids, sel)) {
        if (display.showMain)
            DrawRapids(canvas, display, list, sel, false);
        if (display.showPreDrill && m_bPreDrill)
            DrawRapids(canvas, display, list, sel, true);
    } else if (highlightedCurve && IsOptionAllowed(display.showRapids, true)) {
        DrawCurveRapids(canvas, display, *highlightedCurve, MmToDrawingUnits(m_dTolerance, inches));
    }

    if (IsOptionAllowed(display.showPlunges, sel))
        bothPaths([&](bool pre, int width) {
            forCurves([&](CElement& curve) { DrawPlunges(canvas, display, curve, sel, width / 2.0, pre); });
        });
    else if (highlightedCurve && IsOptionAllowed(display.showPlunges, true))
        bothPaths([&](bool pre, int width) {
            DrawPlunges(canvas, display, *highlightedCurve, true, width / 2.0, pre);
        });

    // Labels have no all-toolpaths case: they appear for the selected toolpath or for the
    // highlighted curve.
    if (display.showLabels) {
        if (sel) {
            int number = 0;
            for (uint32_t id : m_curveIds) {
                // Counted before the lookup, so a missing curve still uses up its number and the
                // label agrees with the IndexOfCurve + 1 used for a highlighted curve.
                ++number;
                if (CElement* curve = list->FindById(int32_t(id)))
                    DrawCurveLabel(canvas, display, *curve, number);
            }
        } else if (highlightedCurve) {
            DrawCurveLabel(canvas, display, *highlightedCurve,
                           IndexOfCurve(uint32_t(display.highlightedCurve)) + 1);
        }
    }
    canvas.SetPen(savedStyle, savedWidth, savedColour);
}

// The selected toolpath is held back and drawn last so that the others cannot cover it. Its index
// is checked against the size, since -1 stands for no selection.
void CToolpathList::DrawAll(CDrawCanvas& canvas, const CToolpathDisplay& display, CDDKCurves* list) const
{
    for (int i = 0; i < int(size()); ++i)
        if (i != display.selected)
            (*this)[size_t(i)]->Draw(canvas, display, list, i);
    if (display.selected >= 0 && display.selected < int(size()))
        (*this)[size_t(display.selected)]->Draw(canvas, display, list, display.selected);
}
