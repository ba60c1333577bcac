// Every number a user types into TavroSim4 goes through the shared number
// fields: the windows its sources declare are opened and probed, and so is
// its main window.
#include "common/MessageRecorder.h"
#include "common/NumberFieldProbe.h"
#include "common/UnitsScope.h"
#include "common/WindowClassScan.h"
#include "core/StringTable.h"
#include "core/StringTableEntry.h"
#include "fouraxis/BlockReportDlg.h"
#include "fouraxis/Pevra4Frame.h"

#include <gtest/gtest.h>

extern const TfStringEntry g_tavrosim4StringEntries[];

TEST(TavroSim4NumberFields, EveryWindowTakesNumbersOnlyInTheSharedFields)
{
    SetBuiltInStrings(g_tavrosim4StringEntries);
    UnitsScope millimetres(CUnitsDialog::unitMillimetres);
    MessageRecorder messages;
    NumberFieldProbe probe(messages);
    {
        CPevra4Frame frame;
        ASSERT_TRUE(frame.OpenFile(QString(TF_TEST_DATA_DIR) + "/simulators/wing.pvx4"));
        probe.Survey(&frame, "main window");
        CBlockReportDlg report(frame.Job(), &frame);
        probe.Probe(&report, "CBlockReportDlg");
    }
    for (const std::string& name :
         WindowClassesInSources(TF_SOURCE_DIR, {"simulators/common", "simulators/fouraxis"}))
        EXPECT_TRUE(probe.seen.count(name)) << name << " was never opened here";
    for (const std::string& failure : probe.failures)
        ADD_FAILURE() << failure;
    EXPECT_TRUE(probe.seen.count("CBlockReportDlg"));
    SetBuiltInStrings(nullptr);
}
