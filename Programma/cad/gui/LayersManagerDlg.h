#pragma once

#include "cad/LayersManagerModel.h"
#include "ui/ContextDialog.h"

class CColorTable;
class CLayerListCtrl;
class CLineTypeTable;
class CLineweightTable;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

// Dialog 330 "Layers manager": the layers of a drawing, of its referenced
// drawings and of the document's further drawings in one list, with the
// picture buttons that switch a flag of every selected row. The drawing's
// layers change at once; OK keeps them, Cancel restores the table as it was
// at opening.
class CLayersManagerDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : int {
        IDD = 330,
        IDC_LIST = 1848,
        IDC_SORT_NAME = 1487,
        IDC_SORT_ID = 1488,
        IDC_CURRENT = 1864,
        IDC_SELECTION = 1865,
        IDC_NEW = 1001,
        IDC_REMOVE = 1004,
        IDC_SELECT_ALL = 1611,
        IDC_UNSELECT_ALL = 1610,
        IDC_SAVE = 1208,
        IDC_LOAD = 1613,
        IDC_MAKE_CURRENT = 1863,
        IDC_FIRST_SWITCH = 1851, // 1851..1862: On / Off pairs
    };

    explicit CLayersManagerDlg(QWidget* parent = nullptr);
    ~CLayersManagerDlg() override;

    // Set before DoModal; without a list the dialog opens empty.
    CDDKCurves* m_pList = nullptr;
    std::vector<CLayersManagerModel::Further> m_further;
    CColorTable* m_pColors = nullptr;
    CLineTypeTable* m_pLineTypes = nullptr;
    CLineweightTable* m_pLineWeights = nullptr;

    CLayersManagerModel& GetModel() { return m_model; }
    CLayerListCtrl* GetList() const { return m_list; }
    QPushButton* GetButton(int id) const;

    void RefreshList();
    void UpdateSelectionText();
    void OnSwitch(int id);
    void OnNewLayer();
    void OnRemove();
    void OnSelectAll();
    void OnUnselectAll();
    void OnMakeCurrent();
    void OnSave();
    void OnLoad();
    void OnSortChanged();
    void OnTimer();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The .lay file to save or load; empty when the user cancels.
    virtual QString ChooseLayerFile(bool save);

private:
    std::vector<std::string> SelectedNames() const;
    void SelectRow(const QString& name);

    CLayersManagerModel m_model;
    CLayerListCtrl* m_list;
    QRadioButton* m_sortName;
    QRadioButton* m_sortId;
    QLabel* m_current;
    QLabel* m_selection;
    QTimer* m_timer;
    int m_lastCurrent = -1;
};
