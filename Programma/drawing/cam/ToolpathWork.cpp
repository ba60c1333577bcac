// What a toolpath's stages and moves would make on its curves. Area
// clearance makes a ring or a line per step-over across its area, told
// before any is made; the moves repeat every path the stages hold at each
// pass. A step-over or a depth a file holds may ask for more than the
// program could compute. The figures are the builders' costs as measured,
// in units of about a fifth of a microsecond or of a vertex kept.
#include "cam/records/Toolpath.h"
#include "core/DoubleRect.h"
#include "core/PointList.h"
#include "drawing/cam/CamUnits.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/cam/ToolpathGeometry.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>

namespace {

// What a ring of successive offsets costs beyond its vertices, and a hatch
// line beyond the pieces of 32 segments it is tried against.
constexpr double kRingWork = 300;
constexpr double kLineWork = 40;
// A move element kept weighs about as much as this many vertices, and a
// point the simulation samples the moves at, every 5 mm, as this many.
constexpr double kElementSize = 40;
constexpr double kSampleSize = 3;
constexpr double kSampleStep = 5;       // mm
constexpr double kRapidSampleStep = 25; // mm
// An arc or a spline is taken for this many vertices.
constexpr double kCurveVertices = 64;
// A step-over the clearing builders take for none.
constexpr double kNoStep = 1e-7;

double VerticesOf(const GkCurve& curve)
{
    if (curve.type == GK_TYPE_POLYLINE)
        return gk_polyline_vertex_count(&curve);
    return curve.type == GK_TYPE_LINE || curve.type == GK_TYPE_CORNER ? 2 : kCurveVertices;
}

// What the clearing builders walk on a region: its outlines' vertices and
// length, and its box, in millimetres.
struct CCurveSize {
    double vertices = 0.0;
    double length = 0.0;
    double width = 0.0;
    double height = 0.0;
};

CCurveSize SizeOf(CElement& element, bool inches)
{
    CCurveSize size;
    auto add = [&](CElement* outline) {
        const GkCurve* curve = outline ? outline->GetCurve(1) : nullptr;
        if (!curve)
            return;
        size.vertices += VerticesOf(*curve);
        size.length += DrawingUnitsToMm(gk_curve_length(curve), inches);
    };
    add(&element);
    for (int h = 0; h < element.GetRegionBoundaryCount(); ++h)
        add(element.GetRegionBoundary(h));
    CDoubleRect box;
    element.GetBoundingRect(box);
    size.width = DrawingUnitsToMm(box.Width(), inches);
    size.height = DrawingUnitsToMm(box.Height(), inches);
    return size;
}

// The passes of the main tool and of the pre-drilling tool.
int MainPasses(const CToolpath& t)
{
    const bool peck = t.m_nKind != TOOLPATH_DRILLING || t.m_bDrillPeck;
    return std::max(1,
                    peck ? CToolpath::PassCount(t.m_dFinalDepth - t.m_dStartDepth, t.m_tool.m_dStepDown) : 1);
}

int PreDrillPasses(const CToolpath& t)
{
    return std::max(1, t.m_bPeckDrill ? CToolpath::PassCount(t.m_dFinalDepth - t.m_dStartDepth,
                                                             t.m_preDrillTool.m_dStepDown)
                                      : 1);
}

} // namespace

double CToolpath::StageWork(CDDKCurves* list) const
{
    // Only area clearance makes more than its curves hold: a ring or a line
    // per step-over.
    if (!list || m_nKind != TOOLPATH_CLEARING)
        return 0.0;
    const bool inches = list->IsInches();
    // The builders' distances in millimetres: the step-over, and how far the
    // first ring or line lies inside the outline (outside when negative).
    const double step = m_tool.m_dStepOver;
    const double inset = m_dAllowance + m_tool.GetRadiusAtHeight(m_dFinalDepth, false) / 2;
    double work = 0.0;
    for (CElement* element : MachinedCurves(*this, list)) {
        if (element->GetKind() != ELEM_REGION || !(MmToDrawingUnits(step, inches) > kNoStep))
            continue;
        const CCurveSize s = SizeOf(*element, inches);
        const double grown = std::max(0.0, -inset);
        if (m_nClearStrategy != 0) {
            // Rings one step-over apart until the inscribed circle, which
            // the box's shorter side holds, is used up.
            const double rings =
                std::floor(std::max(0.0, std::min(s.width, s.height) / 2 - inset) / step) + 2;
            work += rings * (s.vertices + kRingWork);
        } else {
            // Lines one step-over apart across the box whichever their
            // angle; a line crosses the outlines at most once per segment
            // it meets, which all the lines do once per step-over of their
            // length.
            const double lines = std::floor((s.width + s.height + 2 * grown) / step) + 3;
            const double crossings = (s.length + 8 * grown) / step + s.vertices;
            work += lines * (s.vertices / 32 + kLineWork) + 2 * crossings;
        }
    }
    return work;
}

double CToolpath::MoveSize(CDDKCurves* list) const
{
    if (!list)
        return 0.0;
    const bool inches = list->IsInches();
    const double passes = MainPasses(*this);
    const double drills = m_bPreDrill ? 2 + 2 * PreDrillPasses(*this) : 0;
    double size = 0.0;
    for (CElement* element : MachinedCurves(*this, list)) {
        // Each path of a stage is cut as often as given, with the moves
        // around it: a path of stage 1 at every pass, a gap between bridges
        // (stage 2) at the passes below the tabs' top, a pre-drilling point
        // (stage 3) at every peck.
        auto weigh = [&](int stage, double times, double elements) {
            if (!(times > 0))
                return;
            for (CElement* item : element->GetAttachment()->ItemsOf(stage, m_nId)) {
                const GkCurve* curve = item->GetCurve(1);
                if (!curve)
                    continue;
                // The way there from home is sampled as rapids are.
                CPointListPoint start;
                const double away = item->GetEndPointXY(0, &start)
                                        ? std::hypot(DrawingUnitsToMm(start.x, inches) - m_dHomeX,
                                                     DrawingUnitsToMm(start.y, inches) - m_dHomeY)
                                        : 0.0;
                const double length = DrawingUnitsToMm(gk_curve_length(curve), inches);
                size += times * (VerticesOf(*curve) + kElementSize * elements +
                                 kSampleSize * (length / kSampleStep + away / kRapidSampleStep));
            }
        };
        weigh(1, passes, 4);
        if (m_nKind == TOOLPATH_PROFILE)
            weigh(2, passes, 3);
        weigh(3, drills, 1);
    }
    return size;
}

bool CToolpath::IsMachinable(CDDKCurves* list) const
{
    return IsMachinable() && StageWork(list) <= kMaxStageWork;
}

bool CToolpath::CanMakeMoves(CDDKCurves* list, double stockTop, double zRef) const
{
    if (!list || !IsStageId(m_nId) || !IsMachinable(list))
        return false;
    // The moves go between these levels and the toolpath's own.
    const bool inches = list->IsInches();
    for (double level : {stockTop, zRef})
        if (!(std::fabs(DrawingUnitsToMm(level, inches)) <= kMaxReach))
            return false;
    return MoveSize(list) <= kMaxMoveSize;
}
