#include "fuselage/gui/wizard/PageTemplate.h"

#include "ui/DialogUnits.h"

#include <QWidget>

void CreatePageControls(QWidget* page, unsigned idd, std::vector<DialogControlTemplate> controls)
{
    CreateDialogControls(page, DialogTemplate{idd, {kPageWidthUnits, kPageHeightUnits}, std::move(controls)});
    page->setMinimumSize(CDialogUnits(page).MapDialogRect({0, 0, kPageWidthUnits, kPageHeightUnits}).size());
}
