#pragma once

#include "fuselage/former/OrdinataList.h"
#include "ui/ContextDialog.h"

#include <memory>

class CCadDrawing;
class CChildViewOrdinate;
class CLengthEdit;
class CListCtrlEx;
class CProgetto;
class CRealEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSlider;

// Dialog 492: every stored former of the project at once, in a list with
// its position, size and status, the side view with all formers and the
// selected former's section. Every change goes straight into the stored
// list, one undo state before it; Cancel puts back the list and the former
// pictures taken at opening.
class CFormersShapeDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 492 };
    enum : int {
        IDC_SIDE_VIEW = 1000,
        IDC_SECTION_VIEW = 1001,
        IDC_STATUS = 1007,
        IDC_TRANSPARENCY = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
        IDC_TRANSPARENCY_LABEL = 1023,
        IDC_UNDO = 1025,
        IDC_REDO = 1026,
        IDC_SECTION_PLACEHOLDER = 1038,
        IDC_FORMERS = 1046,
        IDC_ROUNDED = 1048,
        IDC_ELLIPTICAL = 1049,
        IDC_UPPER_X = 1050,
        IDC_UPPER_X_MODE = 1051,
        IDC_UPPER_Y = 1054,
        IDC_UPPER_Y_MODE = 1055,
        IDC_LOWER_X = 1057,
        IDC_LOWER_X_MODE = 1058,
        IDC_LOWER_Y = 1060,
        IDC_LOWER_Y_MODE = 1061,
        IDC_SLANT = 1062,
        IDC_SLANT_INTERPOLATED = 1063,
        IDC_PERCENT = 1064,
        IDC_APPLY = 1065,
        IDC_OFFSET = 1066,
        IDC_OFFSET_MODE = 1067,
        IDC_POSITION = 1070,
        IDC_MAKE_CONTROL = 1074,
        IDC_DELETE = 1076,
        IDC_ADD = 1075,
        IDC_EDIT_FULL_SCREEN = 1185,
        IDC_MEASURE = 1019,
        IDC_DRAG_PREVIEW = 1034,
        IDC_SPACE_EVENLY = 32794,
    };
    // The six values of the parameter group, in the order of m_values.
    enum Value { kPosition, kUpperX, kUpperY, kLowerX, kLowerY, kOffset, kValues };

    CFormersShapeDlg(CProgetto* project, QWidget* parent = nullptr);
    ~CFormersShapeDlg() override;

    void FillList();
    int GetSelectedRow() const;
    void SelectRow(int row);
    // The project's formers recomputed and drawn, the list refilled.
    void Refresh(int index);
    void ShowValues();
    void SetValueRanges(const COrdinata& former);
    void UpdateEnabledStates();
    void OnApply();
    void OnMakeControl();
    void OnPercent();
    void OnDelete();
    void OnUndo();
    void OnRedo();
    // The side view waits for the click that places a new former.
    void OnAddFormer();
    void OnSpaceEvenly();
    // The selected former in the full-screen editor.
    void OnEditFullScreen();
    // Esc: the drags of both views cancelled, the formers redrawn.
    void CancelViews();
    // Formers between first and last (1-based) spaced evenly.
    void SpaceEvenly(int first, int last);

    CListCtrlEx* GetList() const { return m_list; }
    CLengthEdit* GetValueEdit(Value v) const { return m_values[v]; }
    QComboBox* GetModeCombo(int k) const { return m_modes[k]; }
    CRealEdit* GetSlantEdit() const { return m_slant; }
    QCheckBox* GetSlantInterpolated() const { return m_slantInterpolated; }
    QCheckBox* GetPercentBox() const { return m_percent; }
    CChildViewOrdinate* GetSideView() const { return m_side; }
    CChildViewOrdinate* GetSectionView() const { return m_section; }
    QMenuBar* GetMenuBar() const { return m_menuBar; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RedrawSelected();
    void ShowShapeControls();
    void UpdateCommandStates();
    QAction* m_deleteAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    void SetUnitLabels();
    // The reference a value is a percentage of (mm).
    double Reference(const COrdinata& former, Value v) const;
    void PlaceViews();
    void BuildMenu();
    void OnFormerDragged(int index);

    CProgetto* m_pProgetto;
    COrdinataList m_Backup;
    std::unique_ptr<CCadDrawing> m_pDrawing;
    CChildViewOrdinate* m_side = nullptr;
    CChildViewOrdinate* m_section = nullptr;
    QMenuBar* m_menuBar = nullptr;
    int m_nMenuHeight = 0;
    CListCtrlEx* m_list = nullptr;
    CLengthEdit* m_values[kValues] = {};
    QComboBox* m_modes[5] = {}; // the four radii, the Y offset
    CRealEdit* m_slant = nullptr;
    QCheckBox* m_slantInterpolated = nullptr;
    QCheckBox* m_percent = nullptr;
    QRadioButton* m_shape[2] = {};
    QSlider* m_transparency = nullptr;
    bool m_bPercentShown = true;
};
