#pragma once

#include "ui/ContextDialog.h"

#include <string>

class CFileNameEdit;
class QListWidget;

// Dialog 312 "New Symbol...": the name under which the selection is stored
// as a symbol of the program's library. Clicking a listed symbol takes its
// name; OK refuses an empty name (63160) and asks before an existing one is
// replaced (63161).
class CNewSymbolDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum { IDD = 312, IDC_NAME = 1774, IDC_LIST = 1000 };

    explicit CNewSymbolDlg(QWidget* parent = nullptr);

    QListWidget* GetList() const { return m_list; }
    CFileNameEdit* GetNameEdit() const { return m_edit; }

    // After IDOK: trimmed and not empty.
    std::string m_strName;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnNameChanged();
    void OnItemChanged();

    CFileNameEdit* m_edit = nullptr;
    QListWidget* m_list = nullptr;
};
