#pragma once

#include "core/DoubleRect.h"

#include <cstdint>
#include <string>
#include <vector>

class CCamDrawing;
class CPoint3DList;
class CPostProcessor;
class CSimJob;

// Which toolpaths and which of their paths an output uses: which 0 all,
// 1 only the enabled ones, 2 only the one selected in the tree; what 0 both
// pre-drilling and main paths, 1 main only, 2 pre-drilling only.
struct SToolpathChoice {
    int which = 1;
    int what = 0;
    bool IncludeMain() const { return what == 0 || what == 1; }
    bool IncludePreDrill() const { return what == 0 || what == 2; }
};

// The indexes of the chosen toolpaths in list order; selected is the tree's
// toolpath index (-1 none).
std::vector<int> ChosenToolpaths(const CCamDrawing& drawing, const SToolpathChoice& choice, int selected);

// The stock rectangle (element 1; null without it) and the Z range of the
// outputs: -t..0 with the Z reference t when the origin is the stock's top
// face, else 0..t with the reference 0.
struct SStockRange {
    CDoubleRect rect;
    double thickness = 0.0;
    double zLow = 0.0;
    double zHigh = 0.0;
    double zRef = 0.0;
};
SStockRange StockRange(const CCamDrawing& drawing);

// The output name with its extension replaced (folder and name kept); an
// empty name stays empty.
std::string ReplaceExtension(const std::string& path, const std::string& extension);

// The folder an output goes to: the folder of the last output while it
// exists, else the document's own folder, else the documents folder.
std::string OutputFolder(const std::string& remembered, const std::string& documentPath,
                         const std::string& documentsFolder);

// The output file an output dialog proposes for a document, a full path in
// OutputFolder: the document's own name (its file's stem, else its title)
// with the extension; without a document name, the remembered output's name
// with the extension (empty when there is none).
std::string ProposedOutputFile(const std::string& remembered, const std::string& documentPath,
                               const std::string& documentTitle, const std::string& extension,
                               const std::string& documentsFolder);

// A typed output name as a full path: a relative one is taken inside folder.
std::string OutputPathIn(const std::string& typed, const std::string& folder);

// The output name with the extension added when its file name has none (a
// name ending in '.' takes it after the point); kept as it is otherwise,
// and when either is empty.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

// The outcome of an output run.
enum class EOutputResult { written, nothingChosen, failed };

// Machining code of the chosen toolpaths through a loaded post-processor:
// START lines, each toolpath's moves (tool changes between them), END lines.
// With nothing chosen no file is written. A failed write, a toolpath that
// cannot be machined, a program refused as its lines would run, a stock
// without thickness or a tool number given to two cutters keeps the
// previous file (the writer has shown 64354, the toolpath 64996, the
// refusal 64982 and its kin, the stock 64940, the numbers 64942). Feeds more
// than a through cut below the stock's bottom are told first (64927, Yes
// writes them).
EOutputResult WriteToolpathsMachiningCode(CCamDrawing& drawing, CPostProcessor& post,
                                          const SToolpathChoice& choice, int selected,
                                          const std::string& path);

// The moves of the chosen toolpaths as a 3D DXF file, a layer per toolpath;
// none is written when a toolpath cannot be machined (64996).
EOutputResult ExportToolpaths3dDxf(CCamDrawing& drawing, const SToolpathChoice& choice, int selected,
                                   const std::string& path);

// Cells per length unit of the simulated grid: sqrt(N / area) with N of the
// resolution (0 to 3); 0 for an area that is not positive. A resolution
// outside 0..3 counts as 1 (Medium).
double SimulationGridDensity(int resolution, double area);
// Half a cell of the density, cut after the digit that follows the first
// significant one, with " mm" or " inches".
std::string SimulationPrecisionText(double density, bool inches);
// The step marks of the positions: 0, then each index where the travelled
// length (rapids count a fifth) passes the step (5, or 0.2 in inches), then
// the last index. None for no positions.
std::vector<uint32_t> SimulationStepMarks(const CPoint3DList& positions, bool inches);

// The simulation job of the chosen toolpaths over the rectangle: header,
// height grid at the density, the tool positions, the step marks. False,
// with nothing to hand over, for a rectangle without area, a grid that
// cannot be made or a job without positions.
bool BuildSimulationJob(CCamDrawing& drawing, const SToolpathChoice& choice, int selected,
                        const CDoubleRect& rect, int resolution, CSimJob& job);
