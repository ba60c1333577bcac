#pragma once

#include "ui/ContextDialog.h"

class CUIntEdit;

// Dialog 142: the range of formers (1-based numbers, 1 to m_nCount) to
// space evenly; OK puts the smaller number first.
class CSpaceFormersDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 142 };
    enum : int { IDC_FIRST = 1077, IDC_LAST = 1078 };

    explicit CSpaceFormersDlg(QWidget* parent = nullptr);

    int m_nFirst = 1;
    int m_nLast = 1;
    // The number of formers.
    int m_nCount = 1;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CUIntEdit* m_first = nullptr;
    CUIntEdit* m_last = nullptr;
};
