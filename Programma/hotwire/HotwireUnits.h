#pragma once

class CUnitsDialog;

// The program's unit setting as the cut writers and dialogs see it: the
// program-wide units object, millimetres while there is none (a test, a
// tool without the application).
const CUnitsDialog& DisplayUnits();
bool IsInchMode();
double ToDisplayLength(double millimetres);
