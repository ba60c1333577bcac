/*
 * Starts the three-axis simulator: graphics are prepared before QApplication exists, and the
 * simulator is initialised before its frame is built.
 */
#include "threeaxis/PevraMain.h"

#include "common/gui/SimStartup.h"
#include "core/FileSizeSignal.h"
#include "core/StringTableEntry.h"
#include "threeaxis/PevraFrame.h"

#include <QApplication>

extern const TfStringEntry g_pevraStringEntries[];

int PevraMain(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    PrepareSimulatorGraphics();
    QApplication app(argc, argv);
    InitSimulator(kPevraInfo, g_pevraStringEntries);
    CPevraFrame frame;
    return RunSimulator(app, frame);
}
