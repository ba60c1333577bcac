#pragma once

#include "ui/ContextDialog.h"

#include <vector>

class QComboBox;

// The language asked at the first start (dialog 680): the list offers the
// languages the program has (English and those whose language file is
// there), in code order.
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
    std::vector<int> m_codes; // by list index
};
