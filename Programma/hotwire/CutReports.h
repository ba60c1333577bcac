#pragma once

#include <string>
#include <vector>

// What the block-cutting reports show, lengths in millimetres.
struct CCutReportValues {
    std::string projectName;
    std::vector<int> listRows; // the blocks' rows in the block list, from 0
    double W = 0.0;            // block extent along the wire
    double Le = 0.0;           // material length along the carriages' X
    double H = 0.0;            // material height
    double carriageDistance = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double L = 0.0; // left carriage to the block
    double R = 0.0; // block to the right carriage
    double OX = 0.0;
    double OY = 0.0;
    // The material pre-cut.
    double cutMaterialOx = 0.0;
    double cutMaterialOy = 0.0;
    bool jointsCutRear = false;
    double jointHeightRear = 0.0;
};

// The block list of a report: "#3", or "#2, #3, #5" for several rows.
std::string CutReportBlockList(const std::vector<int>& listRows);

// Fill the report of the main cut ("Report2") or of the material pre-cut
// ("Report3") from the template of the interface language (Italian for
// code 0, English otherwise) in the program folder into the Temp folder,
// lengths in the display unit; then open it in the browser. A report that
// could not be filled is not opened: an older one would pass for this cut.
bool ShowCutReport(const CCutReportValues& values, int languageCode);
bool ShowMaterialCutReport(const CCutReportValues& values, int languageCode);
