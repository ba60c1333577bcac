// The three-axis simulation of a move element: its tool path sampled into 3D
// points, and the stock cut along it.
#include "cam/records/Tool.h"
#include "common/HeightGrid.h"
#include "core/Point3DList.h"
#include "core/ProgressService.h"
#include "core/Segment.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>

namespace {

// A step this small would never reach the end: only the end points are taken.
constexpr double kMinStep = 1e-7;

// Points from a (t = 0) towards b every step while short of b, then b.
void AddSteps(CPoint3DList* out, const CPoint3D& a, const CPoint3D& b, double step, uint8_t flag,
              bool includeStart)
{
    const double length = a.DistanceTo(b);
    // Length 10 and step 3 give count 4: points at 0, 3, 6 and 9, then b. A step longer than the
    // stretch takes neither branch and adds b alone, which also keeps a stretch of no length down
    // to one point.
    if (step > kMinStep && step <= length) {
        const long count = long(std::ceil(length / step));
        for (long j = includeStart ? 0 : 1; j < count; ++j) {
            const double t = j * step / length;
            if (t >= 1 - 1e-12) // the end comes next, exactly
                break;
            out->AddXYZFlag(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), flag);
        }
    } else if (!(step > kMinStep) && includeStart) {
        out->AddXYZFlag(a.x, a.y, a.z, flag);
    }
    out->AddXYZFlag(b.x, b.y, b.z, flag);
}

// An arc segment at height z: points every step of its length (step > 0),
// or flattened within the chord tolerance; its start is already there.
void AddArcPoints(CPoint3DList* out, const CSegment& arc, double z, double step, double chord, uint8_t flag)
{
    // The sweep carries a sign, so the length is taken absolute; the angles below keep the signed
    // sweep and so run the right way round.
    const double length = std::fabs(arc.radius * arc.sweep);
    long pieces = 1;
    if (step > 0) {
        if (step > kMinStep && step <= length)
            pieces = long(std::ceil(length / step));
        for (long j = 1; j < pieces; ++j) {
            const double s = j * step;
            if (s >= length * (1 - 1e-12))
                break;
            const double a = arc.startAngle + arc.sweep * s / length;
            out->AddXYZFlag(arc.centreX + arc.radius * std::cos(a), arc.centreY + arc.radius * std::sin(a), z,
                            flag);
        }
    } else {
        // Chord error r (1 - cos(theta / 2)) within the tolerance.
        if (chord > kMinStep && arc.radius > chord) {
            // Radius 10 and chord 0.1 give theta = 2 acos(0.99), about 0.283; a quarter turn of
            // 1.571 then takes 5.55, so 6 pieces. The guard above keeps the acos argument between
            // 0 and 1.
            const double theta = 2 * std::acos(1 - chord / arc.radius);
            pieces = std::clamp(long(std::ceil(std::fabs(arc.sweep) / theta)), 1L, 100000L);
        }
        for (long j = 1; j < pieces; ++j) {
            const double a = arc.startAngle + arc.sweep * double(j) / double(pieces);
            out->AddXYZFlag(arc.centreX + arc.radius * std::cos(a), arc.centreY + arc.radius * std::sin(a), z,
                            flag);
        }
    }
    out->AddXYZFlag(arc.endX, arc.endY, z, flag);
}

// The element's tool path. arcStep > 0 samples arcs along their length,
// else they are flattened within the chord tolerance.
void SamplePath(CElement& element, const CElementAttachment& a, CPoint3DList* out, double step,
                double arcStep, double chord)
{
    const uint8_t flag = a.rapidFlag;
    switch (element.GetKind()) {
    case ELEM_LINE:
    case ELEM_POINT: {
        CPointListPoint s, e;
        // A point lies at the centre of the arc data of its curve 1. Start and end coincide in x
        // and y, so its path is a straight move from zStart to zEnd.
        if (element.GetKind() == ELEM_POINT) {
            GkPoint c{0, 0};
            double r, a0, sweep;
            int32_t direction;
            if (!gk_arc_get_data(element.GetCurve(1), &c, &r, &a0, &sweep, &direction))
                return;
            s = e = CPointListPoint(c.x, c.y, 1);
        } else if (!element.GetEndPointXY(0, &s) || !element.GetEndPointXY(1, &e)) {
            return;
        }
        AddSteps(out, CPoint3D(s.x, s.y, a.zStart), CPoint3D(e.x, e.y, a.zEnd), step, flag, true);
        return;
    }
    case ELEM_POLYLINE: {
        CSegmentList segments;
        CPointListPoint s;
        if (!element.GetEndPointXY(0, &s) || !element.GetSegments(segments, false))
            return;
        // The start goes in once here; each segment then adds only what follows its own start, so
        // shared vertices are not doubled. The whole polyline runs at zStart, and zEnd is not
        // read.
        out->AddXYZFlag(s.x, s.y, a.zStart, flag);
        for (const auto& segment : segments) {
            if (segment->isArc)
                AddArcPoints(out, *segment, a.zStart, arcStep, chord, flag);
            else
                AddSteps(out, CPoint3D(segment->startX, segment->startY, a.zStart),
                         CPoint3D(segment->endX, segment->endY, a.zStart), step, flag, false);
        }
        return;
    }
    default:
        return;
    }
}

} // namespace

bool CElement::BuildPathForSimulation(CPoint3DList* out, double step)
{
    if (!m_attachment || !out)
        return false;
    // Rapids and elements whose line weight is not 1 add nothing and still count as success; false
    // means only a missing attachment or list.
    if (m_attachment->rapidFlag || m_lineWeight != 1)
        return true;
    // A step too small to use becomes an arc step of 0, and with a chord of 0 as well an arc comes
    // down to its end point.
    SamplePath(*this, *m_attachment, out, step, step > kMinStep ? step : 0.0, 0.0);
    return true;
}

bool CElement::AddPathForSimulation(CPoint3DList* out, double cutStep, double rapidStep,
                                    double chordTolerance)
{
    if (!m_attachment || !out)
        return false;
    // Unlike BuildPathForSimulation, this samples rapids too, with their own step. The arc step of
    // 0 sends arcs to the chord tolerance.
    SamplePath(*this, *m_attachment, out, m_attachment->rapidFlag ? rapidStep : cutStep, 0.0, chordTolerance);
    return true;
}

// The grid must already have its tool from SetTool: the tool parameter is unnamed, and shape and
// diameter are read from the grid. False means no attachment or a cancel, and cuts made before a
// cancel stay in the grid.
bool CElement::CutIntoStock(CHeightGrid& grid, const CTool&, CProgressScope* progress)
{
    if (!m_attachment)
        return false;
    if (m_attachment->rapidFlag || m_lineWeight == 0)
        return true;
    double step = std::fabs(grid.GetTransform().DeviceToLengthX(1));
    if (grid.IsFlatTool()) {
        // A flat end leaves no scallops: longer steps do.
        const double r = grid.GetToolDiameter() / 2;
        // With r = 5 and step = 0.1 the sine is about 0.197 and the step grows to about 0.49. The
        // max keeps it from falling below the grid's own step.
        if (r > 0)
            step = std::max(step, std::sin(std::acos(r / (r + step))) * r / 2);
    }
    if (m_kind == ELEM_POINT) {
        GkPoint c{0, 0};
        double r, a0, sweep;
        int32_t direction;
        // A point stays at one x and y, so a single cut at the lower of its two heights stands for
        // the whole move.
        if (gk_arc_get_data(GetCurve(1), &c, &r, &a0, &sweep, &direction))
            grid.CutWithTool(c.x, c.y, std::min(m_attachment->zStart, m_attachment->zEnd));
        return true;
    }
    CPoint3DList points;
    BuildPathForSimulation(&points, step);
    const size_t n = points.size();
    // Keeps the reports to 50 or fewer: n = 1000 gives every = 21 and 48 reports. Cancel is polled
    // only there, so a path of 500 points or fewer runs to its end.
    const size_t every = n / 50 + 1;
    for (size_t i = 0; i < n; ++i) {
        const CPoint3D& p = *points[i];
        if (p.z <= grid.GetTop())
            grid.CutWithTool(p.x, p.y, p.z);
        if (progress && n > 500 && i % every == 0) {
            progress->Step(int64_t(i), int64_t(n));
            if (progress->IsCancelled())
                return false;
        }
    }
    return true;
}
