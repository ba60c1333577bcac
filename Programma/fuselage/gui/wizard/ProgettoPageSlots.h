#pragma once

#include "fuselage/gui/wizard/ProgettoPageBase.h"
#include "fuselage/views/SidePreview.h"

#include <memory>

class CListCtrlEx;
class CSidePreviewPane;
class CSlotDialogBase;

// What the wing-slot and canopy-slot pages share: the slot list with Add,
// Modify and Delete, and the side preview over the full-view picture.
class CProgettoPageSlots : public CProgettoPageBase
{
    Q_OBJECT

public:
    enum : int {
        IDC_PREVIEW = 1000,
        IDC_TRANSPARENCY = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_TRANSPARENCY_LABEL = 1011,
        IDC_3D_PREVIEW = 1020,
        IDC_ADD = 1104,
        IDC_MODIFY = 1105,
        IDC_DELETE = 1106,
        IDC_LIST = 1188,
        IDC_PREVIEW_CUSTOM = 1284,
    };

    CProgettoPageSlots(unsigned idd, CProgettoSheet* sheet);
    ~CProgettoPageSlots() override;

    void OnAdd();
    void OnModify();
    void OnDelete();
    void FillList();
    void RedrawPreview();
    // The slot of the selected row, -1 when none.
    int GetSelectedSlot() const;
    CListCtrlEx* GetList() const { return m_list; }
    CSidePreviewPane* GetPane() const { return m_pane.get(); }

    bool OnSetActive() override;
    bool OnKillActive() override;

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    virtual int SlotCount() const = 0;
    // The list's columns and the cells of slot i's row.
    virtual void AddColumns() = 0;
    virtual void FillRow(int row, int slot) = 0;
    virtual void DeleteSlot(int slot) = 0;
    // The page's slot dialog, and the slot it edited stored in the project
    // (appended for index -1).
    virtual std::unique_ptr<CSlotDialogBase> MakeDialog() = 0;
    virtual void StoreSlot(CSlotDialogBase& dialog, int index) = 0;
    // Runs the dialog; tests answer it themselves.
    virtual int RunSlotDialog(CSlotDialogBase& dialog);
    virtual CSidePreviewRules::Kind PreviewKind() const = 0;
    // The page's step of the 3D data.
    virtual int Step() const = 0;
    // The dialog on the slot (index -1: a new one), kept 3D data put back on Cancel.
    void Edit(int index);

    CListCtrlEx* m_list = nullptr;
    std::unique_ptr<CSidePreviewPane> m_pane;
    bool m_bRefitOnResize = true;
};
