#pragma once

#include "core/Triangle3D.h"
#include "preview3d/StlMesh.h"

#include <cmath>
#include <map>
#include <tuple>

// Whether a mesh is a closed, consistently oriented surface: every directed
// edge used once and its opposite once; its signed volume.
using VertexKey = std::tuple<long long, long long, long long>;

inline VertexKey VertexKeyOf(const CPoint3D& p)
{
    // Shared vertices are copies of the same wire points: a micrometre grid
    // keeps them together and nothing else.
    return {std::llround(p.x * 1e6), std::llround(p.y * 1e6), std::llround(p.z * 1e6)};
}

struct Closure {
    int edges = 0;
    int unpaired = 0; // directed edges without their opposite, or used twice the same way
    double volume = 0;
};

inline Closure CheckClosed(const CStlMesh& mesh)
{
    std::map<std::pair<VertexKey, VertexKey>, int> directed;
    Closure c;
    for (const auto& t : mesh.triangles) {
        const CPoint3D* v = t->vertices;
        for (int k = 0; k < 3; ++k)
            ++directed[{VertexKeyOf(v[k]), VertexKeyOf(v[(k + 1) % 3])}];
        c.volume +=
            (v[0].x * (v[1].y * v[2].z - v[2].y * v[1].z) - v[1].x * (v[0].y * v[2].z - v[2].y * v[0].z) +
             v[2].x * (v[0].y * v[1].z - v[1].y * v[0].z)) /
            6;
    }
    for (const auto& [edge, count] : directed) {
        ++c.edges;
        auto opposite = directed.find({edge.second, edge.first});
        if (count != 1 || opposite == directed.end() || opposite->second != 1)
            ++c.unpaired;
    }
    return c;
}
