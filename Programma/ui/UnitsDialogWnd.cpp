/*
 * Lets the user choose millimetres or inches and passes the choice to a units object owned by the
 * caller. The controls come from a static template, and DoDataExchange moves the choice between
 * the radio buttons and the unit code in both directions. The units object is written only on the
 * way out of the dialog, through OnOK.
 */
#include "ui/UnitsDialogWnd.h"

#include "core/UnitsDialog.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"

#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>

namespace {

using K = DialogControlKind;
const DialogTemplate kUnitsDialogWndTemplate{
    CUnitsDialogWnd::IDD,
    {186, 62},
    {{CUnitsDialogWnd::IDC_MILLIMETERS, K::RadioButton, {14, 12, 96, 10}},
     {CUnitsDialogWnd::IDC_INCHES, K::RadioButton, {14, 28, 96, 10}},
     {IDOK, K::DefPushButton, {129, 7, 50, 14}},
     {IDCANCEL, K::PushButton, {129, 25, 50, 14}},
     {IDHELP, K::PushButton, {129, 43, 50, 14}}}};

} // namespace

// The units object is held by reference and must outlive the dialog. The casts rely on the
// template making both ids radio buttons.
CUnitsDialogWnd::CUnitsDialogWnd(CUnitsDialog& units, QWidget* parent)
    : CContextDialog(IDD, parent), m_units(units)
{
    CreateDialogControls(this, kUnitsDialogWndTemplate);
    m_millimeters = static_cast<QRadioButton*>(GetDlgItem(this, IDC_MILLIMETERS));
    m_inches = static_cast<QRadioButton*>(GetDlgItem(this, IDC_INCHES));
}

void CUnitsDialogWnd::DoDataExchange(bool saveAndValidate)
{
    CContextDialog::DoDataExchange(saveAndValidate);
    // The radio group and the unit code: 0 millimetres, 1 inches, -1 neither checked.
    if (saveAndValidate) {
        m_units.SetUnitCode(m_millimeters->isChecked() ? 0 : m_inches->isChecked() ? 1 : -1);
        return;
    }
    const int code = m_units.GetUnitCode();
    for (QRadioButton* radio : {m_millimeters, m_inches}) {
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so without this a
        // code of -1 could not clear both.
        radio->setAutoExclusive(false);
        radio->setChecked((radio == m_millimeters && code == 0) || (radio == m_inches && code == 1));
        radio->setAutoExclusive(true);
    }
}

bool CUnitsDialogWnd::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // move() places the top left corner: a screen centre of (959, 519) and a dialog centre of
    // (149, 49) give (810, 470).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    return true;
}

void CUnitsDialogWnd::OnOK()
{
    // The choice must reach the units object before Save, or the old code would be stored.
    UpdateData(true);
    m_units.Save();
    CContextDialog::OnOK();
}
