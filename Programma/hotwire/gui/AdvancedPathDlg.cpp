/*
 * Edits the scale and offset of both carriages' axes in eight number fields. The constructor
 * creates the fields, DoDataExchange copies between them and m_settings, and OnOK reads them back
 * and stores the defaults. Field index, control id and settings member share one order, which must
 * be kept in all three places.
 */
#include "hotwire/gui/AdvancedPathDlg.h"

#include "hotwire/gui/CutDialogControls.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/NumericEdit.h"

#include <QPushButton>

namespace {

using K = DialogControlKind;
// Holds the labels and buttons only; the edit fields are placed in the constructor at the same
// four column positions, 70, 125, 180 and 235.
const DialogTemplate kAdvancedPathDlgTemplate{CAdvancedPathDlg::IDD,
                                              {292, 92},
                                              {{IDC_STATIC, K::Label, {70, 8, 50, 8}},
                                               {IDC_STATIC, K::Label, {125, 8, 50, 8}},
                                               {IDC_STATIC, K::Label, {180, 8, 50, 8}},
                                               {IDC_STATIC, K::Label, {235, 8, 50, 8}},
                                               {IDC_STATIC, K::Label, {7, 22, 60, 8}},
                                               {IDC_STATIC, K::Label, {70, 40, 50, 8}},
                                               {IDC_STATIC, K::Label, {125, 40, 50, 8}},
                                               {IDC_STATIC, K::Label, {180, 40, 50, 8}},
                                               {IDC_STATIC, K::Label, {235, 40, 50, 8}},
                                               {IDC_STATIC, K::Label, {7, 54, 60, 8}},
                                               {CAdvancedPathDlg::IDC_RESET, K::PushButton, {7, 71, 90, 14}},
                                               {IDOK, K::DefPushButton, {123, 71, 50, 14}},
                                               {IDCANCEL, K::PushButton, {179, 71, 50, 14}},
                                               {IDHELP, K::PushButton, {235, 71, 50, 14}}}};

} // namespace

CAdvancedPathDlg::CAdvancedPathDlg(QWidget* parent) : CResizableDialog(IDD, parent)
{
    CreateDialogControls(this, kAdvancedPathDlgTemplate);
    // The ids follow one another from IDC_KX0, so the index gives both id and place: i = 5 is
    // IDC_OY0, in the second column (x = 125) of the lower row (y = 52).
    for (int i = 0; i < 8; ++i)
        m_edits[i] = PlaceControl<CRealEdit>(this, IDC_KX0 + i, {70 + 55 * (i % 4), i < 4 ? 20 : 52, 50, 12});
    // Factors up to a thousand either way, offsets within the machine's reach.
    for (int i = 0; i < 8; ++i)
        if (i < 4)
            m_edits[i]->SetRange(-1000.0, 1000.0);
        else
            m_edits[i]->SetRange(-kMostCutLength, kMostCutLength);
    connect(static_cast<QPushButton*>(GetDlgItem(this, IDC_RESET)), &QPushButton::clicked, this, [this] {
        m_settings.Reset();
        // The fields must show the reset values before OnOK, which reads them back into
        // m_settings; otherwise the old entries would overwrite the reset.
        UpdateData(false);
        OnOK();
    });
}

void CAdvancedPathDlg::DoDataExchange(bool saveAndValidate)
{
    CResizableDialog::DoDataExchange(saveAndValidate);
    CAdvancedPathSettings& s = m_settings;
    // Axes alternate within a carriage, scales before offsets, to match the order of the fields.
    double* const values[8] = {&s.m_dKx[0], &s.m_dKy[0], &s.m_dKx[1], &s.m_dKy[1],
                               &s.m_dOx[0], &s.m_dOy[0], &s.m_dOx[1], &s.m_dOy[1]};
    for (int i = 0; i < 8; ++i) {
        if (saveAndValidate)
            *values[i] = m_edits[i]->GetValue();
        else
            m_edits[i]->SetValue(*values[i], 2);
    }
}

bool CAdvancedPathDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    AnchorDialogButtons(*this, this);
    AddAnchor(GetDlgItem(this, IDC_RESET), AnchorBottomLeft);
    // Shows what the caller put into m_settings before opening the dialog.
    UpdateData(false);
    return true;
}

void CAdvancedPathDlg::OnOK()
{
    // The fields are read first, so that the stored defaults are the values just entered.
    UpdateData(true);
    m_settings.SaveDefaults();
    CResizableDialog::OnOK();
}
