#pragma once

#include "ui/ContextDialog.h"

#include <string>

class QListWidget;

// Dialog 317 "Select Symbol :": the program's symbols by their thumbnails;
// after IDOK the chosen name (empty when none was selected).
class CSelectSymbolDlg : public CContextDialog
{
    Q_OBJECT
public:
    enum { IDD = 317, IDC_LIST = 1000 };

    explicit CSelectSymbolDlg(QWidget* parent = nullptr);

    QListWidget* GetList() const { return m_list; }

    std::string chosenName;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QListWidget* m_list = nullptr;
};
