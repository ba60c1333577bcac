#pragma once

#include "common/SceneTypes.h"

#include <optional>
#include <vector>

class CSimJob4;

// The four-axis scene's mapping: x across the wire from the left carriage to
// the right one, y along the cut centred on the block, heights towards the
// viewer (negative z).
struct FourAxisMapping {
    double s = 0.0; // scene scale
    double x0 = 0.0, y0 = 0.0, z0 = 0.0;
    double h = 0.0; // half span

    // False for a job not loaded or with no block or span: nothing is drawn.
    bool valid() const { return s > 0.0; }
    SimVertex Left(double x, double y) const { return {float(x0 - s * h), float(y0 + s * x), float(-s * y)}; }
    SimVertex Right(double x, double y) const
    {
        return {float(x0 + s * h), float(y0 + s * x), float(-s * y)};
    }
};

FourAxisMapping MakeFourAxisMapping(const CSimJob4& job);

extern const SimMaterial kMaterialAxes4;
extern const SimMaterial kMaterialRapid4;
extern const SimMaterial kMaterialCut4;
extern const SimMaterial kMaterialSurfaceFront;
extern const SimMaterial kMaterialSurfaceBack;
extern const SimMaterial kMaterialWire4;
extern const SimMaterial kMaterialAreas;
SimMaterial BlockMaterial4(uint32_t blockColor);

// Vertex colours of the cut surface's sides.
constexpr uint32_t kSurfaceFrontColor = 0x00FFA000; // orange, alpha 0
constexpr uint32_t kSurfaceBackColor = 0x0000F0FF;  // light blue, alpha 0
constexpr uint32_t kAreasColor = 0xA0101010;        // dark grey, alpha 160

// The axes at both carriages: 40 vertices, 20 separate lines.
std::vector<SimVertex> BuildAxes4(const CSimJob4& job, const FourAxisMapping& map);
// The foam block: 6 faces of 4 vertices, each a strip of two triangles, in the
// order bottom, top, far end, near end, right face, left face.
std::vector<SimColorVertex> BuildBlock4(const CSimJob4& job, const FourAxisMapping& map, uint32_t blockColor);

// The carriage paths, the wire's tracks on the block's faces, the swept
// surface and the carriages' areas of travel. Not built for paths of
// different or zero length.
struct FourAxisPaths {
    std::vector<SimVertex> left, right, leftFace, rightFace;
    std::vector<SimColorVertex> surfaceFront, surfaceBack; // 2 (n - 1) triangles each
    std::vector<SimColorVertex> areas;                     // 2 strips of 4
    bool built = false;
};
FourAxisPaths BuildPaths4(const CSimJob4& job, const FourAxisMapping& map);

// The runs of the paths drawn up to the step; empty outside 0..last.
std::vector<SimPathRun> PathRuns4(const CSimJob4& job, int step);
// The wire at the step: the two carriage points; none outside 0..last or for
// paths of different lengths.
std::optional<std::pair<SimVertex, SimVertex>> WireAt(const CSimJob4& job, const FourAxisMapping& map,
                                                      int step);

// The eye of the camera: 5 units above the block's top.
SimVertex EyeFourAxis(const CSimJob4& job, const FourAxisMapping& map);
