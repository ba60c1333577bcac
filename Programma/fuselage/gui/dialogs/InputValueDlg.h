#pragma once

#include "ui/ContextDialog.h"

#include <QString>

#include <limits>

class CIntEdit;
class QLabel;
class QPushButton;

// Dialog 549: one whole number, with a question above the field, a unit or
// hint beside it and a note below. A caller that must have a number forbids
// cancelling: Cancel is hidden, Esc and the close box do nothing.
class CInputValueDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 549 };
    enum : int { IDC_QUESTION = 1443, IDC_VALUE = 1444, IDC_UNIT = 1445, IDC_NOTE = 1446 };

    explicit CInputValueDlg(QWidget* parent = nullptr);

    QString m_strQuestion;
    QString m_strUnit;
    QString m_strNote;
    int m_nValue = 0;
    int m_bCancelAllowed = 1;
    // The values the field takes.
    int m_nLowest = std::numeric_limits<int>::min();
    int m_nHighest = std::numeric_limits<int>::max();

    CIntEdit* GetEdit() const { return m_edit; }
    QPushButton* GetCancelButton() const { return m_cancel; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    void OnOK() override;
    void OnCancel() override;

private:
    CIntEdit* m_edit = nullptr;
    QPushButton* m_cancel = nullptr;
};
