// The project report: the foam blocks between the working formers as an
// HTML table filled into the report template, opened in the browser.
#include "fuselage/project/Progetto.h"

#include "core/HtmlReport.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/ShellOpenService.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"

#include <cmath>

namespace {

// The six captions have consecutive numbers, and FormatReportHeader reads them as this one plus
// the column index.
constexpr int kCaptionBlock = 64514; // "Block #" ... 64519 "Volume"
constexpr int kTotal = 64520;        // "Total:"
// Blocks shorter than this are gaps between formers standing together.
constexpr double kLeastBlockMM = 3.0;
// Lengths and volumes are kept in millimetres throughout; these factors are applied only when a
// text is made.
constexpr double kMmPerInch = 25.4;
constexpr double kCubicInchesPerMm3 = 0.000061023744094732284;

// Cell texts go in as they are, without escaping, so that "&nbsp;" works; text from the user must
// be escaped before it gets here.
std::string Cells(const char* font, const std::string (&cells)[6])
{
    std::string row;
    for (const std::string& cell : cells)
        row += FormatC("<td width='80' align='center'><font class='%s'>%s</font></td>", font, cell.c_str());
    return row;
}

std::string LengthText(double mm, bool inches)
{
    return inches ? FormatC("%.2lf in", mm / kMmPerInch) : FormatC("%.2lf mm", mm);
}

// 250000 mm3 reads "250.00 cm cubici", or "15.26 cubic inches".
std::string VolumeText(double mm3, bool inches)
{
    return inches ? FormatC("%.2lf cubic inches", mm3 * kCubicInchesPerMm3)
                  : FormatC("%.2lf cm cubici", mm3 * 0.001);
}

// The area of the former's section when it is one region, else nothing.
bool SingleSectionArea(COrdinata& former, double& area)
{
    if (former.Computed().m_InnerContour.GetCount() != 1)
        return false;
    area = former.Computed().m_InnerContour.GetAt(0)->GetArea();
    return true;
}

} // namespace

// Leaves the table element open: rows and totals are appended to the returned text, and
// WriteReport closes it.
std::string CProgetto::FormatReportHeader(const std::string& name)
{
    std::string table = FormatC("<table class='T1' cellspacing=0><tr class='Intest1'><td colspan=6><font "
                                "class='intest1'>%s</font></td></tr>",
                                CHtmlReport::EscapeHtml(name).c_str());
    table += "<tr class='Intest2'>";
    for (int i = 0; i < 6; ++i)
        table += FormatC("<td width='80' align='center'><font class='intest2'>%s</font></td>",
                         LoadString(kCaptionBlock + i).c_str());
    return table + "</tr>";
}

// The row class alternates between TR0 and TR1, so the template's styles can shade every other
// row.
void CProgetto::FormatReportRow(std::string& table, int rowIndex, const std::string (&cells)[6])
{
    table += FormatC("<tr class='TR%i'>", rowIndex % 2) + Cells("value", cells) + "</tr>";
}

void CProgetto::FormatReportTotals(std::string& table, const std::string (&cells)[6])
{
    table += "<tr class='Intest2'>" + Cells("value", cells) + "</tr>";
}

// Goes through neighbouring pairs of working formers, one block per pair, adding up length and
// volume as it writes the rows. It reads sections already computed and does not recompute them.
void CProgetto::WriteReport()
{
    CWaitCursor wait;
    const std::string templatePath = g_strProgramFolder + "Report.thtm";
    const std::string outputPath = g_strTempFolder + "Report.htm";
    const bool inches = DisplayUnits().IsInches();
    std::string table = FormatReportHeader(m_strName);
    int blocks = 0;
    double totalLength = 0.0, totalVolume = 0.0;
    // Starts at the second former, so fewer than two formers give a table with only the header and
    // zero totals.
    for (int i = 1; i < m_OrdinateWork.GetCount(); ++i) {
        COrdinata& front = *m_OrdinateWork.GetAt(i - 1);
        COrdinata& rear = *m_OrdinateWork.GetAt(i);
        const double length = rear.m_XMM - front.m_XMM;
        // A skipped gap adds nothing to the totals and takes no block number, while the former
        // numbers still count it. Formers at 0, 100, 102 and 200 mm give block 01 for 01/02 and
        // block 02 for 03/04, with a total of 198 mm.
        if (length < kLeastBlockMM)
            continue;
        CDoubleRect box, rearBox;
        front.Computed().m_Outline.GetBoundingRect(box);
        rear.Computed().m_Outline.GetBoundingRect(rearBox);
        // The block must hold both end outlines, so its size is that of their common box.
        box.Union(box, rearBox);
        double frontArea = 0.0, rearArea = 0.0;
        // Mean of the two end areas times the length: 100 mm between 2000 and 3000 mm2 gives
        // 250000 mm3. If either section is not a single region, the volume is shown and summed as
        // 0.
        const double volume = SingleSectionArea(front, frontArea) && SingleSectionArea(rear, rearArea)
                                  ? std::fabs(length) * (frontArea + rearArea) * 0.5
                                  : 0.0;
        totalLength += length;
        totalVolume += volume;
        const double scale = inches ? 1.0 / kMmPerInch : 1.0;
        // Whole millimetres but hundredths of an inch, since a whole inch would be too coarse.
        const char* positions = inches ? "%.2lf - %.2lf in" : "%.0lf - %.0lf mm";
        const char* size = inches ? "%.2lf x %.2lf in" : "%.0lf x %.0lf mm";
        const std::string cells[6] = {
            FormatC("%2.2i", blocks + 1),
            FormatC("%2.2i/%2.2i", i, i + 1),
            FormatC(positions, front.m_XMM * scale, rear.m_XMM * scale),
            FormatC(size, std::fabs(box.Width()) * scale, std::fabs(box.Height()) * scale),
            LengthText(length, inches),
            VolumeText(volume, inches),
        };
        FormatReportRow(table, blocks, cells);
        ++blocks;
    }
    // The blanks keep the total length and volume under their own columns.
    const std::string totals[6] = {LoadString(kTotal),
                                   "&nbsp;",
                                   "&nbsp;",
                                   "&nbsp;",
                                   LengthText(totalLength, inches),
                                   VolumeText(totalVolume, inches)};
    FormatReportTotals(table, totals);
    table += "</table>\n";

    CHtmlReport report(templatePath, outputPath);
    // The name is plain text and is escaped here as in the table header; the table is already HTML
    // and goes in unchanged.
    report.SetValue("Titolo", CHtmlReport::EscapeHtml(m_strName));
    report.SetValue("Tabelle", table);
    // Both values have to be set before this, and the browser is given the output file only
    // afterwards.
    report.Run();
    ShellOpenFile(outputPath);
}
