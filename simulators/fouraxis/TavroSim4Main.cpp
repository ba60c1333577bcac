/*
 * Starts the four-axis simulator, setting the graphics format before the application object exists
 * and the string table before the frame is constructed.
 */
#include "fouraxis/TavroSim4Main.h"

#include "common/gui/SimStartup.h"
#include "core/FileSizeSignal.h"
#include "core/StringTableEntry.h"
#include "fouraxis/Pevra4Frame.h"

#include <QApplication>

extern const TfStringEntry g_tavrosim4StringEntries[];

int TavroSim4Main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    PrepareSimulatorGraphics();
    QApplication app(argc, argv);
    InitSimulator(kTavroSim4Info, g_tavrosim4StringEntries);
    CPevra4Frame frame;
    return RunSimulator(app, frame);
}
