/*
 * Fills in the canopy-slot parts of the general slots page: one name column, a row for each slot,
 * and the dialog that edits a slot. The base class drives the work through these overrides, and
 * the slots themselves live in the project's m_CanopySlots.
 */
#include "fuselage/gui/wizard/ProgettoPageCanopySlots.h"

#include "fuselage/gui/dialogs/CanopySlotDlg.h"
#include "fuselage/parts/PartList.h"
#include "fuselage/parts/SlotNames.h"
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
    // Without a project, before the page is initialised, the count is zero.
    return m_pProgetto ? m_pProgetto->m_CanopySlots.GetCount() : 0;
}

void CProgettoPageCanopySlots::AddColumns()
{
    m_list->InsertColumn(0, LoadQString(64180), CListCtrlEx::LVCFMT_LEFT, 400);
}

void CProgettoPageCanopySlots::FillRow(int row, int slot)
{
    m_list->SetCellText(row, 0,
                        QString::fromStdString(ShownSlotName(*m_pProgetto->m_CanopySlots.GetAt(slot), slot)));
}

std::unique_ptr<CSlotDialogBase> CProgettoPageCanopySlots::MakeDialog()
{
    return std::make_unique<CCanopySlotDlg>(*m_pProgetto, m_PreviewOptions, this);
}

void CProgettoPageCanopySlots::StoreSlot(CSlotDialogBase& dialog, int index)
{
    // The cast holds because MakeDialog creates no other kind of dialog.
    const auto& slot = static_cast<CCanopySlotDlg&>(dialog).m_Slot;
    auto& slotList = m_pProgetto->m_CanopySlots;
    // A negative index marks a new slot, appended as a copy; otherwise the existing slot is
    // overwritten in place and keeps its position.
    if (index < 0)
        slotList.AddCopy(slot);
    else
        slotList.GetAt(index)->CopyFrom(slot);
}

void CProgettoPageCanopySlots::DeleteSlot(int slot)
{
    PartListDeleteAt(m_pProgetto->m_CanopySlots, slot);
}
