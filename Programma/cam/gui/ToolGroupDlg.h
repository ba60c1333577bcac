#pragma once

#include "ui/ContextDialog.h"

#include <string>

class QLineEdit;
class QPlainTextEdit;

// Dialog 514, the name and notes of a tool group. OK needs a name.
class CToolGroupDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum { IDD = 514, IDC_NAME = 1002, IDC_NOTES = 1342 };

    explicit CToolGroupDlg(QWidget* parent = nullptr);

    std::string m_strGroupName;
    std::string m_strGroupNotes;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;

private:
    void UpdateOkButton();

    QLineEdit* m_name;
    QPlainTextEdit* m_notes;
};
