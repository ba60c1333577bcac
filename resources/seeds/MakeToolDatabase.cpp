// Writes the tool database the program ships ("InstToolsDB/Default.too"):
// flat, ball-nose and bull-nose end mills of the common diameters, drills and
// V-bits, in millimetres, through the tool list's own writer, so that a new
// user can machine without first typing tools.
//
// Usage: MakeToolDatabase <program folder>
// Lengths mm, rates mm/s (shown per minute), angles degrees, speeds rpm.
#include "cam/records/Tool.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// One row of the tables in main. The rows are filled by position, so reordering or inserting a
// field here shifts the numbers in all of them.
struct Cutter {
    int32_t type;
    const char* description;
    double diameter;
    double tipRadius; // bull-nose corner radius
    double angle;     // V-bit included angle
    // Stored per second though the tool is marked for per-minute display: 8 here stands for 480
    // mm/min.
    double feed;      // mm/s
    double plunge;    // mm/s
    double stepDown;
    // A share of 0.4 on a 6 mm cutter gives a step-over of 2.4 mm; the drills use 1, their full
    // diameter.
    double stepOverShare; // of the diameter
};

// Last tool number given out. It runs on across the groups, so numbers stay unique in the whole
// database: the flat end mills take 1 to 6 and the ball-nose ones start at 7.
int g_number = 0;

// Groups sit in the same list type as cutters, marked by TOOL_GROUP and holding their own child
// list. That list has to be created here, because AddCutter uses it without checking for null.
CTool* AddGroup(CToolList& list, const char* name)
{
    CTool* group = list.AddNew();
    group->m_strDescription = name;
    group->m_nType = TOOL_GROUP;
    group->m_bExpanded = 1;
    group->m_pChildren = std::make_unique<CToolList>();
    return group;
}

// The group must come from AddGroup. Numbers follow the order of the calls, so moving a row or a
// group in main renumbers the tools after it.
void AddCutter(CTool& group, const Cutter& c)
{
    CTool* tool = group.m_pChildren->AddNew();
    tool->m_strDescription = c.description;
    tool->m_nType = c.type;
    tool->m_nNumber = ++g_number;
    tool->m_nUnits = 0;
    tool->m_nRateUnits = 1; // mm/min
    tool->m_dDiameter = c.diameter;
    tool->m_dTipRadius = c.tipRadius;
    tool->m_dAngle = c.angle;
    // A V-bit gets a flute as long as its diameter, other cutters four times that: 24 mm for a 6
    // mm end mill.
    tool->m_dFluteLength = c.type == TOOL_V_BIT ? c.diameter : 4 * c.diameter;
    tool->m_dFeedRate = c.feed;
    tool->m_dPlungeRate = c.plunge;
    tool->m_dStepDown = c.stepDown;
    tool->m_dStepOver = c.diameter * c.stepOverShare;
    // The limits are inclusive: 3 mm still runs at 20000 rpm, 4 and 6 mm at 18000, 8 mm at 16000.
    // Drills follow the same rule.
    tool->m_dSpindleSpeed = c.diameter <= 3 ? 20000 : c.diameter <= 6 ? 18000 : 16000;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeToolDatabase <program folder>\n");
        return 2;
    }
    CToolList tools;
    CTool* flat = AddGroup(tools, "Flat end mills");
    for (const Cutter& c : {Cutter{TOOL_SLOT_DRILL, "Flat end mill 1 mm", 1, 0, 0, 8, 2, 0.5, 0.4},
                            Cutter{TOOL_SLOT_DRILL, "Flat end mill 2 mm", 2, 0, 0, 12, 3, 1, 0.4},
                            Cutter{TOOL_SLOT_DRILL, "Flat end mill 3 mm", 3, 0, 0, 16, 4, 1.5, 0.4},
                            Cutter{TOOL_SLOT_DRILL, "Flat end mill 4 mm", 4, 0, 0, 20, 5, 2, 0.4},
                            Cutter{TOOL_SLOT_DRILL, "Flat end mill 6 mm", 6, 0, 0, 25, 6, 3, 0.4},
                            Cutter{TOOL_SLOT_DRILL, "Flat end mill 8 mm", 8, 0, 0, 30, 6, 4, 0.4}})
        AddCutter(*flat, c);
    CTool* ball = AddGroup(tools, "Ball-nose end mills");
    for (const Cutter& c : {Cutter{TOOL_BALL_NOSE, "Ball-nose end mill 2 mm", 2, 0, 0, 12, 3, 0.5, 0.15},
                            Cutter{TOOL_BALL_NOSE, "Ball-nose end mill 3 mm", 3, 0, 0, 16, 4, 0.75, 0.15},
                            Cutter{TOOL_BALL_NOSE, "Ball-nose end mill 6 mm", 6, 0, 0, 25, 6, 1.5, 0.15}})
        AddCutter(*ball, c);
    CTool* bull = AddGroup(tools, "Bull-nose end mills");
    for (const Cutter& c :
         {Cutter{TOOL_RADIUSED_SLOT_DRILL, "Bull-nose end mill 4 mm R0.5", 4, 0.5, 0, 20, 5, 1, 0.3},
          Cutter{TOOL_RADIUSED_SLOT_DRILL, "Bull-nose end mill 6 mm R1", 6, 1, 0, 25, 6, 1.5, 0.3}})
        AddCutter(*bull, c);
    // Drills carry the same type as the flat end mills, so only their group, description and
    // cutting values tell them apart.
    CTool* drills = AddGroup(tools, "Drills");
    for (const Cutter& c : {Cutter{TOOL_SLOT_DRILL, "Drill 1.5 mm", 1.5, 0, 0, 5, 2, 1, 1},
                            Cutter{TOOL_SLOT_DRILL, "Drill 2 mm", 2, 0, 0, 5, 2, 1.5, 1},
                            Cutter{TOOL_SLOT_DRILL, "Drill 3 mm", 3, 0, 0, 6, 3, 2, 1},
                            Cutter{TOOL_SLOT_DRILL, "Drill 4 mm", 4, 0, 0, 6, 3, 2.5, 1},
                            Cutter{TOOL_SLOT_DRILL, "Drill 5 mm", 5, 0, 0, 6, 3, 3, 1},
                            Cutter{TOOL_SLOT_DRILL, "Drill 6 mm", 6, 0, 0, 6, 3, 3, 1}})
        AddCutter(*drills, c);
    CTool* vbits = AddGroup(tools, "V-bits");
    for (const Cutter& c : {Cutter{TOOL_V_BIT, "V-bit 60 degrees 6 mm", 6, 0, 60, 15, 4, 1, 0.2},
                            Cutter{TOOL_V_BIT, "V-bit 90 degrees 6 mm", 6, 0, 90, 15, 4, 1, 0.2}})
        AddCutter(*vbits, c);

    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "InstToolsDB";
    std::error_code error;
    // With an error_code this call reports failure without throwing; the exit status rests on the
    // save below.
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / "Default.too").string();
    if (!tools.SaveToFile(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
