#pragma once

// A milling program as a machine runs it, from rs274's canonical calls
// alone: the tool in the holder is the one rs274 changes to (or, at a stop
// (M0, M60), the one the lines before it named by a T word or in a comment,
// which the operator loads, doing only what the program tells; the
// optional stop's switch is off), the units and the work offsets are those the
// calls set, and every motion is replayed in a height map of the stock
// (common/StockReplay). Nothing of how the program was made or checked is
// used: the judge of whether a written program is safe.
#include "common/Rs274Canon.h"

#include <map>
#include <string>
#include <vector>

// The machine and what the program means, for one replay.
struct MachineSetup {
    // The program's tools: number -> diameter (mm). A number missing here
    // is a tool of no known size.
    std::map<int, double> tools;
    // The tool in the holder when the program starts.
    int firstTool = 0;
    // The stock's top (mm, the drawing's frame; the stock has no edge).
    double top = 0;
    // Where the machine stands when the program starts, in the drawing's
    // frame; its zero and reference places are there too.
    MotionPoint start{0, 0, 0};
    // The post's scales of X, Y and Z: the machine's unit along an axis is
    // 1/scale of a millimetre (or of an inch), a negative one reversed.
    double scale[3] = {1, 1, 1};
    // The tool of each block of the program, when its lines mark them with
    // the comments kToolBlock (a tool change's or the start's lines begin),
    // kMovesBlock (its toolpath's moves begin) and kEndBlock (the end's
    // lines begin): the toolpaths' moves must run with their block's tool.
    std::vector<int> blockTools;
};

inline constexpr const char* kToolBlock = "TFTOOL";
inline constexpr const char* kMovesBlock = "TFMOVES";
inline constexpr const char* kEndBlock = "TFEND";

struct MachineVerdict {
    // What the replay could not follow.
    std::string error;
    // What would harm the stock or the part: a rapid into material, a
    // toolpath's move with another tool than its block's, a tool of no
    // known size below the stock top; the first few described.
    std::vector<std::string> faults;
    int faultCount = 0;
    bool Safe() const { return error.empty() && faultCount == 0; }
};

// The parameters of rs274 for the setup: every work offset puts the
// machine's zero at the start place, but G55 to G59.3 each a little
// elsewhere (so that a frame changed after the first move shows), and both
// reference places at the machine's zero.
std::string MachineParameters(const MachineSetup& setup);

// The canonical calls of one run replayed on the machine. The stock was set
// up in the frame in force at the first cut.
MachineVerdict ReplayMachine(const std::string& canon, const MachineSetup& setup);
