#pragma once

#include "core/MioMemFile.h"
#include "ui/ContextDialog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CDDKCurves;
class CLineType;
class CLineTypeTable;
class CListCtrlEx;
class CRealEdit;
class QPushButton;

// Dialog 315 "Linetypes manager": the program-wide line types (the files of
// the LinePatterns folder) above, the drawing's below. Both tables change
// while the dialog is open; OK writes the program-wide table to the folder,
// Cancel puts both tables and the folder back as they were at opening.
class CLineTypesManagerDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : int {
        IDD = 315,
        IDC_GLOBAL_LIST = 1793,
        IDC_NEW = 1001,
        IDC_MODIFY = 1002,
        IDC_REMOVE = 1004,
        IDC_CLONE = 1005,
        IDC_ADD_TO_DRAWING = 1006,
        IDC_DRAWING_LIST = 1794,
        IDC_DRAWING_MODIFY = 1003,
        IDC_DRAWING_REMOVE = 1110,
        IDC_DRAWING_CLONE = 1007,
        IDC_ADD_TO_GLOBAL = 1111,
        IDC_GLOBAL_SCALE = 1822,
        IDC_OBJECT_SCALE = 1823,
    };

    explicit CLineTypesManagerDlg(QWidget* parent = nullptr);
    ~CLineTypesManagerDlg() override;

    // Set before DoModal; without a drawing the dialog does not open.
    CDDKCurves* m_pDrawing = nullptr;
    int m_bWithSolid = 0;
    double m_dGlobalScale = 1.0;
    double m_dObjectScale = 1.0;
    // The drawing line type selected at opening (a layer's own), so that OK
    // alone changes nothing; none selects the last one.
    std::optional<int> m_currentIndex;
    // On OK: the selected drawing line type (-3 for "Solid line"), when
    // there is one.
    int m_nChosenIndex = -1;

    CListCtrlEx* GetGlobalList() const { return m_global; }
    CListCtrlEx* GetDrawingList() const { return m_drawing; }
    QPushButton* GetButton(int id) const;
    CRealEdit* GetScaleEdit(int id) const;

    void UpdateGlobalButtons();
    void UpdateDrawingButtons();
    void OnNew();
    void OnModify();
    void OnRemove();
    void OnClone();
    void OnAddToDrawing();
    void OnDrawingModify();
    void OnDrawingRemove();
    void OnDrawingClone();
    void OnAddToGlobal();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Runs the line-type editor on lineType; true on OK.
    virtual bool EditLineType(CLineType* lineType, bool isNew, bool nameEditable);

private:
    CLineTypeTable& Global() const;
    CLineTypeTable* DrawingTable() const;
    std::string SelectedName(const CListCtrlEx* list) const;
    int SelectedDrawingIndex() const;
    // Selects the drawing list's row of that line type; none when absent.
    void SelectDrawingIndex(int index);
    double PreviewScale() const;
    void FillGlobal(bool keepSelection);
    void FillDrawing(bool keepSelection);

    CListCtrlEx* m_global;
    CListCtrlEx* m_drawing;
    CRealEdit* m_globalScale;
    CRealEdit* m_objectScale;
    CMioMemFile m_drawingSnapshot{1024};
    CMioMemFile m_globalSnapshot{1024};
    std::vector<int16_t> m_elementLineTypes;
    std::vector<int16_t> m_layerLineTypes;
};
