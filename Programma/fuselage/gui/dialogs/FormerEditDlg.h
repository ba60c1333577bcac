#pragma once

#include "ui/ContextDialog.h"

class CCadDrawing;
class CChildViewOrdinate;
class CListCtrlEx;
class CProgetto;
class QAction;
class QCheckBox;
class QComboBox;
class QMenuBar;
class QSlider;

// Dialog 547: one former's section full screen, with the outlines of the
// formers checked in the list beside it. The corner roundings switch between
// fillet, chamfer and a custom spline whose points are dragged, added and
// removed in the view; rounding settings are copied between formers. Every
// change goes straight into the stored former list, one undo state before it;
// Undo goes back no further than the state the dialog opened with.
class CFormerEditDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 547 };
    enum : int {
        IDC_VIEW = 1000,
        IDC_STATUS = 1007,
        IDC_TRANSPARENCY = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_COLOUR_LABEL = 1011,
        IDC_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
        IDC_MEASURE = 1019,
        IDC_TRANSPARENCY_LABEL = 1023,
        IDC_UNDO = 1025,
        IDC_REDO = 1026,
        IDC_ADD_SMOOTH = 1027,
        IDC_ADD_CORNER = 1028,
        IDC_DELETE_POINT = 1029,
        IDC_SHOW_ALL = 1096,
        IDC_HIDE_ALL = 1097,
        IDC_LIST_LABEL = 1098,
        IDC_FORMERS = 1188,
        IDC_EDIT_SELECTED = 1190,
        IDC_THICK_EDIT = 1192,
        IDC_THICK_SELECTED = 1193,
        IDC_EDIT_BLACK = 1194,
        IDC_COLOUR = 1195,
        IDC_KEEP_SHOWN = 1196,
        ID_SET_IMAGE = 32801,
        ID_DELETE_IMAGE = 32802,
        ID_UPPER_FILLET = 32804,
        ID_UPPER_CHAMFER = 32805,
        ID_LOWER_FILLET = 32806,
        ID_LOWER_CHAMFER = 32807,
        ID_UPPER_CUSTOM = 32808,
        ID_LOWER_CUSTOM = 32809,
        ID_COPY_UPPER_FROM = 32813,
        ID_COPY_LOWER_FROM = 32814,
        ID_COPY_UPPER_TO = 32815,
        ID_COPY_LOWER_TO = 32816,
        ID_COPY_ALL_TO = 32817,
    };

    CFormerEditDlg(CProgetto* project, CCadDrawing* drawing, int former, QWidget* parent = nullptr);
    ~CFormerEditDlg() override;

    // The drawing again: the checked formers' outlines, the edited former
    // with its handles and its picture.
    void Rebuild();
    // The project recomputed and drawn, then Rebuild.
    void Refresh();
    void UpdateCommandStates();
    // Side 0 upper, 1 lower: fillet (0), chamfer (1) or custom spline (2).
    void SetRounding(int side, int type);
    void CopyRoundingFrom(int side);
    void CopyRoundingTo(int side);
    void CopyAllSettingsTo();
    void EditSelected();
    void OnUndo();
    void OnRedo();
    // 32801: a picture chosen, then straightened and calibrated for the
    // edited former (SetBackgroundImageFrom).
    void OnSetBackgroundImage();
    void SetBackgroundImageFrom(const std::string& path);
    // 32802: the former keeps its picture file but no longer shows it.
    void OnDeleteBackgroundImage();
    // Combo 1195: the selected formers drawn in palette colour index + 1.
    void OnColour(int index);

    int GetEditedFormer() const { return m_nEditedFormer; }
    CChildViewOrdinate* GetView() const { return m_view; }
    CListCtrlEx* GetList() const { return m_list; }
    QComboBox* GetColourCombo() const { return m_colours; }
    QAction* GetAction(int id) const;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenu();
    void FillList();
    // Each row's swatch: its former's colour, black for the edited one when
    // it is always drawn black.
    void UpdateListImages();
    void PlaceControls();
    std::vector<int> SelectedRows() const;
    bool EditedOutlineCrosses();

    CProgetto* m_pProgetto;
    CCadDrawing* m_pDrawing;
    int m_nEditedFormer;
    int m_nUndoFloor = 0;
    int m_bListReady = 0;
    int m_nMenuHeight = 0;
    CChildViewOrdinate* m_view = nullptr;
    CListCtrlEx* m_list = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QSlider* m_transparency = nullptr;
    QComboBox* m_colours = nullptr;
    QCheckBox* m_settings[4] = {}; // thick edit, thick selected, edit black, keep shown
    std::vector<std::pair<int, QAction*>> m_actions;
};
