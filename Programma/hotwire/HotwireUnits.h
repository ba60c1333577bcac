#pragma once

// The program's unit setting as the cut writers see it (DisplayUnits).
bool IsInchMode();
double ToDisplayLength(double millimetres);
