#include "SampleRoad.h"

#include "cam/export/ExportCamSettings.h"
#include "cam/post/templates/PostProcessor.h"
#include "cam/window/CamHandOver.h"
#include "cam/window/MaterialSetup.h"
#include "cam/window/ToolpathOutput.h"
#include "common/Rs274Motions.h"
#include "common/Rs274Peer.h"
#include "common/ToolLookup.h"
#include "core/ProgramGlobals.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/geos/GeosContext.h"
#include "fuselage/export/CamParts.h"
#include "fuselage/export/NestingEngine.h"
#include "fuselage/export/PartsLayout.h"
#include "fuselage/project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <set>

// The sample's parts-milling export with the wizard's defaults and a 3 mm
// flat end mill: each sheet handed over as Finish does, its toolpaths
// written as "Save Toolpaths in Machining code" writes them, and the
// program read back by rs274.
namespace {

constexpr double kToolRadius = 1.5;

// One sheet as written: its parts, its entry lines and the program's steps.
struct Sheet {
    std::vector<GeosGeometryPtr> parts;
    std::vector<GeosGeometryPtr> entries;
    std::vector<Motion> motions;
    double stockTop = 0, safeZ = 0;
};

class CamExportSafety : public SampleRoad
{
protected:
    std::vector<Sheet> ExportSample()
    {
        std::vector<Sheet> out;
        CProgetto& project = Project();
        CToolList database;
        EXPECT_TRUE(database.LoadFromFile(g_strProgramFolder + "InstToolsDB/Default.too"));
        const CTool* mill = FindTool(database, "Flat end mill 3 mm");
        EXPECT_TRUE(mill);
        if (!mill)
            return out;
        CExportCamSettings s;
        s.cuttingTool = *mill;
        double w = 0, h = 0, minWidth = 0, minHeight = 0;
        LargestCamItem(project, nullptr, s, w, h);
        s.MinimumMaterial(w, h, minWidth, minHeight);
        s.width = std::max(s.width, minWidth);
        s.height = std::max(s.height, minHeight);
        CDrawingArray sheets;
        const auto engine = BuildCamSheets(project, nullptr, s, sheets);
        EXPECT_EQ(engine->GetUnplacedNames(), std::vector<std::string>{});

        CPostProcessor post(0);
        EXPECT_TRUE(post.Load(g_strProgramFolder + "InstPostProcessor/gcode_arc_mm.con"));
        TempDir scratch;
        for (size_t i = 0; i < sheets.size(); ++i) {
            auto* list = new CDDKCurves;
            CopyKeepingLayers(*list, *sheets[i]->GetCurves());
            CCamDrawing cam;
            cam.Attach("Sheet", nullptr);
            BuildHandOverProject(cam, list, s.ToHandOver(), false, [&cam] { AddStockElement(cam); });
            cam.RecomputeToolpaths(1);
            const std::string program = scratch.file("sheet" + std::to_string(i + 1) + ".nc");
            EXPECT_EQ(WriteToolpathsMachiningCode(cam, post, SToolpathChoice(), -1, program),
                      EOutputResult::written);
            const Rs274Output run = RunRs274(program, scratch.path().string());
            EXPECT_EQ(run.exitCode, 0) << run.errors;

            Sheet sheet;
            sheet.motions = ReadCanonCalls(run.canon, 1.0).motions;
            sheet.stockTop = StockRange(cam).zHigh;
            sheet.safeZ = s.safeZ;
            // What the toolpaths cut: part outlines (profiles) and entry lines.
            std::set<uint32_t> profiled, along;
            for (const auto& toolpath : cam.m_toolpaths)
                (toolpath->m_nKind == TOOLPATH_PROFILE ? profiled : along)
                    .insert(toolpath->m_curveIds.begin(), toolpath->m_curveIds.end());
            for (CElement* e : *cam.GetCurves()) {
                if (profiled.count(uint32_t(e->GetId())) && e->GetKind() == ELEM_REGION)
                    sheet.parts.emplace_back(e->ToGeosGeometry(false));
                else if (along.count(uint32_t(e->GetId())))
                    sheet.entries.emplace_back(e->ToGeosGeometry(false));
            }
            EXPECT_FALSE(sheet.parts.empty());
            out.push_back(std::move(sheet));
        }
        return out;
    }
};

// The halves of a split former were nested touching, and the cutter running
// round one cut into the other: no cut below the stock top may reach into a
// part, but an entry path into its own.
TEST_F(CamExportSafety, EveryPartStaysWhole)
{
    TF_REQUIRE_RS274();
    const std::vector<Sheet> sheets = ExportSample();
    ASSERT_FALSE(sheets.empty());
    GEOSContextHandle_t h = GeosHandle();
    int cuts = 0;
    for (size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE("sheet " + std::to_string(i + 1));
        const Sheet& sheet = sheets[i];
        int inside = 0;
        std::string first;
        MotionPoint at{0, 0, 0};
        for (const Motion& m : sheet.motions) {
            const MotionPoint from = at;
            at = {m.x, m.y, m.z};
            if (m.kind == Motion::rapid || std::min(from.z, m.z) > sheet.stockTop - 1e-6)
                continue;
            for (const MotionPoint& p : PointsAlong(from, m, 0.2)) {
                ++cuts;
                GeosGeometryPtr point(GEOSGeom_createPointFromXY_r(h, p.x, p.y));
                int overlapped = 0;
                for (const GeosGeometryPtr& part : sheet.parts) {
                    double d = 0;
                    overlapped +=
                        part && GEOSDistance_r(h, point.get(), part.get(), &d) && d < kToolRadius - 0.01;
                }
                bool entry = false;
                for (const GeosGeometryPtr& line : sheet.entries) {
                    double d = 1;
                    entry = entry || (line && GEOSDistance_r(h, point.get(), line.get(), &d) && d < 0.01);
                }
                if (overlapped > (entry ? 1 : 0) && inside++ == 0)
                    first = "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") at Z " +
                            std::to_string(p.z);
            }
        }
        EXPECT_EQ(inside, 0) << "first cut into a part at " << first;
    }
    EXPECT_GT(cuts, 1000);
}

// The program began with a rapid to the home position, Z 0 by default: the
// stock's bottom corner. It must rise first, Z alone, and no rapid may go
// below the stock top.
TEST_F(CamExportSafety, ProgramsRiseFirstAndRapidAboveTheStock)
{
    TF_REQUIRE_RS274();
    const std::vector<Sheet> sheets = ExportSample();
    ASSERT_FALSE(sheets.empty());
    for (size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE("sheet " + std::to_string(i + 1));
        const Sheet& sheet = sheets[i];
        ASSERT_FALSE(sheet.motions.empty());
        // From rs274's start at (0, 0, 0): up, Z alone.
        const Motion& rise = sheet.motions.front();
        EXPECT_EQ(rise.kind, Motion::rapid);
        EXPECT_EQ(rise.x, 0);
        EXPECT_EQ(rise.y, 0);
        EXPECT_GE(rise.z, sheet.safeZ - 1e-6);
        for (const Motion& m : sheet.motions) {
            if (m.kind != Motion::rapid)
                continue;
            EXPECT_GE(m.z, sheet.stockTop - 1e-6) << ShowMotion(m);
        }
    }
}

} // namespace
