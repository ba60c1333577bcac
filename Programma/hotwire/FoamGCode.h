#pragma once

#include <string>

class CAdvancedPathSettings;
class CGCode4AxisDlg;
class CGCodeStrategy;
class CPointList;
class CStdioFile;
struct CFoamCutValues;

// The program targets of the parameter lines.
enum { kGCodeTargetStandard = 0, kGCodeTargetPlanetCnc = 1 };

// Overwrites the writer's settings with those a controller program reads:
// one blank after each command, two-digit commands, axes U V (left) and X Y
// (right), comments in parentheses, "M30" as the footer, no numbering,
// absolute coordinates. The wait command stays; nothing is saved.
void ApplyControllerGCodePreset(CGCode4AxisDlg& writer);

// The writer's header, then the parameter comments describing the machine
// and the block for the target (lengths in display units, one decimal).
void WriteGCodeParamHeader(CGCode4AxisDlg& writer, CStdioFile& file, int target,
                           const CFoamCutValues& values);

// The program body of one cut: wire on, the synchronised moves of both
// carriages with their feeds, dwells at sharp corners, wire off and the
// footer. The four lists are point for point the same moment of the cut
// (left and right carriage paths, then the profiles on the two block faces);
// speed in millimetres per second, name the cut's label in the comments.
// False, with nothing written, unless the four lists hold the same number of
// points; true, with nothing written, when all four are empty.
bool WriteFoamGCode(CGCode4AxisDlg& writer, CStdioFile& file, const CGCodeStrategy& strategy,
                    const CAdvancedPathSettings& pathSettings, const CPointList& leftPath,
                    const CPointList& rightPath, const CPointList& leftFace, const CPointList& rightFace,
                    double speed, const std::string& name);
