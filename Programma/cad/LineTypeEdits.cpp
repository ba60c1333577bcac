/*
 * Clones, counts, removes, checks and previews line types without any window. A line type is held
 * by its index in a drawing's table, in elements and layers alike, so cloning appends to the table
 * and removal leaves the entry's slot in place, and stored indices stay right. A clone on disk and
 * a clone in a table are separate steps, neither calling the other. The preview builds a small
 * drawing of its own and leaves the caller's line type untouched.
 */
#include "cad/LineTypeEdits.h"

#include "core/DeviceRect.h"
#include "core/FileNames.h"
#include "core/ProgramContext.h"
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/PreviewImage.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/ProgramStyles.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

// Counts on from the last name tried, not from the original. A suffix is counted up only when it
// has at most two characters after the underscore and reads as a number above 0: "A_9" gives
// "A_10" and "A_99" gives "A_100", but "A_100" gives "A_100_1" and "A_0" gives "A_0_1". The loop
// ends only when taken() returns false.
std::string NextCloneName(const std::string& name, const std::function<bool(const std::string&)>& taken)
{
    std::string current = name;
    while (taken(current)) {
        std::string base = current;
        int n = 0;
        const size_t underscore = base.rfind('_');
        if (underscore != std::string::npos && base.size() - underscore < 4) {
            n = std::atoi(base.c_str() + underscore + 1);
            if (n > 0)
                base.resize(underscore);
        }
        current = base + "_" + std::to_string(n > 0 ? n + 1 : 1);
    }
    return current;
}

std::string LineTypeFilePath(const std::string& folder, const std::string& name)
{
    std::string fileName = name;
    SanitizeFileName(fileName);
    return JoinPath(folder, fileName + ".lnp");
}

bool CloneLineTypeFile(const std::string& folder, const std::string& name)
{
    const std::string source = LineTypeFilePath(folder, name);
    std::error_code error;
    // The error code overload returns false for a missing or unreadable path instead of throwing.
    if (name.empty() || !fs::is_regular_file(source, error))
        return false;
    const std::string target = MakeUniqueFileName(source);
    // With copy_options::none a target that has appeared in the meantime makes the copy fail and
    // is not overwritten.
    return fs::copy_file(source, target, fs::copy_options::none, error);
}

int CloneLineTypeEntry(CLineTypeTable& table, const std::string& name)
{
    const CLineType* source = name.empty() ? nullptr : table.FindByName(name);
    if (!source)
        return -1;
    // The copy is complete, new name included, before the table grows, so the pointer into the
    // table is not used after AddOwned.
    auto copy = std::make_unique<CLineType>(*source);
    copy->name = NextCloneName(source->name, [&table](const std::string& n) { return table.Find(n) >= 0; });
    return table.AddOwned(copy);
}

// One pass over the elements counts direct uses and also tallies how many elements each layer
// holds; the tallies of layers with this line type are then added. An element that names the type
// itself and lies on such a layer therefore adds 2. Erased elements add nothing.
int CountLineTypeUses(const CDDKCurves& list, int index)
{
    const CLayerTable* layers = list.GetLayerTable();
    std::vector<int> perLayer(layers ? layers->size() : 0, 0);
    int count = 0;
    for (const CElement* element : list) {
        if (element->IsErased())
            continue;
        if (element->GetLineType() == index)
            ++count;
        // A layer index outside the table is left out of the tally, which also covers a drawing
        // without a layer table.
        const int layer = element->GetLayer();
        if (layer >= 0 && size_t(layer) < perLayer.size())
            ++perLayer[size_t(layer)];
    }
    for (size_t i = 0; i < perLayer.size(); ++i)
        if ((*layers)[i]->lineType == index)
            count += perLayer[i];
    return count;
}

// Takes every reference off the entry before emptying it. Unlike the count, this loop includes
// erased elements, so one brought back later does not point at the emptied entry.
void RemoveLineTypeKeepingIndex(CDDKCurves& list, int index)
{
    for (CElement* element : list)
        if (element->GetLineType() == index)
            element->SetLineType(LINETYPE_BYLAYER);
    CLineTypeTable* table = list.GetLineTypeTable();
    if (CLayerTable* layers = list.GetLayerTable())
        for (auto& layer : *layers)
            if (layer->lineType == index) {
                // The layer holds the line type as index and as name, and both have to change
                // together.
                layer->lineType = LINETYPE_SOLID;
                if (table)
                    layer->lineTypeName = table->GetName(LINETYPE_SOLID);
            }
    if (table)
        table->RemoveKeepingIndex(index);
}

// The sign is dropped before the limit applies: -2.5 gives 2.5 and 0.005 gives 0.01. NaN fails the
// comparison and gives 0.01 as well.
double ClampGlobalPatternScale(double value)
{
    return std::fabs(value) > 0.01 ? std::fabs(value) : 0.01;
}

double ClampObjectPatternScale(double value)
{
    return std::fabs(value) > 0.0001 ? std::fabs(value) : 0.0001;
}

int CheckLineTypeSetting(const CLineType& lineType, const std::string& nameAtOpening,
                         const CLineTypeTable& programTable, bool* askLength)
{
    // Cleared first, so that each early return leaves it false.
    if (askLength)
        *askLength = false;
    if (lineType.name.empty())
        return 63196;
    // The program table may still hold the type under the name it had at opening, so an unchanged
    // name is no clash. Both sides are compared by their key, not by their spelling.
    if (StyleNameKey(lineType.name) != StyleNameKey(nameAtOpening) && programTable.Find(lineType.name) >= 0)
        return 63197;
    // Scales are checked for all symbols before any spacing, so a bad scale in the last symbol is
    // reported ahead of a bad spacing in the first. Negative values fail too.
    for (const auto& pattern : lineType.symbols)
        if (pattern->scale < 1e-7)
            return 63193;
    for (const auto& pattern : lineType.symbols)
        if (pattern->spacing < 1e-7)
            return 63194;
    // This only raises a question: the function still returns 0. Solid types and types without
    // steps are not asked about.
    if (askLength && !lineType.solid && !lineType.steps.empty() &&
        lineType.patternLength < 10.0 * ProgramContext().GeometricTolerance)
        *askLength = true;
    return 0;
}

QImage RenderLineTypeSample(const CLineType& lineType, int width, int height, double patternScale)
{
    QImage image = NewPreviewImage(width, height, true);
    CDDKCurves list;
    // The emptied table gives the added line type index 0, which is the index the elements are set
    // to further down.
    list.GetLineTypeTable()->RemoveAll();
    list.GetLineTypeTable()->Add(lineType);
    auto add = [&list]() {
        CElement* element = list.AddNew();
        element->SetColor(7);
        return element;
    };
    add()->SetCircle(-50, 100, 90);
    // The outline: along the bottom, round the right end, back along the top
    // and down the left side.
    add()->SetLine(100, 10, 410, 10);
    // Outputs the arc call fills in; the preview does not use them. The three points lie on a half
    // circle of radius 90 about (410, 100), joining the bottom and top lines.
    double radius = 0.0, sweep = 0.0, chord = 0.0;
    add()->SetArc3Points(410, 10, 500, 100, 410, 190, &radius, &sweep, &chord);
    add()->SetLine(410, 190, 100, 190);
    add()->SetLine(100, 190, 100, 10);
    add()->SetLine(150, 100, 450, 100);
    for (CElement* element : list)
        element->SetLineType(0);
    // The extents can be taken only once all the elements are in the list; the view is then fitted
    // to them with a little room around.
    list.RecalcExtents(false);
    CDoubleRect extents = list.GetExtents(false);
    extents.InflatePercent(5.0);
    CViewTransform view;
    view.FitRect(RECT{0, 0, width, height}, extents, true, 0);
    QPainter painter(&image);
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.lineTypes = list.GetLineTypeTable();
    canvas.hatchStyles = &GetProgramStyles().hatchStyles;
    canvas.lineTypeScale = patternScale;
    canvas.BeginDraw();
    list.Draw(canvas);
    canvas.EndDraw();
    return image;
}
