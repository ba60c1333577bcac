#pragma once

#include <string>

class QWidget;

// Loads and prepares the project, then runs the parts-drawing export wizard;
// its drawings open as new CAD documents. True when the wizard finished.
bool RunPartsDrawingExport(const std::string& projectName, QWidget* parent);
