#pragma once

#include "ui/ContextDialog.h"

class CLengthEdit;
class CTilingSettingsDlg;
class QCheckBox;

// Dialog 280, "Advanced settings for printing :": the program-wide overlaps
// of tiled sheets and the fanfold switch, written to the settings on OK.
class CTilingSettingsWnd : public CContextDialog
{
    Q_OBJECT

public:
    enum : int { IDD = 280, IDC_OVERLAP_X = 1714, IDC_OVERLAP_Y = 1715, IDC_FANFOLD = 1716 };

    CTilingSettingsWnd(CTilingSettingsDlg& settings, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CTilingSettingsDlg& m_settings;
    QCheckBox* m_fanfold;
    CLengthEdit* m_overlapX;
    CLengthEdit* m_overlapY;
};
