#pragma once

#include "ui/ContextDialog.h"

#include <QImage>

#include <string>

class CLineType;
class CListCtrlEx;
class CPosRealEdit;
class CRealEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Dialog 316 "Linetype setting": edits one line type in place (name,
// description, scale, lineweight, dash steps and symbol patterns) with a
// live preview. The first dash step starts the pattern: its X stays 0 and it
// cannot be removed.
class CLineTypeSettingDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : int {
        IDD = 316,
        IDC_NAME = 1002,
        IDC_DESCRIPTION = 1342,
        IDC_SCALE = 1823,
        IDC_ADJUST = 1144,
        IDC_LINEWEIGHT = 1005,
        IDC_SOLID = 1141,
        IDC_DASHES = 1780,
        IDC_PEN_DOWN = 1142,
        IDC_X = 1782,
        IDC_Y = 1783,
        IDC_DASH_ADD = 1579,
        IDC_DASH_REMOVE = 1580,
        IDC_SYMBOLS = 1781,
        IDC_SELECT_SYMBOL = 1785,
        IDC_SYMBOL_NAME = 1791,
        IDC_SYMBOL_PICTURE = 1787,
        IDC_SYMBOL_SCALE = 1707,
        IDC_DELTA = 1784,
        IDC_OFFSET = 1786,
        IDC_ANGLE = 1124,
        IDC_ALIGN = 1143,
        IDC_SYMBOL_ADD = 1581,
        IDC_SYMBOL_REMOVE = 1582,
        IDC_PREVIEW = 1789,
        IDC_PATTERN_LENGTH = 1792,
    };

    // isNew: the steps become a dash of 5 and a gap of 5.
    CLineTypeSettingDlg(CLineType* lineType, bool isNew, QWidget* parent = nullptr);
    ~CLineTypeSettingDlg() override;

    int m_bNameEditable = 1;
    double m_dPreviewScale = 1.0;

    CListCtrlEx* GetDashList() const { return m_dashes; }
    CListCtrlEx* GetSymbolList() const { return m_symbols; }
    QWidget* Control(int id) const;
    const QImage& GetPreview() const { return m_preview; }

    void OnDashSelected();
    void ApplyDashEdits();
    void OnSolidChanged();
    void OnDashAdd();
    void OnDashRemove();
    void OnSymbolSelected();
    void ApplySymbolEdits();
    void OnSelectSymbol();
    void OnSymbolAdd();
    void OnSymbolRemove();
    void OnScaleChanged();
    void UpdateEnabling();
    // The symbol picture, the sample of the line type and its pattern length.
    void Redraw();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    // The symbol name chosen in the symbol picker; empty when cancelled.
    virtual std::string ChooseSymbol();

private:
    void FillDashes(bool keepSelection);
    int SelectedDash() const;
    int SelectedSymbol() const;

    CLineType* m_lineType;
    std::string m_nameAtOpening;
    QImage m_preview;
    // Set while a handler runs: the notifications it causes are ignored.
    bool m_dashBusy = false;
    bool m_symbolBusy = false;
    QLineEdit* m_name;
    QLineEdit* m_description;
    CPosRealEdit* m_scale;
    CPosRealEdit* m_lineweight;
    QCheckBox* m_adjust;
    QCheckBox* m_solid;
    CListCtrlEx* m_dashes;
    QCheckBox* m_penDown;
    CPosRealEdit* m_x;
    CRealEdit* m_y;
    CListCtrlEx* m_symbols;
    QLabel* m_symbolName;
    QLabel* m_symbolPicture;
    CPosRealEdit* m_symbolScale;
    CPosRealEdit* m_delta;
    CPosRealEdit* m_offset;
    CRealEdit* m_angle;
    QCheckBox* m_align;
    QLabel* m_sample;
    QLabel* m_length;
};
