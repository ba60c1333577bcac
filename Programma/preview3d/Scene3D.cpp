/*
 * Holds the scene's groups of objects and derives from them the extents, centre and highest pass.
 * Groups create their lists with the scene as owner, and the group list hands out plain pointers
 * while keeping ownership. ComputeBounds does not run by itself when objects change, so it must be
 * called again before the bounds, centre or axis size are used.
 */
#include "preview3d/Scene3D.h"

#include <algorithm>
#include <memory>

namespace {

constexpr float kMinAxisSize = 20.0f;

} // namespace

Matrix4 IdentityMatrix4()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

CSceneGroup::CSceneGroup(CScene3D* owner)
    : meshes(owner), primitives(owner), rasters(owner), surfaces(owner), m_owner(owner)
{
}

void CSceneGroup::Clear()
{
    meshes.clear();
    primitives.clear();
    rasters.clear();
    surfaces.clear();
}

bool CSceneGroup::IsEmpty() const
{
    return meshes.empty() && primitives.empty() && rasters.empty() && surfaces.empty();
}

CSceneGroup* CSceneGroupList::FindOrAdd(const std::string& name)
{
    // Names must match exactly, including case; the first match wins.
    for (const auto& g : *this)
        if (g->name == name)
            return g.get();
    CSceneGroup* g = AddNew();
    g->name = name;
    return g;
}

CSceneGroup* CSceneGroupList::AddNew()
{
    push_back(std::make_unique<CSceneGroup>(m_owner));
    return back().get();
}

CScene3D::CScene3D()
    : groups(this), world(IdentityMatrix4()), projection(IdentityMatrix4()), view(IdentityMatrix4())
{
}

// Pictures are left out, so a background image does not widen the bounds. A scene without points
// keeps the range 0 to 1000 on each axis, with its centre at 500.
void CScene3D::ComputeBounds()
{
    maxPass = 0;
    bool found = false;
    double b[6] = {0, 1000, 0, 1000, 0, 1000};
    auto extend = [&](double x, double y, double z) {
        // The first point replaces the default range; otherwise a model from 5000 to 6000 would
        // get bounds that start at 0.
        if (!found) {
            b[0] = b[1] = x;
            b[2] = b[3] = y;
            b[4] = b[5] = z;
            found = true;
            return;
        }
        b[0] = std::min(b[0], x);
        b[1] = std::max(b[1], x);
        b[2] = std::min(b[2], y);
        b[3] = std::max(b[3], y);
        b[4] = std::min(b[4], z);
        b[5] = std::max(b[5], z);
    };
    for (const auto& g : groups) {
        for (const auto& m : g->meshes) {
            maxPass = std::max(maxPass, m->pass);
            for (const auto& t : m->triangles)
                for (const CPoint3D& v : t->vertices)
                    extend(v.x, v.y, v.z);
        }
        for (const auto& p : g->primitives) {
            maxPass = std::max(maxPass, p->pass);
            for (const auto& v : p->points)
                extend(v->x, v->y, v->z);
        }
        for (const auto& s : g->surfaces) {
            maxPass = std::max(maxPass, s->pass);
            if (const CTriangleList* source = s->GetSource())
                for (const auto& t : *source) {
                    // The two opposite corners of a triangle's box are enough to extend all six
                    // limits.
                    CBox3D box = t->GetBounds();
                    extend(box.minX, box.minY, box.minZ);
                    extend(box.maxX, box.maxY, box.maxZ);
                }
        }
    }
    if (!found) {
        b[0] = b[2] = b[4] = 0;
        b[1] = b[3] = b[5] = 1000;
    }
    for (int i = 0; i < 6; ++i)
        bounds[size_t(i)] = float(b[i]);
    for (int i = 0; i < 3; ++i)
        centre[size_t(i)] = float((b[2 * i] + b[2 * i + 1]) / 2);
}

void CScene3D::SetAlpha(int a)
{
    // Kept within one byte: 300 becomes 255 and -5 becomes 0.
    alpha = std::clamp(a, 0, 255);
    ++displayVersion;
}

void CScene3D::SetTransparentPlans(int flag)
{
    transparentPlans = flag ? 1 : 0;
    ++displayVersion;
}

float CScene3D::GetAxisSize() const
{
    // A fifteenth of the largest extent: 1500 gives 100, while anything below 300 gets the minimum
    // of 20.
    float extent = std::max({bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4]});
    float s = float(extent * 0.06666666666666667);
    return s < kMinAxisSize ? kMinAxisSize : s;
}

// Clears only the matrices and caption; groups, bounds and display settings stay.
void CScene3D::ResetDeviceState()
{
    world = projection = view = IdentityMatrix4();
    caption.clear();
}
