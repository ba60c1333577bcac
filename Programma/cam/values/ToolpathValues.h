#pragma once

#include <string>

class CToolpath;

// The value rules of the profiling and along-vector toolpath dialogs,
// without widgets. Toolpath lengths are millimetres; an inch drawing shows
// them in inches with 5 decimals, a millimetre one with 2.
double ToolpathLengthShown(double mm, bool inches);
double ToolpathLengthRead(double shown, bool inches);
inline int ToolpathLengthDecimals(bool inches)
{
    return inches ? 5 : 2;
}

// After the edits are read: Safe Z made positive, Home Z at least Safe Z.
void NormaliseSafeAndHome(CToolpath& toolpath);

// The OK checks in their order, on read values: 64325 when Safe Z is not
// above the material (with the Z origin at the bottom, above its thickness),
// then 64324 (a question) when the final depth exceeds the thickness; 0 when
// none applies. thicknessMm: the stock thickness in millimetres.
int CheckToolpathOk(const CToolpath& toolpath, double thicknessMm, int zOrigin, bool depthConfirmed);

// The OK check of the pre-drilling dialog: 64985 when the plunge clearance
// is below 0 (the plunges would start inside the material), else 0.
int CheckPreDrillingOk(const CToolpath& toolpath);

// OK is enabled with at least one curve chosen and a defined main tool.
bool ToolpathOkEnabled(const CToolpath& toolpath, int selectedCurves);

// "Browse..." of a preset into the dialog's toolpath: every value of the
// file's record but the id and the kind, so that the edited toolpath keeps
// its identity. False (the toolpath unchanged) when the file does not read.
bool LoadToolpathPreset(CToolpath& toolpath, const std::string& path);
