#pragma once

#include "ui/DialogTemplate.h"

#include <vector>

// The size every wizard page is designed at, in dialog units.
constexpr int kPageWidthUnits = 412;
constexpr int kPageHeightUnits = 224;

// A wizard page's own controls from its template; the page is designed at
// the common page size, which leaves the navigation column free. The column
// and the expert-mode box stay in front of the page's group boxes.
void CreatePageControls(QWidget* page, unsigned idd, std::vector<DialogControlTemplate> controls);

// Once all its controls exist: the page's controls grown to their texts at
// the current font, and the page never smaller than that.
void FitPageToTexts(QWidget* page);
