/*
 * Gives the cutting dialogs common helpers for placing controls, filling combos, converting line
 * ends and anchoring buttons. Several of them find a control by its id, so the control must have
 * been created and given that id first.
 */
#include "hotwire/gui/CutDialogControls.h"

#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/ResizableLayout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPlainTextEdit>

QAbstractButton* DialogButton(const QWidget* dialog, int id)
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id));
}

QWidget* PlaceControl(QWidget* dialog, QWidget* control, int id, const QRect& units)
{
    SetCtrlId(control, id);
    control->setGeometry(CDialogUnits(dialog).MapDialogRect(units));
    return control;
}

QComboBox* PlaceEditableCombo(QWidget* dialog, int id, const QRect& units, const QStringList& items)
{
    auto* combo = PlaceControl<QComboBox>(dialog, id, units);
    combo->setEditable(true);
    // Text confirmed with Enter stays in the edit field but is not added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}

void FillSpeedStrategyCombo(QWidget* dialog, int comboId)
{
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(dialog, comboId));
    if (!combo)
        return;
    combo->clear();
    // Index, item data and text id advance together: the fourth item has index 3, data 3 and text
    // 64876. CGCodeStrategyDlg stores the index itself, so this order must hold.
    for (int i = 0; i < 7; ++i)
        combo->addItem(LoadQString(64873 + i), i);
}

std::string PlainTextWithCrLf(const QPlainTextEdit* edit)
{
    return edit->toPlainText().replace(QLatin1String("\n"), QLatin1String("\r\n")).toStdString();
}

void SetPlainTextFromCrLf(QPlainTextEdit* edit, const std::string& text)
{
    edit->setPlainText(QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void AnchorDialogButtons(CResizableLayout& layout, QWidget* dialog)
{
    for (int id : {int(IDOK), int(IDCANCEL), int(IDHELP)})
        layout.AddAnchor(GetDlgItem(dialog, id), AnchorBottomRight);
}
