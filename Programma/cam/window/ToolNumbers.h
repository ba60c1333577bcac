#pragma once

#include "cam/window/ToolpathOutput.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class CCamDrawing;
class CTool;

// Whether two tool records describe one cutter as a machine holds it: the
// same type, diameter and side outline, within 1e-7 mm. Names, notes,
// units, rates, steps and the flute length may differ, and so may the values
// the type's shape does not use (a slot drill's angle). Without an outline
// every shape value counts.
bool IsSameCutter(const CTool& a, const CTool& b);

// A tool as a program takes it: for which toolpath, and whether for its
// pre-drilling.
struct SToolUse {
    const CTool* tool = nullptr;
    std::string toolpath;
    bool preDrill = false;
};

// The tools of the chosen toolpaths in the order a program takes them: a
// toolpath's pre-drilling tool when it pre-drills and the choice includes
// it, then its main tool when the choice includes that.
std::vector<SToolUse> ProgramToolUses(const CCamDrawing& drawing, const std::vector<int>& chosen,
                                      const SToolpathChoice& choice);

// The first use whose number an earlier use gave to another cutter, with
// that earlier use; none when each number names one cutter.
std::optional<std::pair<SToolUse, SToolUse>> FindNumberClash(const std::vector<SToolUse>& uses);

// True when each number names one cutter. Otherwise the user is told the
// number, both tools and their toolpaths (64942), and false is given: a
// machine holds one tool under a number, and the other's moves would be cut
// with it.
bool CheckToolNumbers(const std::vector<SToolUse>& uses);
