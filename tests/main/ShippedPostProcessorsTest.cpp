#include "ProgramFixture.h"

#include "common/TempDir.h"
#include "core/FileNames.h"
#include "core/ProgramGlobals.h"

namespace {

using ShippedPostProcessors = ProgramFixture;

// A new user finds the shipped post-processors, the default among them, in
// the folder the machining-code output offers.
TEST_F(ShippedPostProcessors, AFreshStartCopiesThemIntoThePostProcessorFolder)
{
    const std::string seed = g_strProgramFolder + "InstPostProcessor/";
    int copied = 0;
    for (const auto& [name, isFolder] : ListFolder(seed)) {
        if (isFolder || !MatchFileNamePattern(name, "*.con"))
            continue;
        EXPECT_EQ(ReadAll(g_strPostProcessorFolder + name), ReadAll(seed + name)) << name;
        ++copied;
    }
    EXPECT_GE(copied, 3);
    EXPECT_FALSE(ReadAll(g_strPostProcessorFolder + "gcode_arc_mm.con").empty());
}

} // namespace
