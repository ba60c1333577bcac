// Feeds arbitrary bytes to the DXF reader as a file, imports what was read
// into an entity list (tables, blocks as symbols, entities), checks that the
// list's body, written and read back, keeps every element the import kept,
// draws the list's elements, paints the file into a small picture and writes it. The first write quantises
// numbers to the file's six decimals and texts to Windows-1252; from then on a store read from its own file
// must write the same bytes again.

#include "FuzzFiles.h"
#include "FuzzGuiApp.h"
#include "FuzzMessages.h"
#include "core/MioMemFile.h"
#include "core/ViewTransform.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/TextStyleTable.h"
#include "dxf/DxfDrawing.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string TempPath(const char* name)
{
    static const std::string folder = MakeFuzzFolder("tf_dxf_drawing_fuzz");
    return folder + name;
}

// The elements drawn as a drawing window draws them, over a view of the
// origin that reaches everything within 1e9.
void DrawElements(CDDKCurves& list)
{
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    CViewTransform view;
    view.FitRect(RECT{0, 0, 64, 64}, CDoubleRect(-100, 100, 100, -100), true, 0);
    const CDoubleRect visible(-1e9, 1e9, 1e9, -1e9);
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.visibleRect = &visible;
    canvas.BeginDraw();
    list.Draw(canvas);
    canvas.EndDraw();
}

// The elements of a list and of its symbols.
size_t CountElements(const CDDKCurves& list)
{
    size_t count = size_t(list.GetCount());
    if (const CNamedItemArray* symbols = list.GetNamedItems())
        for (const auto& symbol : *symbols)
            if (symbol->content)
                count += size_t(symbol->content->GetCount());
    return count;
}

// What the import keeps, the drawing's file takes back.
void CheckStoredWhole(CDDKCurves& list)
{
    CMioMemFile file;
    file.m_bDiskImage = 1;
    list.Write(&file, false, false);
    file.SeekToBegin();
    CDDKCurves again;
    if (!again.Read(&file, false, true, false, 0) || CountElements(again) != CountElements(list))
        std::abort();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Saves the drawing and reads the file into a new one: the bytes written.
std::string SaveAndReload(CDxfDrawing& from, CDxfDrawing& into, const std::string& path)
{
    if (!from.Save(path))
        std::abort();
    const std::string bytes = ReadFile(path);
    if (!into.Create() || !into.Load(path))
        std::abort();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzGuiApplication();
    static SilentFuzzMessages silent;
    SetMessageService(&silent);
    const std::string input = TempPath("in.dxf");
    {
        std::ofstream out(input, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CDxfDrawing dxf;
    if (!dxf.Create() || !dxf.Load(input))
        return 0;

    CDDKCurves list;
    dxf.ImportLineTypes(*list.GetLineTypeTable(), nullptr, false);
    dxf.ImportTextStyles(*list.GetTextStyleTable(), false);
    dxf.ImportDimStyles(*list.GetDimStyleTable(), *list.GetTextStyleTable(), false);
    dxf.ImportLayers(*list.GetLineTypeTable(), *list.GetLayerTable(), false);
    dxf.ImportBlocks(list, false);
    dxf.ImportEntities(list);
    CheckStoredWhole(list);
    DrawElements(list);

    DxfView view;
    dxf.GetView(view);
    view.right = view.bottom = 63;
    view.originX = view.originY = -100.0;
    view.zoom = 0.3;
    view.windowMinX = view.windowMinY = -100.0;
    view.windowMaxX = view.windowMaxY = 100.0;
    view.showLineWeights = data[0] & 1;
    dxf.SetView(view);
    QImage image(64, 64, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        dxf.Paint(painter);
    }

    CDxfDrawing second, third, fourth;
    SaveAndReload(dxf, second, TempPath("1.dxf"));
    const std::string written = SaveAndReload(second, third, TempPath("2.dxf"));
    const std::string again = SaveAndReload(third, fourth, TempPath("3.dxf"));
    if (written != again)
        std::abort();
    return 0;
}
