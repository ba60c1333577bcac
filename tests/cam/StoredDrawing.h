#pragma once

#include "drawing/files/CamDrawing.h"

#include <gtest/gtest.h>

#include <string>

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
