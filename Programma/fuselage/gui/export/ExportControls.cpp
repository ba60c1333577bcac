/*
 * Makes the number fields and the button frame of the export wizards, edits a label style, and
 * passes finished drawings on. AddWizardFrame creates and places the buttons once;
 * WizardButtons::ShowFor then has to run at each page change, as it alone decides which buttons
 * show and which one is the default. HandOverDrawings works on copies, so the drawing array keeps
 * its own lists.
 */
#include "fuselage/gui/export/ExportControls.h"

#include "core/NumberFormat.h"
#include "core/UnitsDialog.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/gui/TextStyleDlg.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/TextStyle.h"
#include "fuselage/export/PartsLayout.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned kSheetFrame = 0x7FFF;

} // namespace

CLengthEdit* LengthField(QWidget* parent, unsigned id, int decimals, double lowest, double highest)
{
    // In a millimetre display with 2 decimals and a lowest of 1, the smallest value becomes min(1,
    // 0.01) = 0.01 mm; in inches with 3 decimals it is 0.001 inch, or 0.0254 mm.
    auto* edit = PlainControl<CLengthEdit>(parent, id);
    edit->SetRange(lowest, highest);
    // Where 0 is no value of the setting, neither is what its decimals show as 0.
    if (lowest > 0)
        edit->SetSmallest(std::min(lowest, DisplayUnits().FromDisplayLength(std::pow(10.0, -decimals))));
    return edit;
}

CIntEdit* CountField(QWidget* parent, unsigned id, int lowest, int highest)
{
    auto* edit = PlainControl<CIntEdit>(parent, id);
    edit->SetRange(lowest, highest);
    return edit;
}

void EditLabelStyle(QWidget* parent, CTextStyle& style)
{
    // The dialog writes into its style as it repaints: it edits a copy.
    CTextStyle copy = style;
    CTextStyleDlg dialog(&copy, 0, parent);
    if (dialog.DoModal() == IDOK)
        style = copy;
}

WizardButtons AddWizardFrame(QDialog* dialog, QStackedWidget* stack)
{
    WizardButtons b{new QPushButton(DialogText(kSheetFrame, ID_WIZBACK), dialog),
                    new QPushButton(DialogText(kSheetFrame, ID_WIZNEXT), dialog),
                    new QPushButton(DialogText(kSheetFrame, ID_WIZFINISH), dialog)};
    auto* cancel = new QPushButton(DialogText(kSheetFrame, IDCANCEL), dialog);
    SetCtrlId(b.back, ID_WIZBACK);
    SetCtrlId(b.next, ID_WIZNEXT);
    SetCtrlId(b.finish, ID_WIZFINISH);
    SetCtrlId(cancel, IDCANCEL);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Qt makes a dialog's push buttons auto-default, so the focused one would take Return.
    // Switching that off leaves the choice to setDefault in ShowFor.
    for (QPushButton* button : {b.back, b.next, b.finish, cancel})
        button->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : {b.back, b.next, b.finish, cancel})
        row->addWidget(button);
    // This becomes the dialog's own layout, so the dialog must not have one yet.
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(stack, 1);
    layout->addLayout(row);
    return b;
}

void WizardButtons::ShowFor(int page, int lastPage) const
{
    back->setEnabled(page > 0);
    next->setVisible(page < lastPage);
    finish->setVisible(page == lastPage);
    (page < lastPage ? next : finish)->setDefault(true);
}

void HandOverDrawings(
    CDrawingArray& drawings, const std::string& name,
    const std::function<void(const std::string& title, CDDKCurves* list, const CDoubleRect& extents)>& take)
{
    const int count = int(drawings.size());
    for (int i = 0; i < count; ++i) {
        CDDKCurves* source = drawings[size_t(i)]->GetCurves();
        source->RecalcExtents(false);
        const CDoubleRect extents = source->GetExtents(false);
        // The new list passes to the taker, which has to see to its deletion; it is deleted here
        // only when there is no taker.
        auto* list = new CDDKCurves;
        CopyKeepingLayers(*list, *source);
        list->RecalcExtents(false);
        const std::string title = count == 1 ? name : FormatC("%s_%i", name.c_str(), i + 1);
        if (take)
            take(title, list, extents);
        else
            delete list;
    }
}
