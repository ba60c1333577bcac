#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Vertex layouts of the simulator scenes, as the renderer uploads them.
struct SimVertex {
    float x, y, z;
};

// Position, normal and a colour 0xAARRGGBB (alpha in the top byte).
struct SimColorVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
};

// Position and a normal packed as signed 10-bit x, y, z (bits 0, 10, 20):
// 16 bytes a vertex keeps the machined surface of a large grid affordable.
struct SimMeshVertex {
    float x, y, z;
    uint32_t normal;
};

static_assert(sizeof(SimVertex) == 12 && sizeof(SimColorVertex) == 28 && sizeof(SimMeshVertex) == 16);

uint32_t PackNormal(float nx, float ny, float nz);
void UnpackNormal(uint32_t packed, float* nx, float* ny, float* nz);

// Colours are kept as 0x00RRGGBB; a vertex colour adds the alpha byte.
inline uint32_t ColorWithAlpha(uint32_t rgb, uint8_t alpha)
{
    return (rgb & 0xFFFFFFu) | uint32_t(alpha) << 24;
}

// A material's red, green, blue and alpha terms.
struct SimMaterial {
    float diffuse[4];
    float ambient[4];
    float specular[4];
    float emissive[4];
};

// The red, green and blue bytes of a 0x00RRGGBB colour times f, alpha a.
void ColorTimes(uint32_t rgb, float f, float a, float out[4]);

// Vertices drawn as line strips: strip j runs from the previous end to
// stripEnds[j] (cumulative vertex counts).
struct SimLineStrips {
    std::vector<SimVertex> vertices;
    std::vector<uint32_t> stripEnds;
};

// A run of a path drawn as one line strip in one material.
struct SimPathRun {
    int first; // first vertex
    int count; // vertices
    bool rapid;
};

// The runs of a path drawn up to vertex n: a run ends where the kind of the
// segment i to i+1 (segmentRapid(i)) changes, and the next run starts again at
// vertex i, so the changing segment is drawn by both runs, the later on top.
// The walk starts with the rapid kind.
std::vector<SimPathRun> SplitPathRuns(int n, const std::function<bool(int i)>& segmentRapid);
