#include "SampleRoad.h"

#include "cam/export/ExportCamSettings.h"
#include "cam/post/templates/PostProcessor.h"
#include "cam/window/CamHandOver.h"
#include "cam/window/MaterialSetup.h"
#include "cam/window/ToolpathOutput.h"
#include "common/Rs274Motions.h"
#include "common/Rs274Peer.h"
#include "common/RunCommand.h"
#include "common/ToolLookup.h"
#include "core/ProgramGlobals.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/DxfSink.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/render/DrawCanvas.h"
#include "dxf/DxfDrawing.h"
#include "fuselage/export/CamParts.h"
#include "fuselage/export/NestingEngine.h"
#include "fuselage/export/PartsLayout.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

// The sample's formers as they are cut, read back by the peers: F-7 and F-15
// with a standard and a custom lightening hole, F-9 with a hole and the wing
// slot, F-10 with the wing slot alone. Every former of the sample is split
// into halves, which cuts its hole open into a notch of each half; the wing
// slot cuts each half in two.

namespace {

struct FormerCase {
    int index;
    int pieces; // after the split and the wing slot
};

const FormerCase kFormers[] = {{6, 2}, {8, 4}, {9, 4}, {14, 2}};

double RegionArea(CDDKCurves& list)
{
    double area = 0;
    for (CElement* e : list)
        if (e->GetKind() == ELEM_REGION)
            area += e->GetArea();
    return area;
}

// The former's area tolerance: 0.01 mm along its box's perimeter.
double AreaTolerance(CDDKCurves& list)
{
    list.RecalcExtents(false);
    const CDoubleRect box = list.GetExtents(false);
    return 0.01 * 2 * (box.Width() + box.Height());
}

} // namespace

// Each former drawn alone and exported: ezdxf reads one closed profile per
// piece, no first vertex repeated, and the pieces' area is the cut former's.
TEST_F(SampleRoad, FormerDxfHasItsHolesAndWingSlot)
{
    COrdinataList& formers = *Project().GetWorkingFormers();
    DxfInstallDrawingReader();
    std::vector<std::string> files;
    for (const FormerCase& c : kFormers) {
        CPartsDrawingSettings s;
        s.formersFrom = s.formersTo = c.index;
        s.formerAxes = 0;
        CDrawingArray drawings;
        BuildPartsDrawings(Project(), nullptr, s, drawings);
        ASSERT_EQ(drawings.size(), 1u);
        saves.next = Output("formers/F-" + std::to_string(c.index + 1) + ".dxf");
        CDrawCanvas canvas;
        CDxfSkipCounts skipped;
        ASSERT_TRUE(drawings[0]->ExportDxfFile(&canvas, &skipped));
        EXPECT_EQ(skipped.Total(), 0);
        files.push_back(saves.written.back());
    }
    EXPECT_EQ(EzdxfAuditProblems(files), "");

    // Per file: the region blocks (pieces), the area of their outlines less
    // their holes, and the polylines that are open or repeat their first
    // vertex.
    static const char* const kScript = R"(
import sys, ezdxf
from ezdxf import path as ezpath
def area(e):
    v = list(ezpath.make_path(e).flattening(0.001))
    return abs(sum(a.x * b.y - b.x * a.y for a, b in zip(v, v[1:] + v[:1]))) / 2
for name in sys.argv[1:]:
    doc = ezdxf.readfile(name)
    pieces, total, unclosed = 0, 0.0, 0
    for block in doc.blocks:
        if not block.name.startswith('*R'):
            continue
        loops = [e for e in block if e.dxftype() == 'POLYLINE']
        for e in loops:
            points = list(e.points())
            if not e.is_closed or points[0].isclose(points[-1], abs_tol=1e-9):
                unclosed += 1
        if loops:
            pieces += 1
            total += area(loops[0]) - sum(area(e) for e in loops[1:])
    print(pieces, '%.6f' % total, unclosed)
)";
    const std::string script = Output("formers/areas.py");
    WriteAll(script, kScript);
    std::string command = "/usr/bin/python3 '" + script + "'";
    for (const std::string& file : files)
        command += " '" + file + "'";
    int status = 0;
    std::istringstream lines(RunCommand(command + " 2>&1", &status));
    ASSERT_EQ(status, 0) << lines.str();
    for (const FormerCase& c : kFormers) {
        SCOPED_TRACE("F-" + std::to_string(c.index + 1));
        COrdinata& f = *formers.GetAt(c.index);
        CDDKCurves& finished = f.GetFinishedParts();
        const double tolerance = AreaTolerance(finished);
        ASSERT_EQ(finished.GetCount(), c.pieces);
        // The hole or the slot takes a real part of the former.
        ASSERT_LT(RegionArea(finished), RegionArea(f.Computed().m_SplitShape) - 10 * tolerance)
            << RegionArea(f.Computed().m_SplitShape) << " " << tolerance;
        int pieces = -1, unclosed = -1;
        double area = 0;
        lines >> pieces >> area >> unclosed;
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_NEAR(area, RegionArea(finished), tolerance);
        EXPECT_EQ(unclosed, 0);
    }
    for (const auto& m : messages.messages)
        ADD_FAILURE() << m.text;
}

// Formers 1 to 20 at free size with their labels, exported and read back by
// ezdxf: every part's name is there, at its place and height, inside the
// box of a piece where the drawing put it inside its part; the halves of
// former 20, too narrow for theirs, are named beside them.
TEST_F(SampleRoad, PartsDrawingDxfNamesEveryPart)
{
    CPartsDrawingSettings s;
    s.formerAxes = 0;
    s.labelStyle.height = 8.0f; // the export page's own
    CDrawingArray drawings;
    BuildPartsDrawings(Project(), nullptr, s, drawings);
    ASSERT_EQ(drawings.size(), 1u);
    DxfInstallDrawingReader();
    saves.next = Output("formers/F-1-20.dxf");
    CDrawCanvas canvas;
    CDxfSkipCounts skipped;
    ASSERT_TRUE(drawings[0]->ExportDxfFile(&canvas, &skipped));
    EXPECT_EQ(skipped.Total(), 0);
    ASSERT_EQ(saves.written.size(), 1u);

    // Per TEXT: its string, alignment point and height, and whether the
    // point lies inside the box of a piece (a region block).
    static const char* const kScript = R"(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
boxes = [bbox.extents([e]) for e in msp.query('INSERT') if e.dxf.name.startswith('*R')]
for t in msp.query('TEXT'):
    p = t.dxf.align_point if t.dxf.hasattr('align_point') else t.dxf.insert
    inside = any(b.has_data and b.inside((p.x, p.y, 0)) for b in boxes)
    print(t.dxf.text, '%.6f %.6f %.6f' % (p.x, p.y, t.dxf.height), int(inside))
)";
    const std::string script = Output("formers/labels.py");
    WriteAll(script, kScript);
    int status = 0;
    std::istringstream lines(
        RunCommand("/usr/bin/python3 '" + script + "' '" + saves.written[0] + "' 2>&1", &status));
    ASSERT_EQ(status, 0) << lines.str();
    struct Label {
        double x, y, height;
        int inside;
    };
    std::map<std::string, Label> read;
    std::string text;
    for (Label l{}; lines >> text >> l.x >> l.y >> l.height >> l.inside;)
        read[text] = l;
    // The drawing's labels, and whether each lies in a piece's box.
    CDDKCurves& list = *drawings[0]->GetCurves();
    std::vector<CDoubleRect> pieces;
    for (CElement* e : list)
        if (e->GetKind() == ELEM_REGION)
            e->GetBoundingRect(pieces.emplace_back());
    std::map<std::string, CElement*> drawn;
    for (CElement* e : list)
        if (e->GetKind() == ELEM_TEXT)
            drawn[e->GetText()] = e;
    COrdinataList& formers = *Project().GetWorkingFormers();
    size_t parts = 0;
    for (int i = 0; i < formers.GetCount(); ++i)
        for (int k = 0, n = formers.GetAt(i)->GetFinishedParts().GetCount(); k < n; ++k, ++parts) {
            const std::string name =
                "F-" + std::to_string(i + 1) + (n == 1 ? "" : std::string(1, char('a' + k)));
            EXPECT_EQ(read.count(name), 1u) << name;
        }
    ASSERT_EQ(read.size(), drawn.size());
    EXPECT_EQ(read.size(), parts);
    for (const auto& [name, e] : drawn) {
        SCOPED_TRACE(name);
        ASSERT_EQ(read.count(name), 1u);
        const Label& l = read[name];
        const CPointListPoint at = e->GetTextData()->insertion;
        EXPECT_NEAR(l.x, at.x, 1e-6);
        EXPECT_NEAR(l.y, at.y, 1e-6);
        // A DXF text's height is its capitals'.
        const CTextStyle& style = *e->GetTextData()->style;
        EXPECT_NEAR(l.height, style.height * TextCapHeightRatio(style.face), 1e-5);
        const bool inside = std::any_of(pieces.begin(), pieces.end(),
                                        [&at](const CDoubleRect& r) { return r.ContainsPoint(at.x, at.y); });
        EXPECT_EQ(l.inside, int(inside));
    }
    for (const char* small : {"F-20a", "F-20b"})
        if (read.count(small)) {
            EXPECT_EQ(read[small].inside, 0) << small;
        }
    EXPECT_EQ(EzdxfAuditProblems(saves.written), "");
}

namespace {

// The loops the tool runs at the program's deepest Z, each as the area it
// encloses.
std::vector<double> DeepestLoopAreas(const std::vector<Motion>& motions)
{
    double bottom = 0;
    for (const Motion& m : motions)
        bottom = std::min(bottom, m.z);
    std::vector<double> areas;
    std::vector<MotionPoint> loop;
    MotionPoint at{0, 0, 0};
    auto close = [&] {
        double twice = 0;
        for (size_t i = 0; i + 1 < loop.size(); ++i)
            twice += loop[i].x * loop[i + 1].y - loop[i + 1].x * loop[i].y;
        if (loop.size() > 2)
            areas.push_back(std::fabs(twice) / 2);
        loop.clear();
    };
    for (const Motion& m : motions) {
        const bool deep =
            m.kind != Motion::rapid && std::fabs(m.z - bottom) < 1e-3 && std::fabs(at.z - bottom) < 1e-3;
        if (deep) {
            const std::vector<MotionPoint> points = PointsAlong(at, m, 0.05);
            loop.insert(loop.end(), loop.empty() ? points.begin() : points.begin() + 1, points.end());
        } else if (!loop.empty()) {
            close();
        }
        at = {m.x, m.y, m.z};
    }
    if (!loop.empty())
        close();
    std::sort(areas.begin(), areas.end());
    return areas;
}

} // namespace

// F-9 alone on a sheet, milled through without bridges: rs274 runs the tool
// round each of its four pieces at full depth, and each loop encloses the
// piece grown by the tool's radius, notch of the hole and edges of the slot
// included.
TEST_F(SampleRoad, FormerProgramMillsItsHoleAndWingSlot)
{
    TF_REQUIRE_RS274();
    const FormerCase& c = kFormers[1];
    COrdinata& former = *Project().GetWorkingFormers()->GetAt(c.index);
    CToolList database;
    ASSERT_TRUE(database.LoadFromFile(g_strProgramFolder + "InstToolsDB/Default.too"));
    const CTool* mill = FindTool(database, "Flat end mill 3 mm");
    ASSERT_TRUE(mill);

    CExportCamSettings s;
    s.firstFormer = s.lastFormer = c.index;
    s.formerAxes = 0;
    s.upperEntry = s.lowerEntry = 0;
    s.labels = 0;
    s.engraving = 0;
    s.bridges = 0;
    s.width = 400;
    s.height = 300;
    s.thickness = 4;
    s.cuttingTool = *mill;
    CDrawingArray sheets;
    const auto engine = BuildCamSheets(Project(), nullptr, s, sheets);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_TRUE(engine->GetUnplacedNames().empty());

    auto* list = new CDDKCurves;
    CopyKeepingLayers(*list, *sheets[0]->GetCurves());
    CCamDrawing cam;
    cam.Attach("F-9", nullptr);
    BuildHandOverProject(cam, list, s.ToHandOver(), false, [&cam] { AddStockElement(cam); });
    cam.RecomputeToolpaths(1);
    CPostProcessor post(0);
    ASSERT_TRUE(post.Load(g_strProgramFolder + "InstPostProcessor/gcode_arc_mm.con"));
    const std::string program = Output("formers/F-9.nc");
    ASSERT_EQ(WriteToolpathsMachiningCode(cam, post, SToolpathChoice(), -1, program), EOutputResult::written);
    TempDir scratch;
    const Rs274Output run = RunRs274(program, scratch.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<double> milled = DeepestLoopAreas(ReadMachiningCanon(run.canon, 1.0).motions);

    const double radius = mill->m_dDiameter / 2;
    CDDKCurves grown;
    ASSERT_TRUE(grown.AddOffsets(&former.GetFinishedParts(), radius, 64, false));
    std::vector<double> expected;
    for (CElement* e : grown)
        if (e->GetKind() == ELEM_REGION)
            expected.push_back(e->GetArea());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(milled.size(), size_t(c.pieces));
    ASSERT_EQ(expected.size(), milled.size());
    const double tolerance = AreaTolerance(former.GetFinishedParts());
    for (size_t i = 0; i < milled.size(); ++i)
        EXPECT_NEAR(milled[i], expected[i], tolerance) << i;
    EXPECT_TRUE(messages.messages.empty());
}
