/*
 * Edits one canopy slot on a working copy, m_Slot, and leaves the project's list as it was. Values
 * circulate through OnApply: the fields are read into the slot, the slot is computed against the
 * project, the side preview is redrawn, and the fields are filled again from the result. Opening
 * the dialog either proposes a slot placed from the side outline or copies the one at the given
 * index, then runs the same cycle once. The 3D preview draws the whole project, so it puts the
 * working slot into the list for the duration of the call and takes it out again.
 */
#include "fuselage/gui/dialogs/CanopySlotDlg.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "fuselage/common/StoredRange.h"
#include "fuselage/parts/PartList.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNewSlot = 64593; // "New Canopy Slot"
constexpr int kRearBeforeFront = 64609;
constexpr double kRadians = 0.017453292519943295;
constexpr double kLargestAngle = 1.3962634015954636; // 80 degrees

using K = DialogControlKind;
// Positions are in dialog units. The edit fields are missing here because the constructor creates
// them with their own classes at matching rows.
const DialogTemplate kCanopySlotDlgTemplate{
    CCanopySlotDlg::IDD,
    {560, 330},
    {
        {IDC_STATIC, K::Label, {7, 9, 70, 10}},
        {IDC_STATIC, K::GroupBox, {7, 26, 198, 70}},
        {IDC_STATIC, K::GroupBox, {7, 100, 198, 70}},
        {IDC_STATIC, K::Label, {12, 38, 60, 10}},
        {IDC_STATIC, K::Label, {12, 52, 60, 10}},
        {IDC_STATIC, K::Label, {12, 66, 60, 10}},
        {IDC_STATIC, K::Label, {12, 80, 60, 10}},
        {IDC_STATIC, K::Label, {12, 112, 60, 10}},
        {IDC_STATIC, K::Label, {12, 126, 60, 10}},
        {IDC_STATIC, K::Label, {12, 140, 60, 10}},
        {IDC_STATIC, K::Label, {12, 154, 60, 10}},
        {1299, K::Label, {130, 38, 15, 10}},
        {1300, K::Label, {130, 52, 15, 10}},
        {1301, K::Label, {130, 80, 15, 10}},
        {1302, K::Label, {130, 112, 15, 10}},
        {1304, K::Label, {130, 126, 15, 10}},
        {1305, K::Label, {130, 154, 15, 10}},
        {CCanopySlotDlg::IDC_APPLY, K::PushButton, {7, 176, 60, 14}},
        {CCanopySlotDlg::IDC_PREVIEW_3D, K::PushButton, {71, 176, 60, 14}},
        {CCanopySlotDlg::IDC_TRANSPARENCY_LABEL, K::Label, {7, 196, 50, 10}},
        {CCanopySlotDlg::IDC_PLACEHOLDER, K::Label, {212, 7, 341, 316}},
        {IDOK, K::PushButton, {7, 309, 50, 14}},
        {IDCANCEL, K::PushButton, {61, 309, 50, 14}},
    },
};

// Where the side outline crosses the vertical at x.
bool OutlineHeightAt(CDDKCurves& outline, double x, double* y)
{
    // y is left untouched when the outline has no crossing at x, so the caller must look at the
    // result first.
    CPointListPoint hit;
    if (!outline.IntersectVertical(x, &hit))
        return false;
    *y = hit.y;
    return true;
}

} // namespace

CCanopySlotDlg::CCanopySlotDlg(CProgetto& project, CPreviewOptions& options, QWidget* parent)
    : CSlotDialogBase(kCanopySlotDlgTemplate, project, options, parent)
{
    const CDialogUnits units(this);
    m_name = CreateControl<QLineEdit>(this, IDC_NAME, units.MapDialogRect({80, 7, 125, 12}));
    m_frontX = CreateControl<CPosLengthEdit>(this, IDC_FRONT_X, units.MapDialogRect({75, 36, 52, 12}));
    m_frontY = CreateControl<CLengthEdit>(this, IDC_FRONT_Y, units.MapDialogRect({75, 50, 52, 12}));
    m_frontAngle = CreateControl<CRealEdit>(this, IDC_FRONT_ANGLE, units.MapDialogRect({75, 64, 52, 12}));
    m_frontRadius =
        CreateControl<CPosLengthEdit>(this, IDC_FRONT_RADIUS, units.MapDialogRect({75, 78, 52, 12}));
    m_rearX = CreateControl<CPosLengthEdit>(this, IDC_REAR_X, units.MapDialogRect({75, 110, 52, 12}));
    m_rearY = CreateControl<CLengthEdit>(this, IDC_REAR_Y, units.MapDialogRect({75, 124, 52, 12}));
    m_rearAngle = CreateControl<CRealEdit>(this, IDC_REAR_ANGLE, units.MapDialogRect({75, 138, 52, 12}));
    m_rearRadius =
        CreateControl<CPosLengthEdit>(this, IDC_REAR_RADIUS, units.MapDialogRect({75, 152, 52, 12}));
    // Places and radii a project keeps, the slant up to 80 degrees either way.
    for (CPosLengthEdit* edit : {m_frontX, m_rearX, m_frontRadius, m_rearRadius})
        edit->SetRange(0.0, kStoredLengthMM.high);
    for (CLengthEdit* y : {m_frontY, m_rearY})
        y->SetRange(kStoredLengthMM.low, kStoredLengthMM.high);
    // These fields hold degrees while the slot keeps radians, hence the division: the limit comes
    // out as 80.
    for (CRealEdit* angle : {m_frontAngle, m_rearAngle})
        angle->SetRange(-kLargestAngle / kRadians, kLargestAngle / kRadians);
    const QString unit = QString::fromStdString(DisplayUnits().GetUnitAbbrev());
    // The labels beside the places and radii; the two angle rows have none, as their values are
    // not lengths.
    for (int id : {1299, 1300, 1301, 1302, 1304, 1305})
        qobject_cast<QLabel*>(GetDlgItem(this, id))->setText(unit);
}

CLengthEdit* CCanopySlotDlg::GetEdit(int id) const
{
    // Null when the control of that id is not a length field, as with the name.
    return qobject_cast<CLengthEdit*>(GetDlgItem(this, id));
}

bool CCanopySlotDlg::OnInitDialog()
{
    CSlotDialogBase::OnInitDialog();
    if (m_bAdding) {
        m_Slot.Nome = LoadString(kNewSlot);
        const double length = m_project.LunghezzaMM;
        double lowest = 0, highest = 0;
        bool range = false;
        // The corners start at 8 and 22 percent of the fuselage length: 80 and 220 for a length of
        // 1000.
        for (auto [corner, fraction] :
             {std::pair(&m_Slot.PFrontMM, 0.08), std::pair(&m_Slot.PRearMM, 0.22)}) {
            const double x = fraction * length;
            double upper = 0, lower = 0;
            if (!OutlineHeightAt(m_project.m_SideUpper, x, &upper) ||
                !OutlineHeightAt(m_project.m_SideLower, x, &lower)) {
                // Where the outline is not crossed at x, the height range of the formers stands
                // in. It is fetched at most once for both corners.
                if (!range) {
                    m_project.GetFormersRange(lowest, highest);
                    range = true;
                }
                lower = lowest;
                upper = highest;
            }
            // Each corner sits a little above mid height, the front by 1/15 and the rear by 1/10
            // of the local height. With the outline from -30 to 60 the middle is 15, so the front
            // lies at 21 and the rear at 24.
            const double k = corner == &m_Slot.PFrontMM ? 1.0 / 15 : 0.1;
            *corner = CPointListPoint(x, (upper + lower) / 2 + (upper - lower) * k, 1);
        }
    } else if (m_nIndex >= 0 && m_nIndex < m_project.m_CanopySlots.GetCount()) {
        // An index outside the list leaves the slot as constructed.
        m_Slot.CopyFrom(*m_project.m_CanopySlots.GetAt(m_nIndex));
    }
    // The fields must be filled before OnApply, which begins by reading them; the other way round,
    // the empty fields would overwrite the slot just prepared.
    ShowValues();
    OnApply();
    if (!m_Slot.APPLY_THICKENSS)
        m_Slot.APPLY_BORDER = 0;
    return true;
}

void CCanopySlotDlg::ShowValues()
{
    m_name->setText(QString::fromStdString(m_Slot.Nome));
    m_frontX->SetValue(m_Slot.PFrontMM.x);
    m_frontY->SetValue(m_Slot.PFrontMM.y);
    m_frontAngle->SetValue(m_Slot.AngleFront / kRadians, 2);
    m_frontRadius->SetValue(m_Slot.RaggioFrontMM);
    m_rearX->SetValue(m_Slot.PRearMM.x);
    m_rearY->SetValue(m_Slot.PRearMM.y);
    m_rearAngle->SetValue(m_Slot.AngleRear / kRadians, 2);
    m_rearRadius->SetValue(m_Slot.RaggioRearMM);
}

void CCanopySlotDlg::ReadValues()
{
    m_Slot.Nome = m_name->text().toStdString();
    // Places along the fuselage and radii lose their sign here; the heights keep theirs.
    m_Slot.PFrontMM.x = std::fabs(m_frontX->GetValue());
    m_Slot.PFrontMM.y = m_frontY->GetValue();
    // Clamped again in radians, since converting from degrees can land a rounding error beyond the
    // limit.
    m_Slot.AngleFront = std::clamp(m_frontAngle->GetValue() * kRadians, -kLargestAngle, kLargestAngle);
    m_Slot.RaggioFrontMM = std::fabs(m_frontRadius->GetValue());
    m_Slot.PRearMM.x = std::fabs(m_rearX->GetValue());
    m_Slot.PRearMM.y = m_rearY->GetValue();
    m_Slot.AngleRear = std::clamp(m_rearAngle->GetValue() * kRadians, -kLargestAngle, kLargestAngle);
    m_Slot.RaggioRearMM = std::fabs(m_rearRadius->GetValue());
}

bool CCanopySlotDlg::CheckTypedValues()
{
    // Equal places pass; only a rear point strictly in front of the front one is refused.
    if (m_rearX->GetValue() >= m_frontX->GetValue())
        return true;
    const std::string reason =
        FormatC(LoadString(kRearBeforeFront).c_str(), m_rearX->text().trimmed().toStdString().c_str(),
                DisplayUnits().FormatValueWithUnit(m_frontX->GetValue(), 2, 3).c_str());
    AfxMessageBox(m_rearX->FieldName().toStdString() + ": " + reason, MB_OK | MB_ICONERROR);
    // The offending field is selected whole so that typing replaces it.
    m_rearX->setFocus();
    m_rearX->selectAll();
    return false;
}

void CCanopySlotDlg::OnApply()
{
    ReadValues();
    // Compute works on the slot just read, and ShowValues comes last so that the fields show
    // whatever it adjusted.
    m_Slot.Compute(m_project);
    RedrawPreview();
    ShowValues();
}

void CCanopySlotDlg::FillRules(CSidePreviewRules& rules) const
{
    rules.kind = CSidePreviewRules::kCanopyDialog;
    // A pointer to the dialog's own slot: the rules may be used only while the dialog lives.
    rules.workingCanopy = &m_Slot;
}

void CCanopySlotDlg::OnPreview3D()
{
    OnApply();
    CCanopySlotList& slotList = m_project.m_CanopySlots;
    // An index outside the list is treated as adding, so GetAt is not reached with it.
    const bool adding = m_bAdding || m_nIndex < 0 || m_nIndex >= slotList.GetCount();
    CCanopySlot kept;
    if (adding) {
        slotList.AddCopy(m_Slot);
    } else {
        // The stored slot is kept aside first, because the working values overwrite it in place.
        kept.CopyFrom(*slotList.GetAt(m_nIndex));
        slotList.GetAt(m_nIndex)->CopyFrom(m_Slot);
    }
    // Invalidated before the preview so that the formers take in the working slot, and again after
    // the list is restored, since steps computed with it would otherwise remain.
    m_project.InvalidateFormerSteps(5);
    m_project.Preview3DAllElements(SparsOption(), -1);
    // Undoes exactly what was done above: the copy added last goes, or the kept values return.
    if (adding)
        PartListDeleteAt(slotList, slotList.GetCount() - 1);
    else
        slotList.GetAt(m_nIndex)->CopyFrom(kept);
    m_project.InvalidateFormerSteps(5);
}
