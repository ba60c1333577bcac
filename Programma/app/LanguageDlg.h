#pragma once

#include "ui/ContextDialog.h"

class QComboBox;

// The language asked at the first start (dialog 680): the list's index is
// the language code.
class CLanguageDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 680 };
    enum : int { IDC_LANGUAGE_LIST = 3151 };

    explicit CLanguageDlg(QWidget* parent = nullptr);

    int m_nLanguage = 1;

protected:
    void DoDataExchange(bool saveAndValidate) override;

private:
    QComboBox* m_list = nullptr;
};
