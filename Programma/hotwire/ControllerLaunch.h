#pragma once

#include <string>

// Starts a controller program with a G-code file just written for it. The
// program's path is remembered in section "FoamCuttingWizard"; when it names
// no file any more the user picks the program in an open dialog. The
// program gets the file as its only argument, with no shell between, and
// runs on its own. False when no program was chosen (no message) or it could
// not be started (message 64545).
enum { editionDroskFoam = 0, editionDroskFoamLE = 1 };
bool RunMachineControlProgram(const std::string& gcodeFile, int edition);
bool RunPlanetCncController(const std::string& gcodeFile);
