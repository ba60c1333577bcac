#pragma once

#include "ui/ContextDialog.h"

class QCheckBox;
class QComboBox;

// The nesting options of the parts-milling export (dialog 154): placement
// precision (0 Low .. 3 Very High), the side of the sheet the parts are
// packed against (0 bottom, 1 left, 2 top, 3 right) and the half turn.
class CNestingSettingsDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum { IDD = 154, IDC_PRECISION = 1178, IDC_SIDE = 1179, IDC_ROTATE = 1181 };

    explicit CNestingSettingsDlg(QWidget* parent = nullptr);

    int m_bRotate180 = 0;
    int m_nSide = -1;
    int m_nPrecision = -1;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;

private:
    QComboBox* m_precision;
    QComboBox* m_side;
    QCheckBox* m_rotate;
};
