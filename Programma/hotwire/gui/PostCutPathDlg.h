#pragma once

#include "ui/ResizableDialog.h"

#include <cstdint>

class CPosLengthEdit;
class QRadioButton;

// Dialog 167, how the wire goes home after the material pre-cut: not at all,
// back along the path fast or slow, or fast along a safe path at a height
// and a distance from the material (millimetres).
class CPostCutPathDlg : public CResizableDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 167,
        IDC_SAFE_X = 1243,
        IDC_TYPE_NONE = 1267,
        IDC_TYPE_FAST_BACK = 1268,
        IDC_TYPE_SLOW_BACK = 1269,
        IDC_TYPE_SAFE_PATH = 1270,
        IDC_SAFE_HEIGHT = 1271,
        IDC_UNIT_HEIGHT = 1303,
        IDC_UNIT_X = 1304,
    };

    explicit CPostCutPathDlg(QWidget* parent = nullptr);

    int32_t m_nType = 0;
    double m_dSafeHeight = 10.0;
    double m_dSafeX = 10.0;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateEnabling();

    QRadioButton* m_types[4];
    CPosLengthEdit* m_safeHeight;
    CPosLengthEdit* m_safeX;
};
