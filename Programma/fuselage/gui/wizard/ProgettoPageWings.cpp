/*
 * Supplies the wing slots to the shared slot page: their count, their rows, their dialog and their
 * storage in the project. The base class drives the order, asking for a dialog, running it and
 * passing it back to StoreSlot. Storing and deleting both apply the wing slots to the working
 * formers at once, so the base class redraws from updated formers.
 */
#include "fuselage/gui/wizard/ProgettoPageWings.h"

#include "core/UnitsDialog.h"
#include "fuselage/gui/dialogs/WingSlotDlg.h"
#include "fuselage/parts/PartList.h"
#include "fuselage/parts/SlotNames.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/list/ListCtrlEx.h"

namespace {

constexpr int kRectangular = 64585;
constexpr int kRounded = 64586;
constexpr int kChord = 64587;
constexpr int kDiameter = 64590;
// Degrees per radian, 180 / pi: an incidence of 0.05 is shown as 2.86°.
constexpr double kDegrees = 57.29577951308232;

QString Length(double mm)
{
    return QString::fromStdString(DisplayUnits().FormatValueWithUnit(mm, 2, 3));
}

} // namespace

CProgettoPageWings::CProgettoPageWings(CProgettoSheet* sheet) : CProgettoPageSlots(IDD, sheet)
{
    m_PreviewOptions.values[CPreviewOptions::kCurrentFormer] = 1;
    m_PreviewOptions.values[CPreviewOptions::kSheetings] = 0;
    m_PreviewOptions.values[CPreviewOptions::kSpars] = 1;
    m_PreviewOptions.values[CPreviewOptions::kWingSlots] = 1;
}

bool CProgettoPageWings::OnInitDialog()
{
    LogCall("OnInitDialog");
    return CProgettoPageSlots::OnInitDialog();
}

int CProgettoPageWings::SlotCount() const
{
    // Without a project the count is 0, which also makes GetSelectedSlot report no selection.
    return m_pProgetto ? m_pProgetto->m_WingSlots.GetCount() : 0;
}

void CProgettoPageWings::AddColumns()
{
    m_list->InsertColumn(0, LoadQString(64180), CListCtrlEx::LVCFMT_LEFT, 150);
    m_list->InsertColumn(1, LoadQString(64588), CListCtrlEx::LVCFMT_LEFT, 150);
    m_list->InsertColumn(2, LoadQString(64117), CListCtrlEx::LVCFMT_LEFT, 150);
    m_list->InsertColumn(3, LoadQString(64589), CListCtrlEx::LVCFMT_LEFT, 100);
}

void CProgettoPageWings::FillRow(int row, int index)
{
    const CWingSlot& slot = *m_pProgetto->m_WingSlots.GetAt(index);
    m_list->SetCellText(row, 0, QString::fromStdString(ShownSlotName(slot, index)));
    const QString incidence = QString::asprintf("%.2lf\u00b0", slot.AngoloIncidenza * kDegrees);
    switch (slot.TipoProfilo) {
    // The size column depends on the profile: chord x thickness for a plate, the diameter for a
    // tube, the chord for a named profile. A tube's row leaves the incidence cell empty.
    case WING_SLOT_PLATE:
        m_list->SetCellText(row, 1, LoadQString(kRectangular));
        m_list->SetCellText(row, 2, Length(slot.CordaMM) + QStringLiteral(" x ") + Length(slot.SpessRettMM));
        m_list->SetCellText(row, 3, incidence);
        break;
    case WING_SLOT_TUBE:
        m_list->SetCellText(row, 1, LoadQString(kRounded));
        m_list->SetCellText(row, 2, LoadQString(kDiameter) + Length(slot.DiameterMM));
        break;
    default:
        m_list->SetCellText(row, 1, QString::fromStdString(slot.NomeProfilo));
        m_list->SetCellText(row, 2, LoadQString(kChord) + Length(slot.CordaMM));
        m_list->SetCellText(row, 3, incidence);
        break;
    }
}

std::unique_ptr<CSlotDialogBase> CProgettoPageWings::MakeDialog()
{
    return std::make_unique<CWingSlotDlg>(*m_pProgetto, m_PreviewOptions, this);
}

void CProgettoPageWings::StoreSlot(CSlotDialogBase& dialog, int index)
{
    // The cast relies on MakeDialog creating a CWingSlotDlg; the two must change together.
    const auto& slot = static_cast<CWingSlotDlg&>(dialog).m_Slot;
    auto& slotList = m_pProgetto->m_WingSlots;
    // A negative index appends a copy, otherwise the slot is overwritten in place and keeps its
    // position in the list.
    if (index < 0)
        slotList.AddCopy(slot);
    else
        slotList.GetAt(index)->CopyFrom(slot);
    m_pProgetto->m_OrdinateWork.ApplyWingSlots(true);
}

void CProgettoPageWings::DeleteSlot(int slot)
{
    PartListDeleteAt(m_pProgetto->m_WingSlots, slot);
    // Applied after the removal, so the formers are worked out from the remaining slots.
    m_pProgetto->m_OrdinateWork.ApplyWingSlots(true);
}
