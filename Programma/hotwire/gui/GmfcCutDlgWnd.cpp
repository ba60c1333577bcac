/*
 * Edits the foam name, table name, speeds and heat of the GMFC output on a private copy. The
 * constructor copies the caller's settings and builds the controls, OnInitDialog shows the copy,
 * and DoDataExchange moves values both ways, limiting the numbers as it reads them. Only OnOK
 * writes the copy to the caller's object and saves it.
 */
#include "hotwire/gui/GmfcCutDlgWnd.h"

#include "hotwire/gui/CutDialogControls.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/NumericEdit.h"

#include <QLineEdit>

#include <algorithm>

namespace {

using K = DialogControlKind;
const DialogTemplate kGmfcCutDlgWndTemplate{CGmfcCutDlg::IDD,
                                            {230, 112},
                                            {{IDC_STATIC, K::Label, {7, 9, 70, 8}},
                                             {IDC_STATIC, K::Label, {7, 25, 70, 8}},
                                             {IDC_STATIC, K::Label, {7, 41, 70, 8}},
                                             {IDC_STATIC, K::Label, {7, 57, 70, 8}},
                                             {IDC_STATIC, K::Label, {7, 73, 70, 8}},
                                             {IDC_STATIC, K::Label, {136, 41, 30, 8}},
                                             {IDC_STATIC, K::Label, {136, 57, 30, 8}},
                                             {IDC_STATIC, K::Label, {136, 73, 30, 8}},
                                             {IDOK, K::DefPushButton, {60, 91, 50, 14}},
                                             {IDCANCEL, K::PushButton, {116, 91, 50, 14}},
                                             {IDHELP, K::PushButton, {172, 91, 50, 14}}}};

} // namespace

// The settings object is held by reference and must outlive the dialog, while m_values is a
// separate copy that the controls work on.
CGmfcCutDlgWnd::CGmfcCutDlgWnd(CGmfcCutDlg& settings, QWidget* parent)
    : CResizableDialog(CGmfcCutDlg::IDD, parent), m_settings(settings), m_values(settings)
{
    CreateDialogControls(this, kGmfcCutDlgWndTemplate);
    m_foamName = PlaceControl<QLineEdit>(this, IDC_FOAM_NAME, {80, 7, 143, 12});
    m_tableName = PlaceControl<QLineEdit>(this, IDC_TABLE_NAME, {80, 23, 143, 12});
    m_cutSpeed = PlaceControl<CPosRealEdit>(this, IDC_CUT_SPEED, {80, 39, 52, 12});
    m_fastSpeed = PlaceControl<CPosRealEdit>(this, IDC_FAST_SPEED, {80, 55, 52, 12});
    m_heat = PlaceControl<CUIntEdit>(this, IDC_HEAT, {80, 71, 52, 12});
    // Both speeds share one range; the lower bound is the same constant that DoDataExchange
    // applies again when reading.
    for (CPosRealEdit* speed : {m_cutSpeed, m_fastSpeed})
        speed->SetRange(CGmfcCutDlg::kMinSpeed, kMostCutSpeed);
    m_heat->SetRange(0, CGmfcCutDlg::kMaxHeat);
}

void CGmfcCutDlgWnd::DoDataExchange(bool saveAndValidate)
{
    CResizableDialog::DoDataExchange(saveAndValidate);
    if (saveAndValidate) {
        m_values.m_strFoamName = m_foamName->text().toStdString();
        m_values.m_strTableName = m_tableName->text().toStdString();
        // The limits are applied to what the edits return, so the copy stays in range whatever
        // that is. With a minimum of 0.01 a speed of 0 becomes 0.01, and with a maximum of 100 a
        // heat of 150 becomes 100.
        m_values.m_dCutSpeed = std::max(m_cutSpeed->GetValue(), CGmfcCutDlg::kMinSpeed);
        m_values.m_dFastSpeed = std::max(m_fastSpeed->GetValue(), CGmfcCutDlg::kMinSpeed);
        m_values.m_nHeat = std::clamp(m_heat->GetValue(), 0, CGmfcCutDlg::kMaxHeat);
        return;
    }
    m_foamName->setText(QString::fromStdString(m_values.m_strFoamName));
    m_tableName->setText(QString::fromStdString(m_values.m_strTableName));
    m_cutSpeed->SetValue(m_values.m_dCutSpeed, 2);
    m_fastSpeed->SetValue(m_values.m_dFastSpeed, 2);
    m_heat->SetValue(m_values.m_nHeat);
}

bool CGmfcCutDlgWnd::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    // Tied to both upper corners, the two name fields widen with the dialog while the number edits
    // keep their size.
    AddAnchor(m_foamName, AnchorTopLeft, AnchorTopRight);
    AddAnchor(m_tableName, AnchorTopLeft, AnchorTopRight);
    AnchorDialogButtons(*this, this);
    UpdateData(false);
    return true;
}

void CGmfcCutDlgWnd::OnOK()
{
    UpdateData(true);
    // Assign first, then save: SaveSettings runs on the caller's object, which would otherwise
    // still hold the old values.
    m_settings = m_values;
    m_settings.SaveSettings();
    CResizableDialog::OnOK();
}
