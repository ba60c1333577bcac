#pragma once

#include <string>

class QWidget;

// Loads and prepares the project, then runs the parts-drawing export wizard;
// its drawings open as new CAD documents. True when the wizard finished.
bool RunPartsDrawingExport(const std::string& projectName, QWidget* parent);

// The same for the parts-milling export wizard: each nested sheet opens as
// a new CAM document with its toolpaths. True when the wizard finished.
bool RunPartsMillingExport(const std::string& projectName, QWidget* parent);
