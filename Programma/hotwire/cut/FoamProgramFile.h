#pragma once

#include <string>

class CGCode4AxisDlg;
class CPointList;
class CProgetto;
struct CFoamCutValues;

// One foam cut program written to path: the parameter header for the
// target, then the program through the project's strategy and path
// settings (the defaults without a project). File errors are reported;
// false when nothing complete was written.
bool WriteFoamProgramFile(const std::string& path, CGCode4AxisDlg& settings, int target,
                          const CFoamCutValues& values, const CProgetto* project, const CPointList& left,
                          const CPointList& right, const CPointList& leftFace, const CPointList& rightFace,
                          double speed, const std::string& label);
