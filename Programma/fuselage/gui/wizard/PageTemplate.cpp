/*
 * Builds a wizard page's controls at the common page size and, once the texts are known, widens
 * the page by the extra width they need.
 */
#include "fuselage/gui/wizard/PageTemplate.h"

#include "fuselage/gui/wizard/ProgettoPageBase.h"
#include "ui/ControlId.h"
#include "ui/DialogUnits.h"

#include <QWidget>

void CreatePageControls(QWidget* page, unsigned idd, std::vector<DialogControlTemplate> controls)
{
    CreateDialogControls(page, DialogTemplate{idd, {kPageWidthUnits, kPageHeightUnits}, std::move(controls)});
    page->setMinimumSize(page->size());
    // The expert-mode box and the navigation column paint over the group frames they stand on.
    for (int id = CProgettoPageBase::IDC_EXPERT_MODE; id <= CProgettoPageBase::IDC_SAVE; ++id)
        if (QWidget* control = GetDlgItem(page, id)) {
            // The ids run from 1666 to 1678, the box and twelve buttons; the base constructor
            // created them first, so later controls would cover them.
            control->setAutoFillBackground(true);
            control->raise();
        }
}

void FitPageToTexts(QWidget* page)
{
    page->resize(page->minimumSize());
    const int extra = GrowControlsToTexts(page);
    page->setMinimumSize(page->minimumWidth() + extra, page->minimumHeight());
}
