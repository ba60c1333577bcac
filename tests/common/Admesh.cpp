/*
 * Runs the admesh command on a file and picks figures out of its printed text by label, keeping
 * the whole text in the report as well.
 */
#include "common/Admesh.h"

#include "common/RunCommand.h"

#include <regex>

namespace {

int IntAfter(const std::string& text, const std::string& label)
{
    // The label is spliced in as regex source, and only the first number after the colon counts:
    // "Number of facets : 12 10" gives 12, a missing label -1.
    std::regex re(label + R"(\s*:\s*(-?\d+))");
    std::smatch m;
    return std::regex_search(text, m, re) ? std::stoi(m[1]) : -1;
}

} // namespace

AdmeshReport RunAdmesh(const std::string& path)
{
    AdmeshReport report;
    int status = -1;
    report.output = RunCommand("admesh '" + path + "' 2>&1", &status);
    report.ran = status == 0;
    report.facets = IntAfter(report.output, "Number of facets");
    report.disconnectedFacets = IntAfter(report.output, "Total disconnected facets");
    report.parts = IntAfter(report.output, "Number of parts");
    report.degenerateFacets = IntAfter(report.output, "Degenerate facets");
    report.edgesFixed = IntAfter(report.output, "Edges fixed");
    report.facetsRemoved = IntAfter(report.output, "Facets removed");
    report.facetsAdded = IntAfter(report.output, "Facets added");
    report.facetsReversed = IntAfter(report.output, "Facets reversed");
    report.backwardsEdges = IntAfter(report.output, "Backwards edges");
    report.normalsFixed = IntAfter(report.output, "Normals fixed");
    std::smatch m;
    // Without a match volume keeps its 0.0, so zero can also mean that none was printed.
    if (std::regex_search(report.output, m, std::regex(R"(Volume\s*:\s*([-0-9.eE+]+))")))
        report.volume = std::stod(m[1]);
    return report;
}
