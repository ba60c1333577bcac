#pragma once

#include "core/DoubleRect.h"
#include "ui/ContextDialog.h"

#include <map>
#include <memory>

class CCadDrawing;
class CChildViewSideAllegg;
class CDDKCurves;
class CLengthEdit;
class CLighteningHole;
class CLighteningHoleList;
class CPosLengthEdit;
class CProgetto;
class CRealEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

// Dialog 564: the custom lightening hole of one former (the first hole of
// its list, made when the list is empty), edited in place by numbers and by
// dragging the grips of its shape. Cancel restores the list as it was.
class CLighteningHoleDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 564 };
    enum : int {
        IDC_VIEW = 1000,
        IDC_STATUS = 1007,
        IDC_PLACEHOLDER = 1010,
        IDC_GROUP = 1011,
        IDC_DEGREES = 1012,
        IDC_POSITION_LABEL = 1015,
        IDC_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
        IDC_MEASURE = 1019,
        IDC_LABEL1 = 1052,
        IDC_LABEL2 = 1053,
        IDC_ANGLE_LABEL = 1054,
        IDC_APPLY = 1065,
        IDC_Y = 1071,
        IDC_X = 1257,
        IDC_SYMMETRY = 1260,
        IDC_ANGLE = 1265,
        IDC_TYPE = 1283,
        IDC_KEEP_CENTRED = 1285,
        IDC_COPY = 1441,
        IDC_PASTE = 1443,
        IDC_UNIT_HEIGHT = 1643,
        IDC_UNIT_WIDTH = 1644,
        IDC_UNIT_POSITION = 1646,
        IDC_WIDTH = 2064,
        IDC_HEIGHT = 2067,
    };

    explicit CLighteningHoleDlg(QWidget* parent = nullptr);
    ~CLighteningHoleDlg() override;

    // Set by the caller before DoModal.
    CProgetto* m_pProject = nullptr;
    CLighteningHoleList* m_pHoles = nullptr;
    CDDKCurves* m_pArea = nullptr;
    double m_UpperOffsetMM = 0.0;
    double m_LowerOffsetMM = 0.0;
    CDoubleRect m_Extents;

    // The hole copied by "Copy Hole", kept for the program's run.
    static CLighteningHole& CopiedHole();

    void OnApply();
    void OnHoleTypeChanged();
    // The shape dragged in the view read back into the hole.
    void OnShapeEdited();
    void SyncKeepCentered();
    void OnCopyHole();
    void OnPasteHole();
    CChildViewSideAllegg* GetView() const { return m_view; }
    CCadDrawing* GetDrawing() const { return m_pDrawing.get(); }
    int GetShapeId() const { return m_nShapeId; }
    QComboBox* GetTypeCombo() const { return m_type; }
    QComboBox* GetSymmetryCombo() const { return m_symmetry; }
    QCheckBox* GetKeepCentredBox() const { return m_keepCentred; }
    CLengthEdit* GetXEdit() const { return m_x; }
    CLengthEdit* GetYEdit() const { return m_y; }
    CPosLengthEdit* GetWidthEdit() const { return m_width; }
    CPosLengthEdit* GetHeightEdit() const { return m_height; }
    CRealEdit* GetAngleEdit() const { return m_angle; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CLighteningHole* Hole() const;
    void BuildFreeShapeFromEdits(CLighteningHole& hole);
    void RebuildDrawing();
    void LayoutControls();

    std::unique_ptr<CLighteningHoleList> m_pBackup;
    std::unique_ptr<CCadDrawing> m_pDrawing;
    CChildViewSideAllegg* m_view = nullptr;
    // The dialog and its edge-following controls as first laid out.
    QSize m_placedSize;
    std::map<int, QRect> m_placed;
    QComboBox* m_type = nullptr;
    QComboBox* m_symmetry = nullptr;
    QCheckBox* m_keepCentred = nullptr;
    CLengthEdit* m_x = nullptr;
    CLengthEdit* m_y = nullptr;
    CPosLengthEdit* m_width = nullptr;
    CPosLengthEdit* m_height = nullptr;
    CRealEdit* m_angle = nullptr;
    QLabel* m_status = nullptr;
    int m_nShapeId = -1;
    int m_bModified = 0;
};
