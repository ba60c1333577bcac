#pragma once

#include <string>

class CCadDrawing;

// What the active drawing window (CAD or CAM) makes program-wide: its
// palette, tolerance and unit factor, and a crash-log line for the switch.
void PublishActiveDrawing(CCadDrawing& drawing, double tolerance, const std::string& path);
// The program's defaults again; the palette only when another window has not
// published its own already.
void WithdrawActiveDrawing(const CCadDrawing& drawing);
