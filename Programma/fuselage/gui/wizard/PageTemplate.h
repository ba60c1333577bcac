#pragma once

#include "ui/DialogTemplate.h"

#include <vector>

// The size every wizard page is designed at, in dialog units.
constexpr int kPageWidthUnits = 412;
constexpr int kPageHeightUnits = 224;

// A wizard page's own controls from its template; the page is designed at
// the common page size, which leaves the navigation column free.
void CreatePageControls(QWidget* page, unsigned idd, std::vector<DialogControlTemplate> controls);
