#pragma once

// TavroSim4's start-up and message loop.
int TavroSim4Main(int argc, char** argv);
