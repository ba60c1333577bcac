/*
 * Gives dialogs a fixed life cycle: the first show settles the layout, wires the command buttons
 * and fills the controls from the members. Confirming, by button or through accept(), checks the
 * number fields before the controls are copied back. A help request becomes a popup for the
 * control at that point or, where none qualifies, the dialog's help page.
 */
#include "ui/ContextDialog.h"

#include "core/HelpService.h"
#include "core/ProgramGlobals.h"
#include "ui/ContextHelp.h"
#include "ui/ControlId.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"
#include "ui/SingleLineStatics.h"

#include <QAbstractButton>

CContextDialog::CContextDialog(unsigned idd, QWidget* parent) : QDialog(parent), m_idd(idd)
{
    InstallContextHelpHook(this, [this](const QPoint& pos) { OnHelpInfo(pos); });
}

int CContextDialog::DoModal()
{
    return exec();
}

void CContextDialog::EndDialog(int result)
{
    // done() does not go through accept() or reject(), so OnOK and OnCancel can close the dialog
    // here without being called again.
    done(result);
}

bool CContextDialog::UpdateData(bool saveAndValidate)
{
    DoDataExchange(saveAndValidate);
    return true;
}

void CContextDialog::InitDialog()
{
    if (m_dialogInitialized)
        return;
    // Set before the steps below, so a nested call from them returns at once instead of
    // initialising twice.
    m_dialogInitialized = true;
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    // Before the dialog anchors its controls where they stand.
    GrowControlsToTexts(this);
    MakeRoomForTitle(this);
    // Finds just the buttons that exist now; one created later in OnInitDialog needs its own
    // connection.
    ConnectCommandButtons();
    OnInitDialog();
}

void CContextDialog::setVisible(bool visible)
{
    if (visible)
        InitDialog();
    QDialog::setVisible(visible);
}

void CContextDialog::accept()
{
    // A number field's text is refused before any OnOK reads it.
    if (CheckNumberFields(this))
        OnOK();
}

void CContextDialog::reject()
{
    OnCancel();
}

void CContextDialog::DoDataExchange(bool) {}

bool CContextDialog::OnInitDialog()
{
    UpdateData(false);
    AdjustSingleLineStatics(this);
    // Changing a window flag hides a visible window in Qt, so the button is added only before
    // showing.
    if (CheckContextHelpFile() && !isVisible())
        setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    return true;
}

void CContextDialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CContextDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CContextDialog::OnHelp()
{
    WinHelp(HID_BASE_RESOURCE + m_idd, HELP_CONTEXT);
}

bool CContextDialog::OnHelpInfo(const QPoint& globalPos)
{
    if (!IsContextHelpOn()) {
        OnHelp();
        return false;
    }
    // The id test is part of the search: a control with id 999 at the point is passed over, and
    // one with id 1000 there can still be found.
    QWidget* control =
        FindHelpControl(this, globalPos, true, [](int id) { return id >= 1000 && id != 0xFFFF; });
    if (!control) {
        OnHelp();
        return false;
    }
    return ShowContextHelpPopup(g_strContextHelpPopupFile, ContextHelpTopic(m_idd, GetCtrlId(control)),
                                globalPos, this);
}

void CContextDialog::ConnectCommandButtons()
{
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        switch (GetCtrlId(button)) {
        case IDOK:
            connect(button, &QAbstractButton::clicked, this, [this] {
                if (CheckNumberFields(this))
                    OnOK();
            });
            break;
        case IDCANCEL:
            connect(button, &QAbstractButton::clicked, this, [this] { OnCancel(); });
            break;
        case IDHELP:
            connect(button, &QAbstractButton::clicked, this, [this] { OnHelp(); });
            break;
        default:
            break;
        }
    }
}
