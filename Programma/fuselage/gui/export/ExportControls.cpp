#include "fuselage/gui/export/ExportControls.h"

#include "drawing/gui/TextStyleDlg.h"
#include "drawing/styles/TextStyle.h"
#include "ui/ControlId.h"

void EditLabelStyle(QWidget* parent, CTextStyle& style)
{
    // The dialog writes into its style as it repaints: it edits a copy.
    CTextStyle copy = style;
    CTextStyleDlg dialog(&copy, 0, parent);
    if (dialog.DoModal() == IDOK)
        style = copy;
}
