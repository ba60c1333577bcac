// Writes "DimArrows.dxf", the arrowhead blocks every DXF export copies:
// one block per arrowhead kind, named "_" and the kind's DXF name, holding
// the arrowhead of size 1 with its tip at the origin, pointing along +x, in
// the colour of the insert (BYBLOCK). The shapes are the ones the program
// draws, so the file always matches them.
//
// Usage: MakeDimArrows <program folder>

#include "drawing/render/Arrowheads.h"
#include "dxf/DxfDrawing.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: MakeDimArrows <program folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    CDxfDrawing dxf;
    if (!dxf.Create())
        return 1;
    DxfLineTypeEntry continuous;
    continuous.name = "Continuous";
    continuous.description = "Solid line";
    DxfLayerEntry layer;
    layer.name = "0";
    layer.colour = 7;
    layer.lineTypeId = dxf.AddLineType(continuous);
    dxf.AddLayer(layer);
    dxf.SetLayer("0");
    const CArrowheadList arrowheads;
    for (int kind = 0; kind < CArrowheadList::kCount; ++kind) {
        const std::string name = "_" + arrowheads.GetBlockName(short(kind));
        const uint32_t block = dxf.AddBlock(name, std::string(), 0, 0.0, 0.0);
        if (!block || !dxf.SetCurrentBlock(block))
            return 1;
        dxf.SetColor(0);
        WriteArrowheadDxf(dxf, kind, 1.0, 0.0, 0.0, 0.0);
    }
    const std::string path = folder + "DimArrows.dxf";
    if (!dxf.Save(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    dxf.Close();
    return 0;
}
