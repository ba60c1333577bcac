#pragma once

#include "cam/records/Tool.h"
#include "cam/values/ToolValues.h"
#include "ui/ContextDialog.h"

#include <QString>

class CCamPicture;
class CComboBoxSuper;
class CPosRealEdit;
class CUIntEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Dialog 515, one tool: description, type, number, units, notes, the
// cutter's shape and its machining defaults, with a diagram of the type and
// the cutter's outline. Values stay in millimetres, mm/s, rpm and degrees in
// m_tool; the edits show lengths and rates in the tool's own units.
class CEditToolDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 515,
        IDC_DESCRIPTION = 1106,
        IDC_TYPE = 2169,
        IDC_NUMBER = 1031,
        IDC_UNITS = 2171,
        IDC_RATE_UNITS = 2172,
        IDC_NOTES = 1149,
        IDC_DIAMETER = 2173,
        IDC_STEPDOWN = 2174,
        IDC_ROW1 = 2175,
        IDC_ROW2 = 2176,
        IDC_ROW3 = 2177,
        IDC_ROW4 = 2178,
        IDC_STEPOVER = 2179,
        IDC_SPINDLE = 2180,
        IDC_FEED = 2181,
        IDC_PLUNGE = 2182,
        IDC_ROW1_LABEL = 1011,
        IDC_ROW2_LABEL = 1052,
        IDC_ROW3_LABEL = 1053,
        IDC_ROW4_LABEL = 1012,
        IDC_STEPOVER_LABEL = 1015,
        IDC_SPINDLE_LABEL = 1016,
        IDC_FEED_LABEL = 1059,
        IDC_PLUNGE_LABEL = 1013,
        IDC_TYPE_PICTURE = 1102,
        IDC_PROFILE_PICTURE = 1038,
    };

    explicit CEditToolDlg(QWidget* parent = nullptr);

    CTool m_tool;
    int m_nLengthDecimals = 1;
    int m_nRateDecimals = 1;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FillTypeCombo();
    void ShowShapeRows();
    void UpdateLengthDecimals();
    void UpdateRateUnits();
    // focused: the edit being typed into, never rewritten.
    void ShowValues(const QWidget* focused);
    // The values each field takes, in the units it is typed in.
    void SetFieldRanges();
    // The shape value an edit types.
    ToolField TypedField(const QWidget* edit) const;
    void ReadValues();
    void UpdateOkButton();
    void RepaintPictures();
    void OnSelchangeType();
    void OnChangeShapeValue(const QWidget* edit);

    QLineEdit* m_description;
    CComboBoxSuper* m_cbType;
    CUIntEdit* m_editNumber;
    QComboBox* m_cbUnits;
    QComboBox* m_cbRateUnits;
    QPlainTextEdit* m_notes;
    CPosRealEdit* m_editDiameter;
    CPosRealEdit* m_editStepDown;
    CPosRealEdit* m_editStepOver;
    CPosRealEdit* m_editSpindle;
    CPosRealEdit* m_editFeedRate;
    CPosRealEdit* m_editPlungeRate;
    CPosRealEdit* m_editRows[4];
    QLabel* m_lblRows[4];
    QLabel* m_lblFeedRate;
    QLabel* m_lblPlungeRate;
    CCamPicture* m_picType;
    CCamPicture* m_picProfile;
    QString m_strFeedLabel;
    QString m_strPlungeLabel;
    int m_nUpdating = 0;
};
