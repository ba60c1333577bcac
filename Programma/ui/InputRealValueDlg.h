#pragma once

#include "ui/ContextDialog.h"

#include <QString>

#include <limits>

class CRealEdit;
class QLabel;
class QPushButton;

// Dialog 219: one real number, with a prompt above the edit, a unit text
// beside it and a note below. A caller that must have a value forbids
// cancelling: Cancel is hidden and Esc does nothing.
class CInputRealValueDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : int { IDD = 219, IDC_PROMPT = 1443, IDC_VALUE = 1444, IDC_UNIT = 1445, IDC_NOTE = 1446 };

    explicit CInputRealValueDlg(QWidget* parent = nullptr);
    ~CInputRealValueDlg() override;

    QString m_prompt;
    QString m_unitText;
    QString m_note;
    double m_value = 0.0;
    int m_decimals = 2;
    // The values the field takes.
    double m_lowest = -std::numeric_limits<double>::max();
    double m_highest = std::numeric_limits<double>::max();
    bool m_cancelAllowed = true;

    CRealEdit* GetEdit() const { return m_edit; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    void OnOK() override;
    void OnCancel() override;

private:
    CRealEdit* m_edit;
    QLabel* m_promptLabel;
    QLabel* m_unitLabel;
    QLabel* m_noteLabel;
    QPushButton* m_cancel;
};
