// Closed outlines into 3D faces: caps through the GLU tessellator (no GL
// context needed) and side walls between two levels.
#include "core/MessageService.h"
#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "drawing/element/EntityOps.h"
#include "drawing/element/PolylineBuild.h"
#include "preview3d/SceneObjects.h"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#ifndef CALLBACK
#define CALLBACK
#endif

namespace {

// Turns closed outlines into triangle objects appended to the caller's list. TessellateAndExtrude
// prepares one shared state and the tessellator, then walks the outlines at the base level and
// again at the far level through ExtrudeOutlines. ExtrudeContour writes wall triangles straight to
// the list and feeds the cap contour to GLU, whose callbacks add the cap objects. The callbacks
// reach the list, colour value, side flag and normal only through that state, so these must be set
// before a polygon is opened.
constexpr double kZero = 1e-7;
constexpr int kTessellationError = 64159;

// What the callbacks reach while one call runs; the calls are not reentrant.
struct TessellationState {
    CPolyline3DList* out = nullptr;
    int capValue = 0;
    int sideFlag = 0;
    CPoint3D normal;
    // Points at the object opened by the latest OnBegin; the output list holds it.
    CPolyline3D* current = nullptr;
    // GLU keeps the pointers it is given until the polygon ends. Each vertex has its own
    // allocation, so growth of the vector does not move the coordinates.
    std::vector<std::unique_ptr<std::array<double, 3>>> vertices;
    std::vector<std::unique_ptr<std::array<double, 3>>> combined;
};

TessellationState& State()
{
    static TessellationState state;
    return state;
}

// The plane decides which axis receives w, the extrusion level: y for 1 and 4, x for 3 and 5, z
// otherwise. The two planes of a pair differ in the order of u and v. Plane 1 maps (2, 3, 5) to
// (2, 5, 3).
CPoint3D MapPlaneCoords(int plane, double u, double v, double w)
{
    switch (plane) {
    case 1:
        return CPoint3D(u, w, v);
    case 2:
        return CPoint3D(v, u, w);
    case 3:
        return CPoint3D(w, u, v);
    case 4:
        return CPoint3D(v, w, u);
    case 5:
        return CPoint3D(w, v, u);
    default:
        return CPoint3D(u, v, w);
    }
}

// Has to name the same axis that MapPlaneCoords gives to w; change both together.
CPoint3D PlaneNormal(int plane)
{
    switch (plane) {
    case 1:
    case 4:
        return CPoint3D(0, 1, 0);
    case 3:
    case 5:
        return CPoint3D(1, 0, 0);
    default:
        return CPoint3D(0, 0, 1);
    }
}

// GLU may split one cap into several runs of triangles, strips and fans, and each run becomes an
// object of its own.
void CALLBACK OnBegin(GLenum type)
{
    TessellationState& s = State();
    CPolyline3D* object = s.out->AddNew();
    object->value = s.capValue;
    object->flip = s.sideFlag;
    object->cullCounterClockwise = s.sideFlag;
    object->mirrorY = 0;
    object->fixedNormal = 1;
    object->normal = s.normal;
    object->kind = type == GL_TRIANGLE_STRIP ? 1 : type == GL_TRIANGLE_FAN ? 2 : 0;
    s.current = object;
}

// The data is the pointer passed as the last argument of gluTessVertex, or the one OnCombine
// returned; both lead to three doubles.
void CALLBACK OnVertex(void* data)
{
    const auto* v = static_cast<const double*>(data);
    if (CPolyline3D* object = State().current)
        object->points.AddXYZ(v[0], v[1], v[2]);
}

void CALLBACK OnEnd() {}

void CALLBACK OnError(GLenum)
{
    AfxMessageBox(kTessellationError, MB_ICONERROR);
}

// GLU asks for a new vertex where edges cross or points merge. It must outlive this call, so the
// state keeps it; the weights are ignored because vertices carry nothing but coordinates.
void CALLBACK OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out)
{
    auto vertex =
        std::make_unique<std::array<double, 3>>(std::array<double, 3>{coords[0], coords[1], coords[2]});
    *out = vertex->data();
    State().combined.push_back(std::move(vertex));
}

struct TessDeleter {
    void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};

// One closed polyline: its wall between the levels and its cap contour.
void ExtrudeContour(CElement* element, GLUtesselator* tess, GkCurve* curve, bool outer, double level,
                    int plane, double height, int wallValue, bool cap)
{
    std::vector<GkVertex> v;
    // Returns before gluTessBeginContour, so an unusable curve leaves no open contour behind.
    if (!PolylineVertices(curve, v) || v.size() < 2)
        return;
    TessellationState& s = State();
    CPolyline3D* wall = nullptr;
    if (std::fabs(height) > kZero) {
        wall = s.out->AddNew();
        wall->value = wallValue;
        wall->kind = 0;
    }
    // Outer outlines run clockwise, holes counter-clockwise.
    const bool clockwise = CurveSignedArea(element, curve, false) > 0;
    // True for an outer outline that is not clockwise and for a hole that is. The opposite
    // directions make the windings cancel inside a hole, which the positive winding rule then
    // leaves open. The curve itself is reversed, so the vertices are read again.
    if (outer == !clockwise) {
        ReverseCurve(element, curve);
        PolylineVertices(curve, v);
    }
    if (cap && tess)
        gluTessBeginContour(tess);
    // Level 10 with height -3 gives a wall from 7 to 10, while the cap stays at level 10.
    const double lower = height < 0 ? level + height : level, upper = height >= 0 ? level + height : level;
    GkPoint last{v[0].x, v[0].y};
    CPoint3D b0 = MapPlaneCoords(plane, last.x, last.y, lower),
             t0 = MapPlaneCoords(plane, last.x, last.y, upper);
    auto capVertex = [&](const GkPoint& p) {
        if (!cap || !tess)
            return;
        const CPoint3D at = MapPlaneCoords(plane, p.x, p.y, level);
        auto vertex = std::make_unique<std::array<double, 3>>(std::array<double, 3>{at.x, at.y, at.z});
        // The same array serves as position and as the data handed back to OnVertex.
        gluTessVertex(tess, vertex->data(), vertex->data());
        s.vertices.push_back(std::move(vertex));
    };
    auto yield = [&](const GkPoint& p) {
        // A skipped point does not become last, so a run of tiny steps is measured from the last
        // kept point and is not lost as a whole.
        if (std::hypot(p.x - last.x, p.y - last.y) < kZero)
            return;
        capVertex(p);
        if (wall) {
            const CPoint3D b1 = MapPlaneCoords(plane, p.x, p.y, lower),
                           t1 = MapPlaneCoords(plane, p.x, p.y, upper);
            // Two triangles per edge, b0 t0 t1 and b0 t1 b1, so every edge adds six points.
            for (const CPoint3D& q : {b0, t0, t1, b0, t1, b1})
                wall->points.AddPoint(q);
            b0 = b1;
            t0 = t1;
        }
        last = p;
    };
    // The first point goes to the cap directly, since yield would drop it for coinciding with
    // last.
    capVertex(last);
    const double pick = ProgramContext().PickTolerance;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const GkPoint a{v[i].x, v[i].y}, e{v[i + 1].x, v[i + 1].y};
        if (std::fabs(v[i].bulge) > 0.0) {
            GkCurvePtr arc(gk_arc_new_bulge(&a, &e, v[i].bulge));
            GkCurvePtr flat(arc ? FlattenCurve(arc.get(), pick / 2) : nullptr);
            std::vector<GkVertex> f;
            if (!flat || !PolylineVertices(flat.get(), f))
                break;
            // Starts at 1 because the flattened arc begins at the point already emitted.
            for (size_t k = 1; k < f.size(); ++k)
                yield({f[k].x, f[k].y});
        } else {
            yield(e);
        }
    }
    if (cap && tess)
        gluTessEndContour(tess);
}

} // namespace

bool CElement::CanTessellate()
{
    switch (m_kind) {
    case ELEM_CIRCLE:
    case ELEM_ELLIPSE:
    case ELEM_SMART_SHAPE:
    case ELEM_REGION:
        return true;
    case ELEM_POLYLINE:
    case ELEM_SPLINE:
        return IsClosed();
    default:
        return false;
    }
}

namespace {

void ExtrudeOutlines(CElement* e, GLUtesselator* tess, double level, int plane, double height, int wallValue,
                     int sideFlag, bool cap)
{
    TessellationState& s = State();
    // OnBegin copies this flag, so it is set before the polygon is opened.
    s.sideFlag = sideFlag;
    const bool polygon = tess && cap;
    if (polygon)
        gluTessBeginPolygon(tess, nullptr);
    switch (e->GetKind()) {
    case ELEM_CIRCLE: {
        // The circle is flattened into a separate curve first, so any reversal acts on that one.
        GkCurvePtr flat(FlattenCurve(e->GetCurve(1), ProgramContext().PickTolerance));
        if (flat)
            ExtrudeContour(e, tess, flat.get(), true, level, plane, height, wallValue, cap);
        break;
    }
    case ELEM_REGION:
        // The outline and its holes share one GLU polygon, otherwise the holes would be filled as
        // caps of their own.
        ExtrudeContour(e, tess, e->GetCurve(1), true, level, plane, height, wallValue, cap);
        if (CElementPayload* payload = e->GetPayload())
            for (int i = 0; i < payload->BoundaryCount(); ++i)
                if (CElement* b = payload->BoundaryAt(i))
                    ExtrudeContour(b, tess, b->GetCurve(1), false, level, plane, height, wallValue, cap);
        break;
    default:
        ExtrudeContour(e, tess, e->GetCurve(0), true, level, plane, height, wallValue, cap);
        break;
    }
    if (polygon)
        gluTessEndPolygon(tess);
}

} // namespace

bool CElement::TessellateAndExtrude(CPolyline3DList* out, double base, double height, int plane, int capValue,
                                    int wallValue, bool baseCap, bool topCap, const std::string& objectName,
                                    int tag)
{
    if (!out || !CanTessellate())
        return false;
    // Remembers where the new objects start, so that objects already in the list keep their name
    // and tag.
    const size_t before = out->size();
    TessellationState& s = State();
    s = TessellationState();
    s.out = out;
    s.capValue = capValue;
    s.normal = PlaneNormal(plane);
    std::unique_ptr<GLUtesselator, TessDeleter> tess;
    if (baseCap || topCap) {
        tess.reset(gluNewTess());
        // Without a tessellator the walls are still built.
        if (tess) {
            gluTessCallback(tess.get(), GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&OnBegin));
            gluTessCallback(tess.get(), GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&OnVertex));
            gluTessCallback(tess.get(), GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&OnEnd));
            gluTessCallback(tess.get(), GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(&OnError));
            gluTessCallback(tess.get(), GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(&OnCombine));
            gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
        }
    }
    const double h = height;
    // The upper of the two levels gets flag 1. With height -3 the base is the upper one, so the
    // two flags swap.
    const int lowerSide = h < -kZero ? 1 : 0, upperSide = h < -kZero ? 0 : 1;
    // This pass makes the whole wall, so it also runs without a base cap when there is a height.
    if (baseCap || std::fabs(h) > kZero)
        ExtrudeOutlines(this, tess.get(), base, plane, h, wallValue, lowerSide, baseCap);
    // Height 0 keeps the second pass from building the wall twice.
    if (topCap || std::fabs(h) > kZero)
        ExtrudeOutlines(this, tess.get(), base + h, plane, 0.0, wallValue, upperSide, topCap);
    // The tessellator is deleted before the vertex arrays it was given.
    tess.reset();
    s = TessellationState();
    // An empty name leaves the tag unset as well.
    if (!objectName.empty()) {
        for (size_t i = before; i < out->size(); ++i) {
            (*out)[i]->name = objectName;
            (*out)[i]->tag = tag;
        }
    }
    return true;
}
