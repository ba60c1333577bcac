#include "SampleRoad.h"

#include "common/Admesh.h"
#include "fuselage/mould/MouldSettings.h"
#include "fuselage/project/Progetto.h"
#include "preview3d/StlMesh.h"

#include <algorithm>
#include <cmath>

// The moulds of every kind, with the block the export dialog proposes:
// admesh finds each STL file closed, one part, consistently oriented and
// of positive volume.
TEST_F(SampleRoad, MouldsAreClosedSolids)
{
    CProgetto& project = Project();
    struct Kind {
        const char* file;
        int half, type, rightSide;
    };
    const Kind kinds[] = {
        {"Mould.stl", 0, CMouldSettings::kClosedShell, 1},
        {"HalfMould_Shell_Right.stl", 1, CMouldSettings::kClosedShell, 1},
        {"HalfMould_OverBlock_Left.stl", 1, CMouldSettings::kOverBlock, 0},
        {"HalfMould_IntoBlock_Right.stl", 1, CMouldSettings::kIntoBlock, 1},
    };
    double lowest = 0, highest = 0;
    project.GetFormersRange(lowest, highest);
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.file);
        CMouldSettings settings;
        settings.half = k.half;
        settings.halfType = k.type;
        settings.rightSide = k.rightSide;
        settings.blockLengthMM = project.LunghezzaMM + 20;
        settings.blockWidthMM = highest - lowest + 20;
        // A block deeper than the half fuselage: a thinner one is refused.
        settings.blockHeightMM = std::max(std::fabs(highest), std::fabs(lowest)) + 20;
        const std::string path = Output(std::string("moulds/") + k.file);
        CStlFile file;
        ASSERT_EQ(project.ExportMould(path, settings, &file), 1);
        const AdmeshReport report = RunAdmesh(path);
        EXPECT_TRUE(report.Clean()) << report.output;
        EXPECT_EQ(report.parts, 1) << report.output;
        EXPECT_EQ(report.facets, int(file.meshes[0]->triangles.size()));
        EXPECT_GT(report.volume, 0) << report.output;
    }
    EXPECT_TRUE(messages.messages.empty());
}
