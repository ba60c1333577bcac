#pragma once

#include "core/MemFile.h"
#include "drawing/styles/LineweightTable.h"
#include "ui/ContextDialog.h"

class CColorTable;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// Dialog 329 "Lineweight manager": edits a drawing's lineweight table in
// place (Cancel restores it) and hands back the chosen lineweight.
class CLineweightManagerDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 329,
        IDC_LIST = 1843,
        IDC_SET_DEFAULT = 1844,
        IDC_NEW = 1001,
        IDC_REMOVE = 1193,
        IDC_MODIFY = 1002,
        IDC_MILLIMETERS = 1706,
        IDC_INCHES = 1707,
        IDC_SCREEN = 1141,
        IDC_COLORS = 1845,
        IDC_SELECT_ALL = 1611,
        IDC_UNSELECT_ALL = 1610,
        IDC_APPLY = 1026,
        IDC_APPLY_COMBO = 1846,
        IDC_PRINTING = 1142,
        IDC_SAVE = 1208,
        IDC_LOAD = 1209,
    };

    explicit CLineweightManagerDlg(CLineweightTable& table, QWidget* parent = nullptr);

    // The list opens on this lineweight; OK hands back the chosen one.
    int16_t selectedLineweight = LINEWEIGHT_NONE;
    CColorTable* palette = nullptr;
    int showSpecial = 1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    void OnOK() override;
    void OnCancel() override;
    // The value typed in the given unit text; false when cancelled.
    virtual bool AskLineweight(double initial, int decimals, double* value);
    virtual QString ChooseLineweightFile(bool save);

private:
    int SelectedValue() const;
    void FillLineweights();
    void FillColors();
    void FillCombo();
    void UpdateButtons();
    void InsertTyped(double typed);

    CLineweightTable& m_table;
    CMemFile m_snapshot;
    QListWidget* m_list;
    QTreeWidget* m_colors;
    QComboBox* m_combo;
    QRadioButton* m_millimeters;
    QRadioButton* m_inches;
    QCheckBox* m_screen;
    QCheckBox* m_printing;
};
