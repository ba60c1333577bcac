/*
 * Edits three machine lengths and refuses a carriage distance that is too short. The caller fills
 * the public members, minimum included, before showing the dialog. OnInitDialog writes the unit
 * labels and copies the members into the edits; OnOK copies the edits back into the members and
 * closes only if the distance passes the check. Both directions go through DoDataExchange.
 */
#include "hotwire/gui/CncDimensionDlg.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "hotwire/HotwireUnits.h"
#include "hotwire/gui/CutDialogControls.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/NumericEdit.h"

#include <QLabel>

namespace {

using K = DialogControlKind;
const DialogTemplate kCncDimensionDlgTemplate{
    CCncDimensionDlg::IDD,
    {250, 80},
    {{IDC_STATIC, K::Label, {7, 9, 150, 8}},
     {IDC_STATIC, K::Label, {7, 25, 150, 8}},
     {IDC_STATIC, K::Label, {7, 41, 150, 8}},
     {CCncDimensionDlg::IDC_UNIT_DISTANCE, K::Label, {216, 9, 26, 8}},
     {CCncDimensionDlg::IDC_UNIT_TRAVEL_X, K::Label, {216, 25, 26, 8}},
     {CCncDimensionDlg::IDC_UNIT_TRAVEL_Y, K::Label, {216, 41, 26, 8}},
     {IDOK, K::DefPushButton, {80, 59, 50, 14}},
     {IDCANCEL, K::PushButton, {136, 59, 50, 14}},
     {IDHELP, K::PushButton, {192, 59, 50, 14}}}};

} // namespace

CCncDimensionDlg::CCncDimensionDlg(QWidget* parent) : CResizableDialog(IDD, parent)
{
    CreateDialogControls(this, kCncDimensionDlgTemplate);
    m_distance = PlaceControl<CLengthEdit>(this, IDC_DISTANCE, {160, 7, 52, 12});
    m_travelX = PlaceControl<CLengthEdit>(this, IDC_TRAVEL_X, {160, 23, 52, 12});
    m_travelY = PlaceControl<CLengthEdit>(this, IDC_TRAVEL_Y, {160, 39, 52, 12});
    for (CLengthEdit* edit : {m_distance, m_travelX, m_travelY})
        edit->SetRange(0.0, kMostCutLength);
}

void CCncDimensionDlg::DoDataExchange(bool saveAndValidate)
{
    CResizableDialog::DoDataExchange(saveAndValidate);
    // The two arrays run in parallel: index i must pair a member with its own edit, or the lengths
    // would be swapped in both directions.
    double* const values[3] = {&m_dDistanzaCarrelli, &m_dMaxXCarrello, &m_dMaxYCarrello};
    CLengthEdit* const edits[3] = {m_distance, m_travelX, m_travelY};
    for (int i = 0; i < 3; ++i) {
        if (saveAndValidate)
            *values[i] = edits[i]->GetValue();
        else
            edits[i]->SetValue(*values[i]);
    }
}

bool CCncDimensionDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    const QString unit = QString::fromStdString(DisplayUnits().GetUnitAbbrev());
    for (int id : {IDC_UNIT_DISTANCE, IDC_UNIT_TRAVEL_X, IDC_UNIT_TRAVEL_Y})
        static_cast<QLabel*>(GetDlgItem(this, id))->setText(unit);
    AnchorDialogButtons(*this, this);
    UpdateData(false);
    return true;
}

void CCncDimensionDlg::OnOK()
{
    UpdateData(true);
    // The check works on the member, so the edits must be read first. The slack of 1e-7 keeps
    // rounding from refusing an equal distance: with a minimum of 500, 499.99999995 passes and
    // 499.9 is refused. The message shows the minimum converted to the display unit, and the
    // dialog stays open.
    if (m_dMinDistance - 1e-7 > m_dDistanzaCarrelli) {
        AfxMessageBox(FormatC(LoadString(64501).c_str(), ToDisplayLength(m_dMinDistance)),
                      MB_ICONINFORMATION);
        m_distance->setFocus();
        return;
    }
    CResizableDialog::OnOK();
}
