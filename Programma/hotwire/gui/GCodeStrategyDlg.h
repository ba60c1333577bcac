#pragma once

#include "hotwire/GCodeStrategy.h"
#include "ui/ResizableDialog.h"

class CSpeedEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// Dialog 218, how the feed of the four-axis G-code is worked out. The caller
// sets m_strategy before showing it and takes it back after OK, which also
// stores it as the defaults of new projects.
class CGCodeStrategyDlg : public CResizableDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 218,
        IDC_SPEED_LIMIT_ON = 1730,
        IDC_EXTRAPOLATION = 1731,
        IDC_DWELL_ON = 1734,
        IDC_DWELL_TEXT = 1801,
        IDC_SPEED_UNIT = 1810,
        IDC_FEED_STRATEGY = 1834,
        IDC_SPEED_LIMIT = 1867,
    };

    explicit CGCodeStrategyDlg(QWidget* parent = nullptr);

    CGCodeStrategy m_strategy;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateEnabling();

    QComboBox* m_feedStrategy;
    QCheckBox* m_extrapolation;
    QCheckBox* m_speedLimitOn;
    CSpeedEdit* m_speedLimit;
    QLabel* m_speedUnit;
    QCheckBox* m_dwellOn;
    QLineEdit* m_dwellText;
};
