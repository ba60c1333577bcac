/*
 * Fills an HTML template with the values of a cut and opens the result. Each public function
 * builds a list of template field names and finished texts; a shared helper chooses the template
 * by language, runs the report and opens it only if that worked. Lengths arrive in millimetres and
 * are formatted with the display unit's name.
 */
#include "hotwire/CutReports.h"

#include "core/HtmlReport.h"
#include "core/ProgramGlobals.h"
#include "core/ShellOpenService.h"
#include "core/UnitsDialog.h"

#include <utility>

namespace {

constexpr int kItalian = 0;

std::string Length(double mm)
{
    const CUnitsDialog& units = DisplayUnits();
    return units.FormatLength(mm) + " " + units.GetUnitName();
}

using Fields = std::vector<std::pair<const char*, std::string>>;

bool Show(const std::string& report, const Fields& fields, int languageCode)
{
    // The language affects only the template: "Report2" with code 0 reads Report2_ita.thtm, with
    // any other code Report2_eng.thtm. The output name is the same for both, so each run writes to
    // the same place.
    const std::string templatePath =
        g_strProgramFolder + report + (languageCode == kItalian ? "_ita.thtm" : "_eng.thtm");
    const std::string outputPath = g_strTempFolder + report + ".htm";
    CHtmlReport html(templatePath, outputPath);
    for (const auto& [name, value] : fields)
        html.SetValue(name, value);
    if (!html.Run())
        return false;
    return ShellOpenFile(outputPath);
}

} // namespace

std::string CutReportBlockList(const std::vector<int>& listRows)
{
    std::string text;
    for (int row : listRows) {
        if (!text.empty())
            text += ", ";
        // Rows count from 0 but are shown from 1, so rows 1 and 2 give "#2, #3".
        text += "#" + std::to_string(row + 1);
    }
    return text;
}

bool ShowCutReport(const CCutReportValues& v, int languageCode)
{
    // The project name is free text and has to be escaped for HTML; the other values are built
    // here from numbers and unit names. Field names must match those in the template.
    return Show("Report2",
                {{"Name", CHtmlReport::EscapeHtml(v.projectName)},
                 {"BlocksList", CutReportBlockList(v.listRows)},
                 {"FoamWidth", Length(v.W)},
                 {"FoamLength", Length(v.Le)},
                 {"FoamHeight", Length(v.H)},
                 {"CarriageDist", Length(v.carriageDistance)},
                 {"CNCMaxX", Length(v.maxX)},
                 {"CNCMaxY", Length(v.maxY)},
                 {"FromLeftCarriage", Length(v.L)},
                 {"FromRightCarriage", Length(v.R)},
                 {"OX", Length(v.OX)},
                 {"OY", Length(v.OY)}},
                languageCode);
}

bool ShowMaterialCutReport(const CCutReportValues& v, int languageCode)
{
    // The material lies turned: its length Le runs along the wire.
    const double length = v.W + (v.jointsCutRear ? v.jointHeightRear : 0.0);
    // Width and length change places against the main report: Le fills both the foam width and the
    // carriage distance. The length is W plus the rear joint height when that joint is cut, so 500
    // with a 20 mm joint is shown as 520 mm.
    return Show("Report3",
                {{"Name", CHtmlReport::EscapeHtml(v.projectName)},
                 {"BlocksList", CutReportBlockList(v.listRows)},
                 {"FoamWidth", Length(v.Le)},
                 {"FoamLength", Length(length)},
                 {"FoamHeight", Length(v.H)},
                 {"CarriageDist", Length(v.Le)},
                 {"CNCMaxX", Length(v.maxX)},
                 {"CNCMaxY", Length(v.maxY)},
                 {"OX", Length(v.cutMaterialOx)},
                 {"OY", Length(v.cutMaterialOy)}},
                languageCode);
}
