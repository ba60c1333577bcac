/*
 * Packs a cut into a binary job in memory and hands it to the 3D viewer. The fields carry no
 * names, so their order and widths are the format and must not change on one side alone. Lengths
 * are converted while writing, to match the unit flag near the start.
 */
#include "hotwire/Simulator4Job.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/MioMemFile.h"
#include "core/PointList.h"
#include "core/SimulatorService.h"
#include "hotwire/FoamCutValues.h"
#include "hotwire/HotwireUnits.h"

#include <cstdint>

namespace {

// The animation's subdivision step, millimetres.
constexpr double kAnimationStep = 5.0;

// Single lengths are stored as float, whereas path coordinates keep double precision.
void WriteLength(CMioMemFile& job, double millimetres)
{
    WriteFloatLE(&job, float(ToDisplayLength(millimetres)));
}

// The count comes first so that a reader knows how many points follow; an empty path is just a
// zero count.
void WritePath(CMioMemFile& job, const CPointList& path)
{
    WriteUInt32LE(&job, uint32_t(path.size()));
    for (const auto& point : path) {
        WriteDoubleLE(&job, ToDisplayLength(point->x));
        WriteDoubleLE(&job, ToDisplayLength(point->y));
        WriteByte(&job, point->flag);
    }
}

} // namespace

void WriteSimulator4Job(CMioMemFile& job, const CPointList& left, const CPointList& right,
                        const CFoamCutValues& v)
{
    WriteLengthPrefixedString(&job, "v1.00");
    WriteInt32LE(&job, int32_t(1));
    WriteInt32LE(&job, int32_t(IsInchMode() ? 1 : 0));
    WriteLength(job, v.W);
    WriteLength(job, v.Le);
    WriteLength(job, v.H);
    WriteLength(job, v.OX);
    WriteLength(job, v.OY);
    // These zeros hold their places in the layout; without them every later field would shift.
    for (int reserved = 0; reserved < 3; ++reserved)
        WriteInt32LE(&job, int32_t(0));
    WriteLength(job, v.L);
    WriteLength(job, v.R);
    WriteLength(job, 0.0);
    WriteLength(job, 0.0);
    WriteLength(job, v.MaxX);
    WriteLength(job, v.MaxY);
    WriteInt32LE(&job, int32_t(1));
    WriteLength(job, kAnimationStep);
    WritePath(job, left);
    WritePath(job, right);
}

// The job buffer is local, so it lasts only until the viewer call returns.
int SendCutToSimulator4(const CPointList& left, const CPointList& right, const CFoamCutValues& values)
{
    CMioMemFile job(100000);
    WriteSimulator4Job(job, left, right, values);
    return Run3DViewer(job, "TavroSim4", "TavroSim4");
}
