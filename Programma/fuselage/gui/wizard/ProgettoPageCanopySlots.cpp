#include "fuselage/gui/wizard/ProgettoPageCanopySlots.h"

#include "fuselage/gui/dialogs/CanopySlotDlg.h"
#include "fuselage/parts/PartList.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/list/ListCtrlEx.h"

CProgettoPageCanopySlots::CProgettoPageCanopySlots(CProgettoSheet* sheet) : CProgettoPageSlots(IDD, sheet)
{
    m_PreviewOptions.values[CPreviewOptions::kCurrentFormer] = 1;
    m_PreviewOptions.values[CPreviewOptions::kSheetings] = 0;
    m_PreviewOptions.values[CPreviewOptions::kWingSlots] = 1;
    m_PreviewOptions.values[CPreviewOptions::kCanopySlots] = 1;
    m_bRefitOnResize = false;
}

bool CProgettoPageCanopySlots::OnInitDialog()
{
    LogCall("OnInitDialog");
    return CProgettoPageSlots::OnInitDialog();
}

int CProgettoPageCanopySlots::SlotCount() const
{
    return m_pProgetto ? m_pProgetto->m_CanopySlots.GetCount() : 0;
}

void CProgettoPageCanopySlots::AddColumns()
{
    m_list->InsertColumn(0, LoadQString(64180), CListCtrlEx::LVCFMT_LEFT, 400);
}

void CProgettoPageCanopySlots::FillRow(int row, int slot)
{
    m_list->SetCellText(row, 0, QString::fromStdString(m_pProgetto->m_CanopySlots.GetAt(slot)->Nome));
}

int CProgettoPageCanopySlots::RunSlotDialog(CCanopySlotDlg& dialog)
{
    return dialog.DoModal();
}

void CProgettoPageCanopySlots::Edit(int index)
{
    CCanopySlotDlg dialog(*m_pProgetto, m_PreviewOptions, this);
    dialog.m_bAdding = index < 0 ? 1 : 0;
    dialog.m_nIndex = index;
    m_pProgetto->SetStepCacheState(Step(), 0);
    if (RunSlotDialog(dialog) != IDOK) {
        m_pProgetto->SetStepCacheState(Step(), 1);
        return;
    }
    CCanopySlotList& slotList = m_pProgetto->m_CanopySlots;
    if (index < 0)
        slotList.AddCopy(dialog.m_Slot);
    else
        slotList.GetAt(index)->CopyFrom(dialog.m_Slot);
    AfterChange(index < 0);
}

void CProgettoPageCanopySlots::OnAdd()
{
    Edit(-1);
}

void CProgettoPageCanopySlots::OnModify()
{
    const int slot = GetSelectedSlot();
    if (slot >= 0)
        Edit(slot);
}

void CProgettoPageCanopySlots::DeleteSlot(int slot)
{
    PartListDeleteAt(m_pProgetto->m_CanopySlots, slot);
}
