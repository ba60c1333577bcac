/*
 * Finds tools that share a number in one program but do not cut the same shape, and tells the
 * user. ProgramToolUses lists the tools of the chosen toolpaths, FindNumberClash compares each
 * with the first that had its number, and CheckToolNumbers shows the first clash in words from
 * DescribeClash. The uses point at tools they do not own, so the drawing or settings behind them
 * must stay in place until the check is done.
 */
#include "cam/window/ToolNumbers.h"

#include "cam/records/Tool.h"
#include "cam/values/ToolValues.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/Segment.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>
#include <iterator>
#include <map>

namespace {

enum : int { kNumberClash = 64942, kForToolpath = 64943, kForPreDrilling = 64944 };
constexpr double kSameLength = 1e-7; // mm

bool Near(double a, double b)
{
    return std::fabs(a - b) <= kSameLength;
}

bool SamePiece(const CSegment& a, const CSegment& b)
{
    if (a.isArc != b.isArc || !Near(a.startX, b.startX) || !Near(a.startY, b.startY) ||
        !Near(a.endX, b.endX) || !Near(a.endY, b.endY))
        return false;
    // Two arcs between the same ends can still bulge to different sides or have different radii,
    // so sense and centre must agree as well; for lines they are ignored.
    return !a.isArc || (a.sense == b.sense && Near(a.centreX, b.centreX) && Near(a.centreY, b.centreY));
}

bool SameShapeValues(const CTool& a, const CTool& b)
{
    const double mine[] = {a.m_dDiameter,      a.m_dTipRadius, a.m_dAngle,   a.m_dFlatRadius,
                           a.m_dInnerDiameter, a.m_dStep,      a.m_dHeight2, a.m_dMinorHeight};
    // Both arrays must list the fields in the same order, as they are compared by index.
    const double theirs[] = {b.m_dDiameter,      b.m_dTipRadius, b.m_dAngle,   b.m_dFlatRadius,
                             b.m_dInnerDiameter, b.m_dStep,      b.m_dHeight2, b.m_dMinorHeight};
    for (size_t i = 0; i < std::size(mine); ++i)
        if (!Near(mine[i], theirs[i]))
            return false;
    return true;
}

// The two values as texts that tell them apart: as %g writes them where
// that does, else with as many decimals as it takes.
std::pair<std::string, std::string> Apart(double a, double b)
{
    std::pair<std::string, std::string> texts{FormatC("%g", a), FormatC("%g", b)};
    // 6.35 and 6.350001 both print as 6.35 with %g; the loop goes on to 6 decimals, where they
    // part. Equal values keep the short form.
    for (int decimals = 1; texts.first == texts.second && a != b && decimals <= 12; ++decimals)
        texts = {FormatC("%.*f", decimals, a), FormatC("%.*f", decimals, b)};
    return texts;
}

// A caption of the tool editor without its colon.
std::string Caption(int id)
{
    std::string text = LoadString(id);
    while (!text.empty() && (text.back() == ':' || text.back() == ' '))
        text.pop_back();
    return text;
}

// "'name' (type, 3 mm) for the Toolpath 'path'", and for each of the two
// what tells it from the other: the diameter in the tool's unit with as
// many decimals as that takes, and the shape values of the type that
// differ, by their captions.
std::pair<std::string, std::string> DescribeClash(const SToolUse& first, const SToolUse& second)
{
    const CTool& a = *first.tool;
    const CTool& b = *second.tool;
    const char* unitA = a.m_nUnits == 1 ? "in" : "mm";
    const char* unitB = b.m_nUnits == 1 ? "in" : "mm";
    auto [sizeA, sizeB] = Apart(a.ToToolUnits(a.m_dDiameter), b.ToToolUnits(b.m_dDiameter));
    std::string shapeA = FormatC("%s %s", sizeA.c_str(), unitA),
                shapeB = FormatC("%s %s", sizeB.c_str(), unitB);
    // The rows belong to a type, so only tools of the same type are compared row by row; otherwise
    // the description names the two types and sizes.
    if (a.m_nType == b.m_nType)
        for (const SToolRowSpec& spec : ToolRowsOfType(a.m_nType).rows) {
            const double va = ToolRowValue(a, spec.row), vb = ToolRowValue(b, spec.row);
            if (spec.row == ToolRow::none || spec.row == ToolRow::flute || Near(va, vb))
                continue;
            const bool angle = spec.row == ToolRow::angle;
            // Angles are not lengths and skip the conversion to the tool's unit.
            const auto [ta, tb] = angle ? Apart(va, vb) : Apart(a.ToToolUnits(va), b.ToToolUnits(vb));
            shapeA += FormatC(", %s %s%s", Caption(spec.caption).c_str(), ta.c_str(), angle ? "\u00b0" : "");
            shapeB += FormatC(", %s %s%s", Caption(spec.caption).c_str(), tb.c_str(), angle ? "\u00b0" : "");
            if (!angle) {
                shapeA += std::string(" ") + unitA;
                shapeB += std::string(" ") + unitB;
            }
        }
    auto describe = [](const SToolUse& use, const std::string& shape) {
        const int typeId = CTool::TypeNameId(use.tool->m_nType);
        return FormatC(
            "'%s' (%s, %s) %s", use.tool->m_strDescription.c_str(), typeId ? LoadString(typeId).c_str() : "",
            shape.c_str(),
            FormatC(LoadString(use.preDrill ? kForPreDrilling : kForToolpath).c_str(), use.toolpath.c_str())
                .c_str());
    };
    return {describe(first, shapeA), describe(second, shapeB)};
}

} // namespace

bool IsSameCutter(const CTool& a, const CTool& b)
{
    if (a.m_nType != b.m_nType || !Near(a.m_dDiameter, b.m_dDiameter))
        return false;
    // The profiles decide, not the stored numbers, so a field that does not affect the outline
    // cannot cause a clash.
    CDDKCurves outlineA, outlineB;
    a.BuildProfile(outlineA);
    b.BuildProfile(outlineB);
    if (outlineA.GetCount() != outlineB.GetCount())
        return false;
    // With no outline on either side there is nothing to compare, and two different shapes would
    // pass as the same; the stored values decide instead.
    if (outlineA.GetCount() == 0)
        return SameShapeValues(a, b);
    for (int i = 0; i < outlineA.GetCount(); ++i) {
        CSegmentList piecesA, piecesB;
        // Pieces that cannot be read count as different, which errs towards reporting a clash.
        if (!outlineA.GetAt(i)->GetSegments(piecesA, false) ||
            !outlineB.GetAt(i)->GetSegments(piecesB, false) || piecesA.size() != piecesB.size())
            return false;
        for (size_t k = 0; k < piecesA.size(); ++k)
            if (!SamePiece(*piecesA[k], *piecesB[k]))
                return false;
    }
    return true;
}

std::vector<SToolUse> ProgramToolUses(const CCamDrawing& drawing, const std::vector<int>& chosen,
                                      const SToolpathChoice& choice)
{
    std::vector<SToolUse> uses;
    for (int index : chosen) {
        const CToolpath& toolpath = *drawing.m_toolpaths[size_t(index)];
        // The pre-drill tool goes in before the main one, so in a clash between these two it is
        // the one named first.
        if (toolpath.m_bPreDrill && choice.IncludePreDrill())
            uses.push_back({&toolpath.m_preDrillTool, toolpath.m_strName, true});
        if (choice.IncludeMain())
            uses.push_back({&toolpath.m_tool, toolpath.m_strName, false});
    }
    return uses;
}

std::optional<std::pair<SToolUse, SToolUse>> FindNumberClash(const std::vector<SToolUse>& uses)
{
    std::map<int32_t, const SToolUse*> first;
    for (const SToolUse& use : uses) {
        // emplace leaves an earlier entry in place and hands it back, so the first use of a number
        // stays the reference for the later ones. Three uses of number 5 with diameters 6, 6 and 8
        // and otherwise equal shapes report the first and the third.
        const auto [at, added] = first.emplace(use.tool->m_nNumber, &use);
        if (!added && !IsSameCutter(*at->second->tool, *use.tool))
            return std::pair{*at->second, use};
    }
    return std::nullopt;
}

bool CheckToolNumbers(const std::vector<SToolUse>& uses)
{
    const auto clash = FindNumberClash(uses);
    if (!clash)
        return true;
    const auto [first, second] = DescribeClash(clash->first, clash->second);
    AfxMessageBox(FormatC(LoadString(kNumberClash).c_str(), int(clash->first.tool->m_nNumber), first.c_str(),
                          second.c_str()),
                  MB_ICONERROR);
    return false;
}
