#pragma once

#include "hotwire/GmfcCutDlg.h"
#include "ui/ResizableDialog.h"

class CPosRealEdit;
class CUIntEdit;
class QLineEdit;

// Dialog 168, the settings of the GMFC ".cut" file: OK stores them in the
// writer and in its settings section (speeds at least 0.01 mm/s, heat at
// most 100), Cancel changes neither.
class CGmfcCutDlgWnd : public CResizableDialog
{
    Q_OBJECT

public:
    enum {
        IDC_FOAM_NAME = 1275,
        IDC_TABLE_NAME = 1276,
        IDC_CUT_SPEED = 1277,
        IDC_FAST_SPEED = 1278,
        IDC_HEAT = 1279,
    };

    explicit CGmfcCutDlgWnd(CGmfcCutDlg& settings, QWidget* parent = nullptr);

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CGmfcCutDlg& m_settings;
    CGmfcCutDlg m_values; // what the controls show, until OK
    QLineEdit* m_foamName;
    QLineEdit* m_tableName;
    CPosRealEdit* m_cutSpeed;
    CPosRealEdit* m_fastSpeed;
    CUIntEdit* m_heat;
};
