#pragma once

#include "MoveTestSupport.h"
#include "cam/window/ToolpathOutput.h"
#include "common/MachineReplay.h"
#include "drawing/files/CamDrawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The stored CAM drawings the machining tests replay.
inline const std::string kMachiningData = std::string(TF_TEST_DATA_DIR) + "/machining/";

// A drawing of a stock width x depth x thickness whose outline is ready for
// machining; Z 0 on the stock's top when zOrigin is 1, on its bottom when 0.
inline std::unique_ptr<CCamDrawing> StockDrawing(double width, double depth, double thickness, int zOrigin)
{
    auto drawing = std::make_unique<CCamDrawing>();
    drawing->Attach({}, nullptr);
    AddMachinedPolyline(*drawing->GetCurves(), {{0, 0}, {width, 0}, {width, depth}, {0, depth}}, true);
    drawing->m_dStockWidth = width;
    drawing->m_dStockDepth = depth;
    drawing->m_dStockThickness = thickness;
    drawing->m_nZOrigin = zOrigin;
    return drawing;
}

// The drawing as read from its file, or saved to copy and opened again.
inline void OpenStored(const std::string& file, bool reopened, const std::string& copy, CCamDrawing& out)
{
    CCamDrawing stored;
    CCamDrawing& target = reopened ? stored : out;
    ASSERT_TRUE(target.OpenFile(kMachiningData + file, true, 0));
    if (reopened) {
        ASSERT_TRUE(stored.SaveFile(copy, false));
        ASSERT_TRUE(out.OpenFile(copy, true, 0));
    }
}

// The drawing as built, or saved to copy and opened again into out.
inline CCamDrawing& AsBuiltOrReopened(CCamDrawing& built, bool reopened, const std::string& copy,
                                      CCamDrawing& out)
{
    if (!reopened)
        return built;
    EXPECT_TRUE(built.SaveFile(copy, false));
    EXPECT_TRUE(out.OpenFile(copy, true, 0));
    return out;
}

// The tools of the toolpaths' main moves in the order a program of them
// all changes tools.
inline std::vector<const CTool*> ToolChanges(const CCamDrawing& drawing)
{
    std::vector<const CTool*> tools;
    for (const auto& path : drawing.m_toolpaths)
        if (tools.empty() || !path->m_tool.IsEqual(*tools.back()))
            tools.push_back(&path->m_tool);
    return tools;
}

// Their diameters.
inline std::vector<double> ToolChangeDiameters(const CCamDrawing& drawing)
{
    std::vector<double> diameters;
    for (const CTool* tool : ToolChanges(drawing))
        diameters.push_back(tool->m_dDiameter);
    return diameters;
}

// The machine of a program of the drawing's toolpaths for MachineReplay:
// its tools by number, the first in the holder, each block's, the stock top.
inline MachineSetup ProgramMachine(const CCamDrawing& drawing)
{
    MachineSetup setup;
    for (const CTool* tool : ToolChanges(drawing)) {
        setup.tools[tool->m_nNumber] = tool->m_dDiameter;
        setup.blockTools.push_back(tool->m_nNumber);
    }
    setup.firstTool = setup.blockTools.empty() ? 0 : setup.blockTools.front();
    setup.top = StockRange(drawing).zHigh;
    return setup;
}
