/*
 * Packs normals into 30 bits and back, expands colours into floats and cuts a path into runs of
 * one kind; packing and unpacking share the scale of 511.
 */
#include "common/SceneTypes.h"

#include <algorithm>
#include <cmath>

namespace {

uint32_t packComponent(float v)
{
    // NaN differs from itself; clamp would pass it on to lround, so it becomes 0 here.
    if (!(v == v))
        v = 0.0f;
    int i = int(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
    return uint32_t(i) & 0x3FFu;
}

float unpackComponent(uint32_t bits)
{
    int i = int(bits & 0x3FFu);
    // Restores the sign: -1 is packed as 513, and 513 - 1024 = -511 gives -1 again.
    if (i >= 512)
        i -= 1024;
    return std::max(-1.0f, float(i) / 511.0f);
}

} // namespace

uint32_t PackNormal(float nx, float ny, float nz)
{
    return packComponent(nx) | packComponent(ny) << 10 | packComponent(nz) << 20;
}

void UnpackNormal(uint32_t packed, float* nx, float* ny, float* nz)
{
    *nx = unpackComponent(packed);
    *ny = unpackComponent(packed >> 10);
    *nz = unpackComponent(packed >> 20);
}

void ColorTimes(uint32_t rgb, float f, float a, float out[4])
{
    out[0] = float((rgb >> 16) & 0xFF) * f;
    out[1] = float((rgb >> 8) & 0xFF) * f;
    out[2] = float(rgb & 0xFF) * f;
    out[3] = a;
}

std::vector<SimPathRun> SplitPathRuns(int n, const std::function<bool(int i)>& segmentRapid)
{
    std::vector<SimPathRun> runs;
    if (n < 0)
        return runs;
    bool rapid = true;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        bool kind = segmentRapid(i);
        if (kind != rapid) {
            // Covers vertices start to i + 1, so a path beginning with a cut first yields a rapid
            // run of vertices 0 and 1.
            runs.push_back({start, i + 2 - start, rapid});
            rapid = kind;
            start = i;
        }
    }
    runs.push_back({start, n - start + 1, rapid});
    return runs;
}
