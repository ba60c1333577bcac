#pragma once

// The program's unit setting as the cut writers see it: millimetres while no
// units object exists (a test, a tool without the application).
bool IsInchMode();
double ToDisplayLength(double millimetres);
