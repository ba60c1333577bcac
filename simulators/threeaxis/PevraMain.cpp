#include "threeaxis/PevraMain.h"

#include "common/gui/SimStartup.h"
#include "core/StringTableEntry.h"
#include "threeaxis/PevraFrame.h"

#include <QApplication>

extern const TfStringEntry g_pevraStringEntries[];

int PevraMain(int argc, char** argv)
{
    PrepareSimulatorGraphics();
    QApplication app(argc, argv);
    InitSimulator(kPevraInfo, g_pevraStringEntries);
    CPevraFrame frame;
    return RunSimulator(app, frame);
}
