#pragma once

#include "cam/values/BridgeValues.h"
#include "ui/ContextDialog.h"

class CCamDrawing;
class CCamPicture;
class CLengthEdit;
class CRealEdit;
class CUIntEdit;
class QCheckBox;
class QComboBox;
class QRadioButton;

// Dialog 505, the settings of the bridges added to regions: which regions,
// a fixed number per curve or a number by distance, the length and height.
// The caller keeps m_params between uses; DoModal gives IDOK, IDCANCEL or
// kSelectRegions (the caller lets the user pick regions and opens it again).
class CBridgeParamsDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 505,
        IDC_REGIONS = 2153,
        IDC_OPTION2 = 2156,
        IDC_MODE_FIXED = 2146,
        IDC_MODE_DISTANCE = 2145,
        IDC_COUNT = 2147,
        IDC_MIN_COUNT = 2151,
        IDC_MAX_COUNT = 2152,
        IDC_DISTANCE = 2149,
        IDC_LENGTH = 1492,
        IDC_HEIGHT = 1897,
        IDC_SELECTED = 2157,
        IDC_SELECT = 2030,
    };
    static constexpr int kSelectRegions = 2030;

    explicit CBridgeParamsDlg(QWidget* parent = nullptr);

    CBridgeParams m_params;
    CCamDrawing* m_pDrawing = nullptr;
    int m_nDecimals = 2;
    int m_nSelectedRegions = 0;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool Inches() const;
    void UpdateStates();

    QComboBox* m_regions;
    QComboBox* m_option2;
    QRadioButton* m_modes[2];
    CUIntEdit* m_counts[3];
    CRealEdit* m_distance;
    CRealEdit* m_length;
    CRealEdit* m_height;
};

// Dialog 545, the bridges of the parts-milling export: the values in
// millimetres, shown in the program's unit.
class CBridgeWizardDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum { IDD = 545 };

    explicit CBridgeWizardDlg(QWidget* parent = nullptr);

    CBridgeWizardValues m_values;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;

private:
    void UpdateStates();

    QRadioButton* m_modes[2];
    CUIntEdit* m_counts[3];
    CLengthEdit* m_distance;
    CLengthEdit* m_length;
    CLengthEdit* m_height;
};

// Dialog 507, new length and height of chosen bridges, each applied only
// when its check is set; OK needs at least one.
class CBridgeSizesDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum { IDD = 507, IDC_APPLY_LENGTH = 1141, IDC_APPLY_HEIGHT = 1142, IDC_PICTURE = 502 };

    explicit CBridgeSizesDlg(QWidget* parent = nullptr);

    double m_dLength = 0.0;
    double m_dHeight = 0.0;
    int m_bApplyLength = 1;
    int m_bApplyHeight = 1;
    int m_bInches = 0;
    int m_nDecimals = 2;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;

private:
    CRealEdit* m_length;
    CRealEdit* m_height;
    QCheckBox* m_applyLength;
    QCheckBox* m_applyHeight;
};
