#pragma once

// Pevra's start-up and message loop.
int PevraMain(int argc, char** argv);
