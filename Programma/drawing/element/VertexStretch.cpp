// Moving chosen vertices of an element (the stretch command) and drawing
// flagged point runs as coloured polylines.
#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>
#include <vector>

// Single-vertex form of MovePolylineVertices. A negative index is dropped here, because as an
// unsigned number it would no longer be recognisable as negative.
void CElement::MovePolylineVertex(GkCurve* curve, double dx, double dy, int index)
{
    std::vector<uint32_t> one{uint32_t(index)};
    if (index >= 0)
        MovePolylineVertices(curve, dx, dy, &one);
}

// Reads all vertices of the curve, shifts the listed ones and puts the whole set back. Numbers
// past the end are skipped, and a number listed twice is shifted twice.
void CElement::MovePolylineVertices(GkCurve* curve, double dx, double dy,
                                    const std::vector<uint32_t>* indices)
{
    std::vector<GkVertex> v;
    if (!indices || !PolylineVertices(curve, v))
        return;
    bool moved = false;
    for (uint32_t i : *indices) {
        if (i >= v.size())
            continue;
        v[i].x += dx;
        v[i].y += dy;
        moved = true;
    }
    // When no number matched, the curve is not rebuilt; its box is renewed only after the
    // replacement succeeded.
    if (moved && ReplacePolylineVertices(curve, v))
        UpdateCurveBox(curve);
}

// Shifts vertices addressed by one running number over the outline and its holes. With an outline
// of 4 segments and a hole of 3, numbers 0 to 4 belong to the outline and 5 to 7 to the hole. The
// numbering follows the order of the payload's boundaries, so that order must match the one the
// numbers were made from.
bool CElement::MoveRegionVertices(double dx, double dy, const std::vector<uint32_t>* indices)
{
    if (m_kind != ELEM_REGION || !indices)
        return false;
    // Loop 0 is the outline, numbered 0 .. S0; hole k follows with
    // offset + 1 .. offset + Sk, its local vertex 0 reached through the last.
    std::vector<GkCurve*> loops{GetCurve(1)};
    CElementPayload* payload = GetPayload();
    if (payload)
        for (int i = 0; i < payload->BoundaryCount(); ++i)
            if (CElement* b = payload->BoundaryAt(i))
                loops.push_back(b->GetCurve(1));
    // Entry k belongs to loop k. A loop whose vertices cannot be read stays empty; it then takes
    // up no numbers and is not written back.
    std::vector<std::vector<GkVertex>> v(loops.size());
    for (size_t k = 0; k < loops.size(); ++k)
        PolylineVertices(loops[k], v[k]);
    for (uint32_t number : *indices) {
        long offset = 0;
        for (size_t k = 0; k < loops.size(); ++k) {
            // A loop's vertex list ends with a repeat of its first vertex, so it has one segment
            // fewer than entries.
            const long segments = long(v[k].size()) - 1;
            if (segments < 1)
                continue;
            // In the example above, number 7 is past the outline's 4, so the offset becomes 4 and
            // the hole sees local 3, its last vertex.
            const long local = k == 0 ? long(number) : long(number) - offset;
            const long low = k == 0 ? 0 : 1;
            if (local >= low && local <= segments) {
                v[k][size_t(local)].x += dx;
                v[k][size_t(local)].y += dy;
                // The last entry stands for the same corner as entry 0, so both shift together;
                // otherwise this move would open the loop.
                if (local == segments) {
                    v[k][0].x += dx;
                    v[k][0].y += dy;
                }
                break;
            }
            offset += segments;
        }
    }
    for (size_t k = 0; k < loops.size(); ++k)
        if (!v[k].empty() && ReplacePolylineVertices(loops[k], v[k]))
            gk_curve_update_box(loops[k]);
    ForgetDefinition();
    // The result is the payload's verdict on the changed region. False does not mean that the
    // loops stayed where they were, since they have been replaced by now.
    return payload && payload->RevalidateRegion(*this);
}

// Chooses the way to move by element kind. Cases that leave the switch by break, even when nothing
// could be moved, still reach the invalidation and the changed mark at the end; only a null list
// returns early.
void CElement::MoveVertices(double dx, double dy, const std::vector<uint32_t>* indices)
{
    if (!indices)
        return;
    switch (m_kind) {
    case ELEM_LINE: {
        CPointListPoint s, e;
        if (!GetEndPointXY(0, &s) || !GetEndPointXY(1, &e))
            break;
        // Number 0 is the start and any other number the end, so a list of 0 and 1 shifts the
        // whole line.
        for (uint32_t i : *indices) {
            CPointListPoint& p = i == 0 ? s : e;
            p.x += dx;
            p.y += dy;
        }
        MakeSegment(s, e, ELEM_LINE);
        break;
    }
    case ELEM_SPLINE: {
        CSplineData* data = GetSplineData();
        if (!data)
            break;
        CSplineData copy = *data;
        CPointList& points = copy.points;
        const double pick = ProgramContext().PickTolerance;
        const int n = int(points.size());
        // Tells whether a new position would fall within the pick tolerance of point j. It looks
        // at the list being edited, so points shifted by earlier numbers count at their new place.
        auto near = [&](double x, double y, int j) {
            return std::hypot(x - points[size_t(j)]->x, y - points[size_t(j)]->y) < pick;
        };
        for (uint32_t g : *indices) {
            if (int(g) >= n)
                continue;
            const double x = points[g]->x + dx, y = points[g]->y + dy;
            // A point is left where it is if it would land on its predecessor, on point 1 when it
            // is point 0, or on the last point when it is not the last itself.
            if (g >= 1 && near(x, y, int(g) - 1))
                continue;
            if (g == 0 && n >= 2 && near(x, y, 1))
                continue;
            if (int(g) != n - 1 && near(x, y, n - 1))
                continue;
            points[g]->x = x;
            points[g]->y = y;
        }
        // The spline is rebuilt by the method that defined it: control points are asked for first,
        // then fitted points with end tangents, which are passed on unchanged, and last fitted
        // points alone.
        if (copy.controlPoints)
            SetSplineControlPoints(&points);
        else if (copy.withTangents)
            SetSplineWithTangents(&points, copy.startTangent[0], copy.startTangent[1], copy.endTangent[0],
                                  copy.endTangent[1]);
        else
            SetSplineThroughPoints(&points);
        break;
    }
    case ELEM_REGION:
        MoveRegionVertices(dx, dy, indices);
        break;
    case ELEM_METAFILE:
    case ELEM_IMAGE:
    case 23:
        if (CElementPayload* payload = GetPayload())
            payload->MoveVertices(*this, dx, dy, *indices);
        break;
    case ELEM_BLOCK_INSERT:
    case ELEM_XREF: {
        // Inserts and references have no vertices to move singly: the whole element is shifted
        // once, whatever numbers the list holds.
        CTransform2D move;
        move.Translate(dx, dy);
        Transform(move, nullptr, nullptr, -1);
        break;
    }
    case ELEM_PRINT_AREA:
        break;
    default:
        MovePolylineVertices(GetCurve(1), dx, dy, indices);
        break;
    }
    Invalidate();
    SetChanged(true);
}

// Each point's flag colours the stretch that leads to it. Flags 1, 1, 2 give two polylines: one
// through the first two points in colourFlag1, and one from the second point to the third in
// colourOther. Fewer than two points draw nothing.
void CDDKCurves::AddPointRunPolylines(CPointList* points, int colourFlag1, int colourOther)
{
    if (!points || points->size() < 2)
        return;
    CElement* current = nullptr;
    int flag = 0;
    for (size_t i = 0; i < points->size(); ++i) {
        const CPointListPoint& p = *(*points)[i];
        if (current && p.flag == flag) {
            current->AddVertex(p.x, p.y);
            continue;
        }
        // A new run starts where the last one ended, so the path stays continuous.
        const CPointListPoint& from = i == 0 ? p : *(*points)[i - 1];
        current = AddNew();
        current->MakePolyline(from.x, from.y);
        current->AddVertex(p.x, p.y);
        current->SetColor(int16_t(p.flag == 1 ? colourFlag1 : colourOther));
        flag = p.flag;
    }
}
