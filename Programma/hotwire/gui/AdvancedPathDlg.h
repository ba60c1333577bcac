#pragma once

#include "hotwire/AdvancedPathSettings.h"
#include "ui/ResizableDialog.h"

class CRealEdit;

// Dialog 221, the map from carriage to machine coordinates: a scale and an
// offset for each carriage axis. The caller sets m_settings before showing
// it and takes it back after OK, which also stores it as the defaults of new
// projects; "Reset default values..." puts back the identity and does the same.
class CAdvancedPathDlg : public CResizableDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 221,
        IDC_KX0 = 1858,
        IDC_KY0 = 1859,
        IDC_KX1 = 1860,
        IDC_KY1 = 1861,
        IDC_OX0 = 1862,
        IDC_OY0 = 1863,
        IDC_OX1 = 1864,
        IDC_OY1 = 1865,
        IDC_RESET = 1866,
    };

    explicit CAdvancedPathDlg(QWidget* parent = nullptr);

    CAdvancedPathSettings m_settings;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // kx0, ky0, kx1, ky1, ox0, oy0, ox1, oy1.
    CRealEdit* m_edits[8];
};
