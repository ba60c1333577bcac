#pragma once

#include "hotwire/GCode4AxisDlg.h"
#include "ui/ResizableDialog.h"

class CIntEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// Dialog 286, the G-code file settings of the four-axis writer: OK stores
// them in the writer and in its settings section, Cancel changes neither.
class CGCode4AxisDlgWnd : public CResizableDialog
{
    Q_OBJECT

public:
    enum {
        IDC_HEADER = 1633,
        IDC_FOOTER = 1634,
        IDC_NUMBERING = 1635,
        IDC_FIRST_NUMBER = 1636,
        IDC_NUMBER_STEP = 1637,
        IDC_RELATIVE = 1648,
        IDC_BLANKS = 1649,
        IDC_BLANK_AFTER_G = 1650,
        IDC_TWO_DIGITS = 1651,
        IDC_AXIS_HL = 1762,
        IDC_AXIS_VL = 1763,
        IDC_AXIS_HR = 1764,
        IDC_AXIS_VR = 1765,
        IDC_WIRE_ON = 1769,
        IDC_WIRE_OFF = 1770,
        IDC_WAIT = 1773,
        IDC_COMMENTS = 1811,
        IDC_COMMENT_PREFIX = 1812,
        IDC_COMMENT_SUFFIX = 1813,
    };

    explicit CGCode4AxisDlgWnd(CGCode4AxisDlg& settings, QWidget* parent = nullptr);

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateNumberingEdits();
    // A click that sets one blank option clears the other.
    void OnBlankOption(QCheckBox* clicked);

    CGCode4AxisDlg& m_settings;
    CGCode4AxisDlg m_values; // what the controls show, until OK
    QPlainTextEdit* m_header;
    QPlainTextEdit* m_footer;
    QCheckBox* m_numbering;
    CIntEdit* m_firstNumber;
    CIntEdit* m_numberStep;
    QCheckBox* m_relative;
    QCheckBox* m_blanks;
    QCheckBox* m_blankAfterG;
    QCheckBox* m_twoDigits;
    QComboBox* m_axes[4];
    QComboBox* m_wireOn;
    QComboBox* m_wireOff;
    QLineEdit* m_wait;
    QCheckBox* m_comments;
    QLineEdit* m_prefix;
    QLineEdit* m_suffix;
};
