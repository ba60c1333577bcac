#pragma once

#include <functional>

class CSimFrame;
class QApplication;
struct TfStringEntry;
struct SimProgramInfo;

// What a simulator's main() needs before its window: the OpenGL 3.3 core
// format for every window. Call before the QApplication exists.
void PrepareSimulatorGraphics();

// The start-up after the QApplication exists: numbers with '.', the
// program's string table and, for Italian, its overlay; the message boxes.
void InitSimulator(const SimProgramInfo& info, const TfStringEntry* strings);

// Opens the file named on the command line, or else reads the hand-over,
// shows the frame maximised and runs the message loop.
int RunSimulator(QApplication& app, CSimFrame& frame);
