/*
 * Turns a four-axis job into the vertices, materials and eye point for drawing it.
 * MakeFourAxisMapping comes first: the Build functions and WireAt place their points through the
 * mapping it returns and give an empty result when it is not valid. BuildPaths4, PathRuns4 and
 * WireAt also turn away paths that samePathLengths rejects, since point k of one carriage belongs
 * with point k of the other. Nothing is kept between calls, so a changed job or scale needs a new
 * mapping and new vertices.
 */
#include "common/FourAxisScene.h"

#include "common/SimJob4.h"

#include <cmath>

const SimMaterial kMaterialAxes4 = {{0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}};
const SimMaterial kMaterialRapid4 = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
const SimMaterial kMaterialCut4 = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {0.7f, 0, 0, 1}};
const SimMaterial kMaterialSurfaceFront = {{0.5f, 0, 0, 0}, {0.5f, 0, 0, 0}, {1, 0, 0, 0}, {0.3f, 0, 0, 0}};
const SimMaterial kMaterialSurfaceBack = {{0, 0, 0.5f, 0}, {0, 0, 0.5f, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}};
const SimMaterial kMaterialWire4 = {{0, 1, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 0}};
const SimMaterial kMaterialAreas = {{1, 1, 1, 0.1f}, {1, 1, 1, 0.1f}, {0, 0, 0, 1}, {0.2f, 0.2f, 0.2f, 1}};

SimMaterial BlockMaterial4(uint32_t blockColor)
{
    SimMaterial m = {{1, 1, 1, 0.25f}, {1, 1, 1, 0.25f}, {0, 0, 0, 1}, {}};
    // The factor 1/255 brings a colour channel of 255 to 1.0, the range of the other material
    // values.
    ColorTimes(blockColor, 1.0f / 255, 1, m.emissive);
    return m;
}

// The mapping keeps its default s of 0, and so stays invalid, until every input has passed.
// Testing !(s > 0) also turns away a NaN scale, and an infinite one is caught below because it
// makes x0, y0 and z0 infinite or NaN.
FourAxisMapping MakeFourAxisMapping(const CSimJob4& job)
{
    FourAxisMapping map;
    double s = job.GetSceneScale();
    // No block or no span would divide by zero: nothing is drawn, as for no job.
    if (!job.m_bLoaded || !(s > 0) || !(job.m_dSpan > 0) || !std::isfinite(job.m_dSpan))
        return map;
    double x0 = s * job.HeaderFloat(CSimJob4::slotSceneX);
    double y0 = s * job.HeaderFloat(CSimJob4::slotSceneY);
    double z0 = s * job.HeaderFloat(CSimJob4::slotSceneZ);
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(z0))
        return map;
    map.s = s;
    map.x0 = x0;
    map.y0 = y0;
    map.z0 = z0;
    map.h = job.m_dHalfSpan;
    return map;
}

// Each carriage gets two arrows 0.5 units long, labelled with letters made of line strokes: X
// along scene y and Y along negative z, where the mapping's Left and Right put a path point's x
// and y. Vertices 0 to 19 hold the two X arrows, 20 to 39 the two Y arrows.
std::vector<SimVertex> BuildAxes4(const CSimJob4&, const FourAxisMapping& map)
{
    std::vector<SimVertex> v;
    if (!map.valid())
        return v;
    float z0 = float(map.z0), y0 = float(map.y0);
    SimVertex origins[2] = {{float(map.x0 - map.s * map.h), y0, z0}, {float(map.x0 + map.s * map.h), y0, z0}};
    auto line = [&v](SimVertex p, float dx1, float dy1, float dz1, float dx2, float dy2, float dz2) {
        v.push_back({p.x + dx1, p.y + dy1, p.z + dz1});
        v.push_back({p.x + dx2, p.y + dy2, p.z + dz2});
    };
    for (const SimVertex& o : origins) {
        SimVertex a{o.x, o.y + 0.5f, o.z};
        v.push_back(o), v.push_back(a);
        line(a, 0, 0, 0, 0.05f, -0.05f, 0);
        line(a, 0, 0, 0, -0.05f, -0.05f, 0);
        line(a, 0.04f, 0.05f, 0, -0.04f, 0.15f, 0);
        line(a, -0.04f, 0.05f, 0, 0.04f, 0.15f, 0);
    }
    for (const SimVertex& o : origins) {
        SimVertex b{o.x, o.y, o.z - 0.5f};
        v.push_back(o), v.push_back(b);
        line(b, 0, 0, 0, -0.05f, 0, 0.05f);
        line(b, 0, 0, 0, 0.05f, 0, 0.05f);
        line(b, 0, 0, -0.1f, -0.025f, 0, -0.15f);
        line(b, -0.025f, 0, -0.05f, 0.025f, 0, -0.15f);
    }
    return v;
}

std::vector<SimColorVertex> BuildBlock4(const CSimJob4& job, const FourAxisMapping& map, uint32_t blockColor)
{
    std::vector<SimColorVertex> v;
    if (!map.valid())
        return v;
    double s = map.s;
    float xl = float(map.x0 + s * job.m_dLeftFace);
    float xr = float(map.x0 + s * job.m_dRightFace);
    double dx = job.HeaderFloat(CSimJob4::slotDx), le = job.HeaderFloat(CSimJob4::slotLe);
    double dy = job.HeaderFloat(CSimJob4::slotDy), hh = job.HeaderFloat(CSimJob4::slotH);
    // With s 0.01, map.y0 -0.6, dx 10 and le 100 the block runs from y1 = -0.5 to y2 = 0.5.
    float y1 = float(map.y0 + s * dx), y2 = float(map.y0 + s * (dx + le));
    double e =
        s * (double(job.HeaderFloat(CSimJob4::slotSceneZ)) - job.HeaderFloat(CSimJob4::slotBlockShift));
    // Heights grow towards negative z, so zt is the smaller value: e 0, s 0.01, dy 10 and hh 50
    // give zb -0.1 and zt -0.6.
    float zb = float(e - s * dy), zt = float(e - s * (dy + hh));
    uint32_t light = ColorWithAlpha(blockColor, 64);
    uint32_t dense = ColorWithAlpha(blockColor, 160);
    // Corners must come in strip order. Odd ones take the denser colour, so the four upright faces
    // shade from light at the bottom to dense at the top, and the two flat ones from y1 to y2.
    auto face = [&](const float(&c)[4][3], float nx, float ny, float nz) {
        for (int i = 0; i < 4; ++i)
            v.push_back({c[i][0], c[i][1], c[i][2], nx, ny, nz, i % 2 ? dense : light});
    };
    face({{xl, y1, zb}, {xl, y2, zb}, {xr, y1, zb}, {xr, y2, zb}}, 0, 0, -1);
    face({{xl, y1, zt}, {xl, y2, zt}, {xr, y1, zt}, {xr, y2, zt}}, 0, 0, -1);
    face({{xl, y2, zb}, {xl, y2, zt}, {xr, y2, zb}, {xr, y2, zt}}, 0, -1, 0);
    face({{xl, y1, zb}, {xl, y1, zt}, {xr, y1, zb}, {xr, y1, zt}}, 0, -1, 0);
    face({{xr, y1, zb}, {xr, y1, zt}, {xr, y2, zb}, {xr, y2, zt}}, 1, 0, 0);
    face({{xl, y1, zb}, {xl, y1, zt}, {xl, y2, zb}, {xl, y2, zt}}, -1, 0, 0);
    return v;
}

namespace {

// The normal is (b - a) x (c - a) scaled to length 1, so the order of the corners decides its
// side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). Corners on one line leave it at zero instead of
// dividing by zero.
void triangle(std::vector<SimColorVertex>& out, const SimVertex& a, const SimVertex& b, const SimVertex& c,
              uint32_t color)
{
    double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len > 0)
        nx /= len, ny /= len, nz /= len;
    for (const SimVertex* p : {&a, &b, &c})
        out.push_back({p->x, p->y, p->z, float(nx), float(ny), float(nz), color});
}

bool samePathLengths(const CSimJob4& job)
{
    return job.m_bLoaded && job.m_leftPath.size() == job.m_rightPath.size() && !job.m_leftPath.empty();
}

} // namespace

FourAxisPaths BuildPaths4(const CSimJob4& job, const FourAxisMapping& map)
{
    FourAxisPaths out;
    if (!map.valid() || !samePathLengths(job))
        return out;
    int n = job.m_leftPath.GetCount();
    double s = map.s;
    // t1 and t2 are the fractions of the wire, counted from the left carriage, at which it meets
    // the two faces. With a span of 1000, slotL 200 and slotR 300 they are 0.2 and 0.7, so
    // carriage points at x 10 and 20 give 12 and 17 on the faces.
    double t1 = job.HeaderFloat(CSimJob4::slotL) / job.m_dSpan;
    double t2 = 1 - job.HeaderFloat(CSimJob4::slotR) / job.m_dSpan;
    // The tracks lie 0.002 units outside the block, so that they do not share a plane with its
    // faces.
    float xlf = float(map.x0 + s * job.m_dLeftFace - 0.002);
    float xrf = float(map.x0 + s * job.m_dRightFace + 0.002);
    for (int k = 0; k < n; ++k) {
        const CCarriagePoint& l = *job.m_leftPath.GetAt(k);
        const CCarriagePoint& r = *job.m_rightPath.GetAt(k);
        out.left.push_back(map.Left(l.x, l.y));
        out.right.push_back(map.Right(r.x, r.y));
        double fx1 = l.x + t1 * (r.x - l.x), fy1 = l.y + t1 * (r.y - l.y);
        double fx2 = l.x + t2 * (r.x - l.x), fy2 = l.y + t2 * (r.y - l.y);
        out.leftFace.push_back({xlf, float(map.y0 + s * fx1), float(-s * fy1)});
        out.rightFace.push_back({xrf, float(map.y0 + s * fx2), float(-s * fy2)});
    }
    // The flag of point k describes the move from k - 1 to k. Each move adds six vertices to both
    // surfaces, a positioning move too, which keeps move k at vertices 6(k - 1) to 6k - 1.
    for (int k = 1; k < n; ++k) {
        if (job.m_leftPath.GetAt(k)->flag != 0) {
            // A positioning move cuts nothing: its triangles are degenerate.
            out.surfaceFront.insert(out.surfaceFront.end(), 6, SimColorVertex{});
            out.surfaceBack.insert(out.surfaceBack.end(), 6, SimColorVertex{});
            continue;
        }
        // These references stay good because leftFace and rightFace no longer grow; triangle()
        // appends only to the surface vectors.
        const SimVertex &lf0 = out.leftFace[size_t(k) - 1], &lf1 = out.leftFace[size_t(k)];
        const SimVertex &rf0 = out.rightFace[size_t(k) - 1], &rf1 = out.rightFace[size_t(k)];
        triangle(out.surfaceFront, lf0, rf1, lf1, kSurfaceFrontColor);
        triangle(out.surfaceFront, lf0, rf0, rf1, kSurfaceFrontColor);
        // The same two triangles with their corners in reverse order, which turns the normals to
        // the other side.
        triangle(out.surfaceBack, lf0, lf1, rf1, kSurfaceBackColor);
        triangle(out.surfaceBack, lf0, rf1, rf0, kSurfaceBackColor);
    }
    double maxX = job.HeaderFloat(CSimJob4::slotMaxX), maxY = job.HeaderFloat(CSimJob4::slotMaxY);
    float y0 = float(map.y0), y1 = float(map.y0 + s * maxX);
    float z0 = float(map.z0), z1 = float(map.z0 - s * maxY);
    // One upright rectangle per carriage, 0.001 units beyond the wire's end, its corners in strip
    // order.
    for (float x : {float(map.x0 - s * map.h - 0.001), float(map.x0 + s * map.h + 0.001)}) {
        for (const auto& p :
             {SimVertex{x, y0, z0}, SimVertex{x, y0, z1}, SimVertex{x, y1, z0}, SimVertex{x, y1, z1}})
            out.areas.push_back({p.x, p.y, p.z, 1, 0, 0, kAreasColor});
    }
    out.built = true;
    return out;
}

std::vector<SimPathRun> PathRuns4(const CSimJob4& job, int step)
{
    if (!samePathLengths(job) || step < 0 || step > job.GetLastStep())
        return {};
    // Segment i joins points i and i + 1, and its kind is stored at its end point, hence the i +
    // 1.
    return SplitPathRuns(step, [&job](int i) { return job.m_leftPath.GetAt(i + 1)->flag == 1; });
}

std::optional<std::pair<SimVertex, SimVertex>> WireAt(const CSimJob4& job, const FourAxisMapping& map,
                                                      int step)
{
    if (!map.valid() || !samePathLengths(job) || step < 0 || step > job.GetLastStep())
        return std::nullopt;
    // The wire is drawn at full length, between the carriages and not just between the block's
    // faces.
    const CCarriagePoint& l = *job.m_leftPath.GetAt(step);
    const CCarriagePoint& r = *job.m_rightPath.GetAt(step);
    return std::make_pair(map.Left(l.x, l.y), map.Right(r.x, r.y));
}

// Nearer the viewer means a smaller z: with s 0.01 and a top of 60 the eye is at z -5.6. An
// invalid mapping has s 0, which leaves it at -5.
SimVertex EyeFourAxis(const CSimJob4& job, const FourAxisMapping& map)
{
    double top = double(job.HeaderFloat(CSimJob4::slotH)) + job.HeaderFloat(CSimJob4::slotDy);
    return {0, 0, float(-5 - map.s * top)};
}
