#include "ui/UnitsDialogWnd.h"

#include "core/UnitsDialog.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

CUnitsDialogWnd::CUnitsDialogWnd(CUnitsDialog& units, QWidget* parent)
    : CContextDialog(IDD, parent), m_units(units)
{
    setWindowTitle(DialogText(IDD, 0));
    m_millimeters = CreateControl<QRadioButton>(this, IDC_MILLIMETERS, QRect(20, 20, 150, 20));
    m_millimeters->setText(DialogText(IDD, IDC_MILLIMETERS));
    m_inches = CreateControl<QRadioButton>(this, IDC_INCHES, QRect(20, 46, 150, 20));
    m_inches->setText(DialogText(IDD, IDC_INCHES));
    auto* ok = CreateControl<QPushButton>(this, IDOK, QRect(200, 12, 75, 23));
    ok->setText(DialogText(IDD, IDOK));
    ok->setDefault(true);
    CreateControl<QPushButton>(this, IDCANCEL, QRect(200, 42, 75, 23))->setText(DialogText(IDD, IDCANCEL));
    CreateControl<QPushButton>(this, IDHELP, QRect(200, 72, 75, 23))->setText(DialogText(IDD, IDHELP));
    resize(290, 107);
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
        radio->setAutoExclusive(false);
        radio->setChecked((radio == m_millimeters && code == 0) || (radio == m_inches && code == 1));
        radio->setAutoExclusive(true);
    }
}

bool CUnitsDialogWnd::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    return true;
}

void CUnitsDialogWnd::OnOK()
{
    UpdateData(true);
    m_units.Save();
    CContextDialog::OnOK();
}
