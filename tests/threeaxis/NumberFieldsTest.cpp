// Every number a user types into Pevra goes through the shared number
// fields: the windows its sources declare are opened and probed, and so is
// its main window.
#include "common/MessageRecorder.h"
#include "common/NumberFieldProbe.h"
#include "common/UnitsScope.h"
#include "common/WindowClassScan.h"
#include "core/StringTable.h"
#include "core/StringTableEntry.h"
#include "threeaxis/PevraFrame.h"

#include <gtest/gtest.h>

extern const TfStringEntry g_pevraStringEntries[];

TEST(PevraNumberFields, EveryWindowTakesNumbersOnlyInTheSharedFields)
{
    SetBuiltInStrings(g_pevraStringEntries);
    UnitsScope millimetres(CUnitsDialog::unitMillimetres);
    MessageRecorder messages;
    NumberFieldProbe probe(messages);
    {
        CPevraFrame frame;
        ASSERT_TRUE(frame.OpenFile(QString(TF_TEST_DATA_DIR) + "/simulators/pocket.pvx"));
        probe.Survey(&frame, "main window");
    }
    // The program declares no dialog of its own: a new one must be opened here.
    for (const std::string& name :
         WindowClassesInSources(TF_SOURCE_DIR, {"simulators/common", "simulators/threeaxis"}))
        EXPECT_TRUE(probe.seen.count(name)) << name << " was never opened here";
    for (const std::string& failure : probe.failures)
        ADD_FAILURE() << failure;
    EXPECT_TRUE(probe.seen.count("CPevraFrame"));
    SetBuiltInStrings(nullptr);
}
