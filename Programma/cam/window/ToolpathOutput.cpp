/*
 * Turns the chosen toolpaths of a drawing into a machining program, a 3D DXF file or a simulation
 * job, and works out the name and folder an output file gets. The three outputs share one path:
 * ChosenToolpaths picks indexes, ComputedToolpaths has the stages of those toolpaths computed
 * inside the drawing, and a loop hands them over in list order with a running ordinal. The program
 * writer is the strictest about order: stock and tool numbers are checked before Open, tools and
 * extents are given before the first move, and the question about deep cuts comes between the end
 * lines and Close.
 */
#include "cam/window/ToolpathOutput.h"

#include "cam/moves/MoveContext.h"
#include "cam/post/templates/PostProcessor.h"
#include "cam/window/NewCamProject.h"
#include "cam/window/ToolNumbers.h"
#include "common/SimJob.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/Point3DList.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

// Being enabled counts only when which is 1, so a selected toolpath is taken even if it is
// disabled. With which 2 and selected -1 no index matches; the program and DXF writers answer the
// empty list with nothingChosen.
std::vector<int> ChosenToolpaths(const CCamDrawing& drawing, const SToolpathChoice& choice, int selected)
{
    std::vector<int> out;
    for (int i = 0; i < int(drawing.m_toolpaths.size()); ++i) {
        const CToolpath& toolpath = *drawing.m_toolpaths[size_t(i)];
        if (choice.which == 1 && !toolpath.m_bEnabled)
            continue;
        if (choice.which == 2 && i != selected)
            continue;
        out.push_back(i);
    }
    return out;
}

namespace {

// Both ids name texts that serve as printf formats. Their placeholders must be strings and stand
// in the order in which the calls below pass the arguments.
constexpr int kNoStockThickness = 64940;
constexpr int kCutsBelowStock = 64927;

// How far a feed may go below the stock's bottom unasked: a cut through the
// stock into a spoil board takes a few tenths of a millimetre, and a stock
// may be a little thinner than typed. Deeper, the tool cuts into what holds
// the stock, and a depth or the thickness was mistyped (3 for 30).
constexpr double kThroughCutMm = 1.0;

const char* UnitOf(bool inches)
{
    return inches ? "in" : "mm";
}

// The toolpaths whose feeds go deeper below the stock's bottom than a cut
// through it needs, and the lowest level they take the tool to.
struct SDeepCuts {
    std::vector<std::string> toolpaths;
    // Starts at infinity so that the first level added becomes the lowest.
    double lowest = INFINITY;

    // The last toolpath can be added twice, once for its own moves and once for the end lines, so
    // a name already listed is not repeated. The level is still lowered then.
    void Add(const std::string& toolpath, double low)
    {
        if (std::find(toolpaths.begin(), toolpaths.end(), toolpath) == toolpaths.end())
            toolpaths.push_back(toolpath);
        lowest = std::min(lowest, low);
    }
};

// Tells the user how deep and which toolpaths; true to write them all the same.
bool WriteDeepCutsAnyway(const SDeepCuts& deep, const SStockRange& range, bool inches)
{
    std::string names;
    for (size_t i = 0; i < deep.toolpaths.size(); ++i) {
        // Ten names are spelled out; an eleventh toolpath only adds the dots, which keeps the
        // message box readable.
        if (i == 10) {
            names += ", ...";
            break;
        }
        names += (i ? ", '" : "'") + deep.toolpaths[i] + "'";
    }
    const char* number = inches ? "%.4f %s" : "%.3f %s";
    // The depth is counted from the stock's bottom, not from the Z origin: with the bottom at -18
    // and the lowest feed at -19.5 the user reads 1.500 mm below, at level -19.500.
    const std::string below = FormatC(number, range.zLow - deep.lowest, UnitOf(inches));
    const std::string level = FormatC(inches ? "%.4f" : "%.3f", deep.lowest);
    const std::string thickness = FormatC("%g %s", range.thickness, UnitOf(inches));
    // The second button, No, is the default, so pressing Enter without reading does not write the
    // deep cuts.
    return AfxMessageBox(FormatC(LoadString(kCutsBelowStock).c_str(), names.c_str(), below.c_str(),
                                 level.c_str(), thickness.c_str()),
                         MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// The chosen toolpaths with their stages at hand: a toolpath handed over by
// the parts export or read from a file holds none yet, and its moves would
// come out empty. Stages already computed are kept.
std::vector<int> ComputedToolpaths(CCamDrawing& drawing, const SToolpathChoice& choice, int selected)
{
    const std::vector<int> chosen = ChosenToolpaths(drawing, choice, selected);
    CDDKCurves* list = drawing.GetCurves();
    for (int index : chosen) {
        CToolpath& toolpath = *drawing.m_toolpaths[size_t(index)];
        toolpath.ComputeStage1(list, false);
        toolpath.ComputeStage2(list, false);
        toolpath.ComputeStage3(list, false);
    }
    return chosen;
}

} // namespace

SStockRange StockRange(const CCamDrawing& drawing)
{
    SStockRange range;
    if (!drawing.GetElement1Extents(range.rect))
        range.rect.SetNull();
    range.thickness = drawing.m_dStockThickness;
    // A stock of 18 gives -18..0 with reference 18 here, and 0..18 with reference 0 in the other
    // branch. The fields not set keep their zeros from the struct.
    if (drawing.m_nZOrigin == 1) {
        range.zLow = -range.thickness;
        range.zRef = range.thickness;
    } else {
        range.zHigh = range.thickness;
    }
    return range;
}

std::string ReplaceExtension(const std::string& path, const std::string& extension)
{
    if (path.empty())
        return path;
    std::filesystem::path p(path);
    // The extension is expected without its point, as "nc". An empty one removes the extension the
    // path has.
    p.replace_extension(extension.empty() ? std::string() : "." + extension);
    return p.string();
}

std::string OutputFolder(const std::string& remembered, const std::string& documentPath,
                         const std::string& documentsFolder)
{
    // A bare name remembered from an older run names no folder.
    for (const std::string& file : {remembered, documentPath}) {
        const std::filesystem::path folder = std::filesystem::path(file).parent_path();
        std::error_code ec;
        // The error code overload makes a folder that is gone or cannot be read count as no folder
        // instead of throwing, and the next candidate is tried.
        if (folder.is_absolute() && std::filesystem::is_directory(folder, ec))
            return WithTrailingSlash(folder.string());
    }
    return documentsFolder;
}

std::string ProposedOutputFile(const std::string& remembered, const std::string& documentPath,
                               const std::string& documentTitle, const std::string& extension,
                               const std::string& documentsFolder)
{
    std::string name = documentTitle;
    // A saved document is named by its file. Only an unsaved one falls back to its title, from
    // which an ending ".mk2" in either case is cut: "Plate.MK2" gives "Plate". A title that is
    // nothing but ".mk2" is left whole, as the size must exceed 4.
    if (!documentPath.empty())
        name = std::filesystem::path(documentPath).stem().string();
    else if (name.size() > 4 && name[name.size() - 4] == '.' &&
             std::tolower(static_cast<unsigned char>(name[name.size() - 3])) == 'm' &&
             std::tolower(static_cast<unsigned char>(name[name.size() - 2])) == 'k' && name.back() == '2')
        name.resize(name.size() - 4);
    // A title is a name, not a path.
    name = std::filesystem::path(name).filename().string();
    if (name.empty())
        name = std::filesystem::path(remembered).filename().string();
    if (name.empty())
        return {};
    // For the document "/work/plate.mk2", the remembered output "/nc/old.tap" and the extension
    // "nc" this gives "/nc/plate.nc" while the folder /nc exists, and "/work/plate.nc" once it is
    // gone but /work is there.
    return ReplaceExtension(OutputPathIn(name, OutputFolder(remembered, documentPath, documentsFolder)),
                            extension);
}

std::string OutputPathIn(const std::string& typed, const std::string& folder)
{
    if (typed.empty() || std::filesystem::path(typed).is_absolute() || folder.empty())
        return typed;
    // Normalising works on the text alone, without looking at the disk: "../a.nc" typed for the
    // folder "/work/nc" becomes "/work/a.nc".
    return (std::filesystem::path(folder) / typed).lexically_normal().string();
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension)
{
    if (path.empty() || extension.empty())
        return path;
    const std::filesystem::path name = std::filesystem::path(path).filename();
    // A path that ends in a separator or in a dot name means a folder, so there is no file name to
    // extend.
    if (name.empty() || name == "." || name == "..")
        return path;
    // Must come before has_extension, which counts the lone point of "part." as an extension and
    // would leave the name unfinished.
    if (path.back() == '.')
        return path + extension;
    return name.has_extension() ? path : path + "." + extension;
}

EOutputResult WriteToolpathsMachiningCode(CCamDrawing& drawing, CPostProcessor& post,
                                          const SToolpathChoice& choice, int selected,
                                          const std::string& path)
{
    // Non-empty from the check below on, which the later chosen.back() relies on.
    const std::vector<int> chosen = ComputedToolpaths(drawing, choice, selected);
    if (chosen.empty())
        return EOutputResult::nothingChosen;
    const SStockRange range = StockRange(drawing);
    // A file may hold a stock without thickness: the drawing stays as it is,
    // but no program cuts below the stock's bottom.
    const bool inches = drawing.GetCurves()->IsInches();
    if (!IsStockThickness(range.thickness)) {
        AfxMessageBox(FormatC(LoadString(kNoStockThickness).c_str(), FormatC("%g", range.thickness).c_str(),
                              FormatC("%g %s", kSmallestStockThickness, UnitOf(inches)).c_str()),
                      MB_ICONERROR);
        return EOutputResult::failed;
    }
    // A clash of numbers is found before Open, so a refused choice does not start an output.
    const std::vector<SToolUse> uses = ProgramToolUses(drawing, chosen, choice);
    if (!CheckToolNumbers(uses))
        return EOutputResult::failed;
    if (!post.Open(path))
        return EOutputResult::failed;
    std::vector<const CTool*> tools;
    for (const SToolUse& use : uses)
        tools.push_back(use.tool);
    post.KnowTools(tools);
    post.SetExtentVariables(range.rect.left, range.rect.top, range.rect.right, range.rect.bottom, range.zLow,
                            range.zHigh);
    // Feeds the machine runs below this are told before the file is put in place.
    const double deepest = range.zLow - (inches ? kThroughCutMm / 25.4 : kThroughCutMm);
    SDeepCuts deep;
    auto noteDeepCuts = [&](const CToolpath& toolpath) {
        const double low = post.TakeLowestFeed();
        if (low < deepest)
            deep.Add(toolpath.m_strName, low);
    };
    int ordinal = 0;
    for (int index : chosen) {
        // A program missing a toolpath is not written: the file stays as it was.
        const CToolpath& toolpath = *drawing.m_toolpaths[size_t(index)];
        // The ordinal counts the toolpaths written, not their place in the drawing: chosen indexes
        // 2 and 5 are passed as 0 and 1.
        if (!drawing.m_toolpaths[size_t(index)]->WriteMachiningCode(
                drawing.GetCurves(), &post, range.thickness, range.zRef, ordinal++, choice.IncludePreDrill(),
                choice.IncludeMain())) {
            post.Abort();
            return EOutputResult::failed;
        }
        noteDeepCuts(toolpath);
    }
    post.WriteEnd();
    // The END lines may move the machine too.
    const CToolpath& last = *drawing.m_toolpaths[size_t(chosen.back())];
    // Asked only after WriteEnd, so that the end lines are covered too. A refusal is reported
    // under the last toolpath, whichever lines caused it.
    if (post.Refused()) {
        post.Abort();
        ReportRefusedProgram(last, post.Refusal(), inches);
        return EOutputResult::failed;
    }
    // Feeds of the end lines belong to no toolpath and are put down to the last one.
    noteDeepCuts(last);
    if (!deep.toolpaths.empty() && !WriteDeepCutsAnyway(deep, range, inches)) {
        post.Abort();
        return EOutputResult::failed;
    }
    return post.Close() ? EOutputResult::written : EOutputResult::failed;
}

EOutputResult ExportToolpaths3dDxf(CCamDrawing& drawing, const SToolpathChoice& choice, int selected,
                                   const std::string& path)
{
    const std::vector<int> chosen = ComputedToolpaths(drawing, choice, selected);
    if (chosen.empty())
        return EOutputResult::nothingChosen;
    CDDKCurves* list = drawing.GetCurves();
    CDDKCurves moves;
    // The moves go into a list of their own, which needs the drawing's units and scale because it
    // starts with neither.
    moves.SetUnits(list->unitName, list->unitAbbreviation, list->unitFactor);
    moves.scale = list->scale;
    const SStockRange range = StockRange(drawing);
    int ordinal = 0;
    // Leaving on the first failure comes before the writer is called, so no partial DXF is made.
    for (int index : chosen) {
        if (!drawing.m_toolpaths[size_t(index)]->GenerateMoves(list, &moves, range.thickness, range.zRef,
                                                               ordinal++, choice.IncludePreDrill(),
                                                               choice.IncludeMain()))
            return EOutputResult::failed;
    }
    // The DXF library installs its writer at start-up.
    const DxfListWriter writer = GetDxfListWriter();
    CDrawCanvas canvas;
    // Without an installed writer the export fails; only a return of 1 counts as success.
    return writer && writer(moves, path, &canvas, nullptr) == 1 ? EOutputResult::written
                                                                : EOutputResult::failed;
}

double SimulationGridDensity(int resolution, double area)
{
    static constexpr double cells[4] = {100000.0, 250000.0, 500000.0, 1000000.0};
    // Written as a negation so that an area that is not a number is turned away as well.
    if (!(area > 0.0))
        return 0.0;
    const int r = resolution >= 0 && resolution <= 3 ? resolution : 1;
    // A stock of 100 by 100 at resolution 1 gives sqrt(250000 / 10000), or 5 cells per unit.
    return std::sqrt(cells[r] / area);
}

std::string SimulationPrecisionText(double density, bool inches)
{
    char text[64] = "0";
    if (density > 0.0)
        std::snprintf(text, sizeof text, "%.8lf", 0.5 / density);
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] >= '1' && out[i] <= '9') {
            // At 5 cells per millimetre half a cell prints as "0.10000000"; the first significant
            // digit is at index 2, so four characters stay and the text is "0.10 mm".
            out.resize(std::min(out.size(), i + 2));
            break;
        }
    return out + (inches ? " inches" : " mm");
}

std::vector<uint32_t> SimulationStepMarks(const CPoint3DList& positions, bool inches)
{
    std::vector<uint32_t> marks;
    const size_t n = positions.size();
    if (n == 0)
        return marks;
    const double step = inches ? 0.2 : 5.0;
    marks.push_back(0);
    double sum = 0.0;
    for (size_t i = 1; i < n; ++i) {
        const CPoint3D& p = *positions[i];
        sum += positions[i - 1]->DistanceTo(p) * (p.flag ? 0.2 : 1.0);
        // The small tolerance lets a sum that rounding left just under the step still count. The
        // excess is dropped, not carried over: with feeds of 3 mm the sum reaches 6 at index 2,
        // which is marked, and counting restarts at zero.
        if (sum > step - 1e-7) {
            marks.push_back(uint32_t(i));
            sum = 0.0;
        }
    }
    marks.push_back(uint32_t(n - 1));
    return marks;
}

bool BuildSimulationJob(CCamDrawing& drawing, const SToolpathChoice& choice, int selected,
                        const CDoubleRect& rect, int resolution, CSimJob& job)
{
    const double area = rect.Width() * rect.Height();
    const double density = SimulationGridDensity(resolution, area);
    // Returns before the job is touched.
    if (density <= 0.0)
        return false;
    const double t = drawing.m_dStockThickness;
    const CPointListPoint centre = rect.CenterPoint();
    job.m_fStockWidth = float(rect.Width());
    job.m_fStockDepth = float(rect.Height());
    job.m_fStockThickness = float(t);
    // The offsets are those that bring the rectangle's centre to 0 and the stock's bottom to Z 0:
    // a stock from 0 to 100 in x gives -50, and a bottom at -t needs t.
    job.m_fOffsetX = float(-centre.x);
    job.m_fOffsetY = float(-centre.y);
    job.m_fOffsetZ = float(drawing.m_nZOrigin == 1 ? t : 0.0);
    if (!job.m_grid.Setup(rect, job.m_fStockThickness, density))
        return false;
    int ordinal = 0;
    // Unlike the two file outputs, a toolpath that fails only ends the loop. The positions
    // gathered before it remain, and the job still succeeds if there are some.
    for (int index : ComputedToolpaths(drawing, choice, selected))
        if (!drawing.m_toolpaths[size_t(index)]->AppendSimulationMoves(
                drawing.GetCurves(), &job, t, ordinal++, choice.IncludePreDrill(), choice.IncludeMain()))
            break;
    // Needs the complete list of positions, since the marks are indexes into it and the last one
    // closes the list.
    job.m_stepMarks = SimulationStepMarks(job.m_positions, drawing.IsInches());
    return !job.m_positions.empty();
}
