#pragma once

#include <QDialog>

#include <cstdint>

// Base of the program's dialogs: a dialog built from a documented template,
// with the template's id, an initialisation step run once before it is first
// shown, data exchange between controls and members, and context help:
// F1 or the "?" mode over a control (id 1000 or above) shows the control's
// popup text, anywhere else the dialog's help page.
class CContextDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CContextDialog(unsigned idd, QWidget* parent = nullptr);

    unsigned GetDialogId() const { return m_idd; }

    // Shows the dialog modally; the result is the id given to EndDialog
    // (IDOK, IDCANCEL ...).
    int DoModal();
    void EndDialog(int result);

    // Controls to members (saveAndValidate) or members to controls.
    bool UpdateData(bool saveAndValidate = true);

    // Runs the initialisation now if it has not run yet (showing the dialog
    // runs it too).
    void InitDialog();
    bool IsDialogInitialized() const { return m_dialogInitialized; }

    // A help request at a screen position, as F1 or the "?" mode make it.
    // True when a popup was shown.
    virtual bool OnHelpInfo(const QPoint& globalPos);

    void setVisible(bool visible) override;
    void accept() override;
    void reject() override;

protected:
    virtual void DoDataExchange(bool saveAndValidate);
    // The controls exist at their designed places; derived dialogs call the
    // base first.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // The dialog's help page.
    virtual void OnHelp();

private:
    void ConnectCommandButtons();

    unsigned m_idd;
    bool m_dialogInitialized = false;
};
