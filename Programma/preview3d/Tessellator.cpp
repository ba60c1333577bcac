/*
 * Turns closed contours into triangles, either with the GLU tessellator or, for simpler outlines,
 * by a fan around a centroid or the contour's own polygon split. All results land in
 * TessResultTriangles. In a GLU run the callbacks gather the points of one primitive in g_tess,
 * and the end callback converts them to triangles. A GLU run clears the results before it starts,
 * while the fan and the split add to what is there, so results must be copied out before the next
 * call.
 */
#include "preview3d/Tessellator.h"

#include "core/Contour3D.h"
#include "core/ContourSet.h"
#include "core/MessageService.h"
#include "core/ObjArray.h"
#include "core/StringTable.h"
#include "core/Triangle3D.h"
#include "preview3d/PreviewTexts.h"

#include <GL/glu.h>

#include <array>
#include <deque>

#ifndef CALLBACK
#define CALLBACK
#endif

CTriangleList TessResultTriangles;

namespace {

using VertexRecord = std::array<double, 3>;

// Records stay at fixed addresses (a deque never moves its elements on
// push_back) until the run ends: the tessellator keeps pointers to them.
struct TessState {
    CPoint3DList primitivePoints;
    GLenum primitiveType = 0;
    std::deque<VertexRecord> vertexRecords;
    std::deque<VertexRecord> combineRecords;
};

// Module-wide because the GLU callbacks registered here receive no user pointer through which
// state could be passed.
TessState g_tess;

void appendResult(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    CTriangle3D* t = TessResultTriangles.AddNew();
    t->vertices[0] = a;
    t->vertices[1] = b;
    t->vertices[2] = c;
    // A triangle with coinciding corners has no area. It is the last one in the list, so deleting
    // it leaves the other indices unchanged.
    if (t->HasCoincidentVertices())
        PtrArrayDeleteAt(TessResultTriangles, int(TessResultTriangles.size()) - 1);
}

void emitPrimitive()
{
    const CPoint3DList& p = g_tess.primitivePoints;
    const int n = int(p.size());
    auto at = [&](int i) -> const CPoint3D& { return *PtrArrayGetAt(p, i); };
    switch (g_tess.primitiveType) {
    case GL_TRIANGLES:
        for (int k = 0; k < n / 3; ++k)
            appendResult(at(3 * k), at(3 * k + 1), at(3 * k + 2));
        break;
    case GL_TRIANGLE_STRIP:
        // Every second triangle of a strip turns the other way, so its first two points are
        // exchanged to keep one facing. Points 0 to 3 give (0, 1, 2) and then (2, 1, 3).
        for (int i = 2; i < n; ++i) {
            if (i % 2 == 0)
                appendResult(at(i - 2), at(i - 1), at(i));
            else
                appendResult(at(i - 1), at(i - 2), at(i));
        }
        break;
    case GL_TRIANGLE_FAN:
        // All triangles share point 0: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
        for (int i = 2; i < n; ++i)
            appendResult(at(0), at(i - 1), at(i));
        break;
    default:
        break;
    }
}

void CALLBACK beginCallback(GLenum type)
{
    g_tess.primitiveType = type;
}

void CALLBACK vertexCallback(void* data)
{
    const auto* record = static_cast<const VertexRecord*>(data);
    g_tess.primitivePoints.AddXYZ((*record)[0], (*record)[1], (*record)[2]);
}

void CALLBACK endCallback()
{
    emitPrimitive();
    // Emptied here so that the next primitive of the same run starts without old points.
    g_tess.primitivePoints.DeleteAll();
}

void CALLBACK errorCallback(GLenum)
{
    AfxMessageBox(LoadString(kTessellationErrorText), MB_ICONERROR);
}

// GLU asks for a new vertex where contours cross or vertices merge; without this callback such
// input ends in an error. The blend weights are ignored because a record holds only a position.
void CALLBACK combineCallback(GLdouble coords[3], void* [4], GLfloat[4], void** out)
{
    g_tess.combineRecords.push_back({coords[0], coords[1], coords[2]});
    *out = &g_tess.combineRecords.back();
}

void feedContour(GLUtesselator* tess, const CContour3D& contour)
{
    gluTessBeginContour(tess);
    // The last point is skipped: a closed contour repeats its first point there, and GLU closes
    // the outline itself. A square stored as five points feeds four.
    for (int i = 0; i + 1 < int(contour.size()); ++i) {
        const CPoint3D& p = *PtrArrayGetAt(contour, i);
        g_tess.vertexRecords.push_back({p.x, p.y, p.z});
        VertexRecord* record = &g_tess.vertexRecords.back();
        // The record is passed twice, as the coordinates and as the opaque pointer that
        // vertexCallback gets back.
        gluTessVertex(tess, record->data(), record);
    }
    gluTessEndContour(tess);
}

void freeRecords()
{
    g_tess.vertexRecords.clear();
    g_tess.combineRecords.clear();
    g_tess.primitivePoints.DeleteAll();
}

// Steps common to both tessellator runs: the contours are fed in order.
void runTessellator(const std::vector<const CContour3D*>& contours, GLdouble windingRule)
{
    TessClearState();
    GLUtesselator* tess = gluNewTess();
    if (tess) {
        gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(beginCallback));
        gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(vertexCallback));
        gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(endCallback));
        gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(errorCallback));
        gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(combineCallback));
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, windingRule);
        gluTessBeginPolygon(tess, nullptr);
        for (const CContour3D* c : contours)
            feedContour(tess, *c);
        gluTessEndPolygon(tess);
        gluDeleteTess(tess);
    }
    // Only after the polygon has ended, since until then GLU may still deliver pointers to these
    // records.
    freeRecords();
    TessResultTriangles.InvalidateCaches();
    TessResultTriangles.RepairFlatTriangles();
}

} // namespace

void TessClearState()
{
    freeRecords();
    ObjArrayDeleteAll(TessResultTriangles);
    TessResultTriangles.InvalidateCaches();
}

void TessResetState()
{
    TessClearState();
}

bool ContourMatchesTriangle(const CContour3D& contour, const CTriangle3D* ref)
{
    if (!ref)
        return false;
    // Both directions are needed: this loop makes sure no corner of the triangle is cut off, the
    // next one that no contour point lies off its edges.
    for (const CPoint3D& v : ref->vertices) {
        bool found = false;
        for (const auto& p : contour)
            if (v.ManhattanDistanceTo(*p) < 1e-10) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    for (const auto& p : contour)
        if (!ref->IsPointOnEdge(*p))
            return false;
    return true;
}

void FanContourAroundTriangle(const CContour3D& contour, const CTriangle3D& ref)
{
    // Since all contour points lie on the edges, a fan from a corner would give flat triangles
    // along the two edges meeting there; the centroid avoids that. A contour with one extra point
    // on an edge gives four triangles.
    CPoint3D c = ref.GetCentroid();
    c.flag = 0;
    for (int i = 0; i + 1 < int(contour.size()); ++i) {
        CTriangle3D* t = TessResultTriangles.AddNew();
        t->vertices[0] = *PtrArrayGetAt(contour, i);
        t->vertices[1] = *PtrArrayGetAt(contour, i + 1);
        t->vertices[2] = c;
    }
}

int TriangulateContours(CContourSet* set, const CTriangle3D* ref)
{
    if (ref) {
        if (set->size() == 1 && ContourMatchesTriangle(*PtrArrayGetAt(*set, 0), ref)) {
            FanContourAroundTriangle(*PtrArrayGetAt(*set, 0), *ref);
            return 1;
        }
        set->RemoveFacingAway(ref->GetNormal());
    }
    // Collected after the removal above, which changes the caller's set and would leave pointers
    // to deleted contours.
    std::vector<const CContour3D*> contours;
    for (const auto& c : *set)
        contours.push_back(c.get());
    runTessellator(contours, GLU_TESS_WINDING_NONZERO);
    return 1;
}

int TessTriangulateContour(const CContour3D* contour, const CContourSet* holes)
{
    std::vector<const CContour3D*> contours{contour};
    if (holes)
        for (const auto& c : *holes)
            contours.push_back(c.get());
    // A region is filled where its winding number is above zero. A hole must therefore run against
    // the outer contour: 1 - 1 = 0 leaves it empty.
    runTessellator(contours, GLU_TESS_WINDING_POSITIVE);
    return 1;
}

int TriangulateContour(CContour3D* contour, const CTriangle3D* ref, bool forceSplit)
{
    if (ref && ContourMatchesTriangle(*contour, ref)) {
        FanContourAroundTriangle(*contour, *ref);
        return 1;
    }
    if (contour->HasCollinearVertex() || forceSplit) {
        if (contour->TriangulatePolygon(&TessResultTriangles))
            return 1;
    }
    // Also reached when the split fails; the run clears the result list first, so nothing from
    // that attempt remains.
    return TessTriangulateContour(contour, nullptr);
}
