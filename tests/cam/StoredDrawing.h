#pragma once

#include "drawing/files/CamDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The stored CAM drawings the machining tests replay.
inline const std::string kMachiningData = std::string(TF_TEST_DATA_DIR) + "/machining/";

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

// The tool diameters of the toolpaths' main moves in the order a program
// of them all changes tools.
inline std::vector<double> ToolChangeDiameters(const CCamDrawing& drawing)
{
    std::vector<double> diameters;
    const CTool* current = nullptr;
    for (const auto& path : drawing.m_toolpaths) {
        if (!current || !path->m_tool.IsEqual(*current))
            diameters.push_back(path->m_tool.m_dDiameter);
        current = &path->m_tool;
    }
    return diameters;
}
