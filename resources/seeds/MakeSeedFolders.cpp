// Writes the style folders the program ships: line types, hatch styles and
// their families, the "Standard" text and dimension styles and a small
// symbol library, each through the style's own writer, so the files always
// match what the program reads.
//
// Usage: MakeSeedFolders <program folder>
// Lengths are millimetres, angles degrees in the tables below.
#include "core/File.h"
#include "core/TextFile.h"
#include "drawing/element/Element.h"
#include "drawing/styles/DimStyle.h"
#include "drawing/styles/HatchStyle.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/StyleFiles.h"
#include "drawing/styles/Symbol.h"
#include "drawing/styles/TextStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

int g_failures = 0;

void Check(bool written, const std::string& path)
{
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++g_failures;
    }
}

// Written through the style's record writer, without its name (the file's name is the style's).
template <class Style> void Save(const Style& style, const std::string& path)
{
    Check(SaveStyleFile(path, [&style](CFile* file) { return style.Write(file, false); }), path);
}

// A dash step: length along the line; a pen-down step of length 0 is a dot.
struct Step {
    double length;
    bool penDown;
};

CLineType MakeLineType(const std::string& description, std::initializer_list<Step> steps, double scale = 1.0)
{
    CLineType lineType;
    lineType.description = description;
    lineType.solid = steps.size() == 0 ? 1 : 0;
    for (const Step& step : steps)
        lineType.steps.AddPoint(step.length * scale, 0.0, step.penDown ? 1 : 0);
    lineType.UpdatePatternLength();
    return lineType;
}

struct LineTypeSeed {
    const char* name;
    const char* description;
    std::initializer_list<Step> steps;
};

const std::initializer_list<Step> kDashed = {{12.0, true}, {6.0, false}};
const std::initializer_list<Step> kHidden = {{6.0, true}, {3.0, false}};
const std::initializer_list<Step> kCentre = {{30.0, true}, {6.0, false}, {6.0, true}, {6.0, false}};
const std::initializer_list<Step> kPhantom = {{30.0, true}, {6.0, false}, {6.0, true},
                                              {6.0, false}, {6.0, true},  {6.0, false}};
const std::initializer_list<Step> kDot = {{0.0, true}, {3.0, false}};
const std::initializer_list<Step> kDashDot = {{12.0, true}, {3.0, false}, {0.0, true}, {3.0, false}};

const LineTypeSeed kLineTypes[] = {
    {"Dashed", "Dashed __ __ __ __", kDashed},   {"Hidden", "Hidden _ _ _ _ _ _", kHidden},
    {"Centre", "Centre ____ _ ____ _", kCentre}, {"Phantom", "Phantom ____ _ _ ____", kPhantom},
    {"Dot", "Dot . . . . . . .", kDot},          {"Dash dot", "Dash dot __ . __ .", kDashDot},
};

void WriteLineTypes(const std::string& folder)
{
    Save(MakeLineType("Continuous ________", {}), folder + "Continuous.lnp");
    for (const LineTypeSeed& seed : kLineTypes) {
        const std::string name = seed.name;
        Save(MakeLineType(seed.description, seed.steps), folder + name + ".lnp");
        Save(MakeLineType(seed.description + std::string(" (half)"), seed.steps, 0.5),
             folder + name + " (x0.5).lnp");
        Save(MakeLineType(seed.description + std::string(" (double)"), seed.steps, 2.0),
             folder + name + " (x2).lnp");
    }
}

// A family of parallel lines: angle, spacing between lines, shift along the
// line from one line to the next, origin, and the dash pattern (none: continuous).
struct Family {
    double angle;
    double spacing;
    double shift = 0.0;
    double originX = 0.0;
    double originY = 0.0;
    std::initializer_list<Step> dashes = {};
};

struct HatchSeed {
    const char* name;
    const char* family;
    const char* description;
    std::initializer_list<Family> lines;
};

const HatchSeed kHatchStyles[] = {
    {"Lines 0", "Lines", "Horizontal lines", {{0, 3}}},
    {"Lines 45", "Lines", "Lines at 45 degrees", {{45, 3}}},
    {"Lines 90", "Lines", "Vertical lines", {{90, 3}}},
    {"Lines 135", "Lines", "Lines at 135 degrees", {{135, 3}}},
    {"Dashed lines", "Lines", "Dashed lines at 45 degrees", {{45, 3, 3, 0, 0, {{6, true}, {3, false}}}}},
    {"Cross", "Crossed", "Horizontal and vertical lines", {{0, 3}, {90, 3}}},
    {"Cross 45", "Crossed", "Lines crossing at 45 degrees", {{45, 3}, {135, 3}}},
    {"Grid", "Crossed", "Square grid of 10", {{0, 10}, {90, 10}}},
    {"Diamonds", "Crossed", "Lines at 60 and 120 degrees", {{60, 4}, {120, 4}}},
    // Courses 5 high; joints 20 apart, half a brick over from one course to the next.
    {"Brick", "Masonry", "Running bond brickwork", {{0, 5}, {90, 10, 5, 0, 0, {{5, true}, {5, false}}}}},
    {"Block", "Masonry", "Stacked blocks", {{0, 10}, {90, 20, 0, 0, 0, {{10, true}, {10, false}}}}},
    {"Steel", "Materials", "Steel section", {{45, 4}, {45, 4, 0, 0, 1}}},
    {"Plywood", "Materials", "Plywood plies", {{0, 1.5}, {45, 6}}},
    {"Balsa", "Materials", "Wood grain", {{0, 2, 4, 0, 0, {{10, true}, {2, false}}}}},
    {"Carbon", "Materials", "Carbon weave", {{45, 1.5}, {135, 1.5}}},
    {"Foam", "Materials", "Foam core", {{0, 3, 1.5, 0, 0, {{0, true}, {3, false}}}}},
    {"Sand",
     "Materials",
     "Sand and filler",
     {{0, 2, 1, 0, 0, {{0, true}, {2, false}}}, {60, 5, 2.5, 0, 0, {{0, true}, {5, false}}}}},
};

void WriteHatchStyles(const std::string& folder)
{
    std::vector<std::string> families;
    for (const HatchSeed& seed : kHatchStyles) {
        CHatchStyle style;
        style.description = seed.description;
        style.family = seed.family;
        for (const Family& family : seed.lines) {
            CHatchLine& line = style.lines.AddNew();
            line.lineType = MakeLineType({}, family.dashes);
            line.lineType.name = "Hatch";
            // The region's own colour and line width.
            line.color = -1;
            line.lineweight = -1;
            line.angle = family.angle * kDegree;
            line.spacing = family.spacing;
            line.shift = family.shift;
            line.originX = family.originX;
            line.originY = family.originY;
        }
        Save(style, folder + seed.name + GetHatchStyleFileExtension());
        if (std::find(families.begin(), families.end(), seed.family) == families.end())
            families.push_back(seed.family);
    }
    Check(WriteTextFileLines(folder + "Families.txt", families), folder + "Families.txt");
}

void AddLine(CSymbol& symbol, double x1, double y1, double x2, double y2)
{
    CElement line;
    line.SetLine(x1, y1, x2, y2);
    symbol.AddElement(&line);
}

void AddCircle(CSymbol& symbol, double cx, double cy, double radius)
{
    CElement circle;
    circle.SetCircle(cx, cy, radius);
    symbol.AddElement(&circle);
}

// A closed outline through the points.
void AddOutline(CSymbol& symbol, std::initializer_list<std::pair<double, double>> points)
{
    const std::vector<std::pair<double, double>> p(points);
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        AddLine(symbol, a.first, a.second, b.first, b.second);
    }
}

// Symbols 10 wide about their insertion point.
void WriteSymbols(const std::string& folder)
{
    const auto save = [&folder](CSymbol& symbol, const char* name) {
        symbol.name = name;
        Check(symbol.SaveFile(folder + name + ".mks"), folder + name + ".mks");
    };
    {
        CSymbol s;
        AddLine(s, -5, 0, 5, 0);
        AddLine(s, 0, -5, 0, 5);
        save(s, "Cross");
    }
    {
        CSymbol s;
        AddLine(s, -5, -5, 5, 5);
        AddLine(s, -5, 5, 5, -5);
        save(s, "Diagonal cross");
    }
    {
        CSymbol s;
        AddCircle(s, 0, 0, 5);
        save(s, "Circle");
    }
    {
        CSymbol s;
        AddCircle(s, 0, 0, 5);
        AddLine(s, -5, 0, 5, 0);
        AddLine(s, 0, -5, 0, 5);
        save(s, "Circle cross");
    }
    {
        CSymbol s;
        AddOutline(s, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
        save(s, "Square");
    }
    {
        CSymbol s;
        AddOutline(s, {{-5, -2.887}, {5, -2.887}, {0, 5.774}});
        save(s, "Triangle");
    }
    {
        // Centre mark of a hole: a small cross and the four axis stubs.
        CSymbol s;
        AddLine(s, -1.5, 0, 1.5, 0);
        AddLine(s, 0, -1.5, 0, 1.5);
        for (const auto& [x1, y1, x2, y2] : {std::tuple{3.0, 0.0, 5.0, 0.0},
                                             {-3.0, 0.0, -5.0, 0.0},
                                             {0.0, 3.0, 0.0, 5.0},
                                             {0.0, -3.0, 0.0, -5.0}})
            AddLine(s, x1, y1, x2, y2);
        save(s, "Centre mark");
    }
    {
        CSymbol s;
        AddLine(s, -5, 0, 5, 0);
        AddOutline(s, {{5, 0}, {2, 1.5}, {2, -1.5}});
        save(s, "Arrow");
    }
    {
        CSymbol s;
        AddCircle(s, 0, 0, 4);
        AddOutline(s, {{0, 5}, {1.5, -3}, {0, -1.5}, {-1.5, -3}});
        save(s, "North arrow");
    }
    {
        // A datum or reference point: a triangle standing on its line.
        CSymbol s;
        AddLine(s, -5, 0, 5, 0);
        AddOutline(s, {{-2.5, 0}, {2.5, 0}, {0, 4.33}});
        save(s, "Datum");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    const std::string root = std::string(argv[1]) + "/";
    const auto folder = [&root](const char* name) {
        const std::string path = root + name + "/";
        std::filesystem::create_directories(path);
        return path;
    };
    WriteLineTypes(folder("LinePatterns"));
    WriteHatchStyles(folder("HatchStyles"));

    // The styles a new drawing starts with, as the program makes them.
    Save(CTextStyle(), folder("TextStyles") + "Standard.tst");
    Save(CDimStyle(), folder("DimensionStyles") + "Standard.qst");
    WriteSymbols(folder("Symbols"));
    return g_failures == 0 ? 0 : 1;
}
