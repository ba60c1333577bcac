/*
 * Shows the preview options as check boxes and writes the choice back to the caller's
 * CPreviewOptions. Box i stands for values[i] throughout, a link made by kBoxIds in the
 * constructor. OnInitDialog loads the boxes and OnOK gathers them.
 */
#include "fuselage/gui/dialogs/PreviewCustomizationDlg.h"

#include "core/MessageService.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"

#include <QCheckBox>

namespace {

constexpr int kNothingSelected = 64546; // "No element selected!\nPlease select al least one element"

// The check box of each option, in the options' order.
constexpr int kBoxIds[CPreviewOptions::kCount] = {
    CPreviewCustomizationDlg::IDC_CURRENT_FORMER, CPreviewCustomizationDlg::IDC_REFERENCE_LINES,
    CPreviewCustomizationDlg::IDC_SHEETINGS,      CPreviewCustomizationDlg::IDC_SPARS,
    CPreviewCustomizationDlg::IDC_WING_SLOTS,     CPreviewCustomizationDlg::IDC_CANOPY_SLOTS,
};

using K = DialogControlKind;
const DialogTemplate kPreviewCustomizationDlgTemplate{
    CPreviewCustomizationDlg::IDD,
    {230, 163},
    {
        {IDC_STATIC, K::Label, {7, 7, 216, 10}},
        {CPreviewCustomizationDlg::IDC_CURRENT_FORMER, K::CheckBox, {14, 24, 200, 10}},
        {CPreviewCustomizationDlg::IDC_REFERENCE_LINES, K::CheckBox, {14, 38, 200, 10}},
        {CPreviewCustomizationDlg::IDC_SHEETINGS, K::CheckBox, {14, 52, 200, 10}},
        {CPreviewCustomizationDlg::IDC_SPARS, K::CheckBox, {14, 66, 200, 10}},
        {CPreviewCustomizationDlg::IDC_WING_SLOTS, K::CheckBox, {14, 80, 200, 10}},
        {CPreviewCustomizationDlg::IDC_CANOPY_SLOTS, K::CheckBox, {14, 94, 200, 10}},
        {IDC_STATIC, K::Label, {7, 112, 216, 10}},
        {IDOK, K::DefPushButton, {7, 142, 50, 14}},
        {IDCANCEL, K::PushButton, {90, 142, 50, 14}},
        {IDHELP, K::PushButton, {173, 142, 50, 14}},
    }};

} // namespace

// Keeps a reference to the options, so the caller's object has to outlive the dialog.
CPreviewCustomizationDlg::CPreviewCustomizationDlg(CPreviewOptions& options, QWidget* parent)
    : CContextDialog(IDD, parent), m_options(options)
{
    CreateDialogControls(this, kPreviewCustomizationDlgTemplate);
    for (int i = 0; i < CPreviewOptions::kCount; ++i)
        m_boxes[i] = qobject_cast<QCheckBox*>(GetDlgItem(this, kBoxIds[i]));
}

bool CPreviewCustomizationDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    for (int i = 0; i < CPreviewOptions::kCount; ++i) {
        // An option at -1 is shown greyed and unchecked; 0 and 1 give a usable box, off or on.
        m_boxes[i]->setEnabled(m_options.values[i] != -1);
        m_boxes[i]->setChecked(m_options.values[i] == 1);
    }
    return true;
}

void CPreviewCustomizationDlg::OnOK()
{
    // Checked on a copy: a refused OK must leave the options as they were.
    CPreviewOptions chosen = m_options;
    bool any = false;
    for (int i = 0; i < CPreviewOptions::kCount; ++i) {
        // Unavailable options keep their -1 and do not count as a choice. With {1, 1, 0, -1, -1,
        // -1}, unchecking the first two boxes leaves any false, and OK is refused.
        if (chosen.values[i] == -1)
            continue;
        chosen.values[i] = m_boxes[i]->isChecked() ? 1 : 0;
        any = any || chosen.values[i] == 1;
    }
    if (!any) {
        AfxMessageBox(kNothingSelected, MB_ICONINFORMATION);
        // Returning without EndDialog keeps the dialog open for another choice.
        return;
    }
    // The single place where the caller's options change, reached only once at least one is on.
    m_options = chosen;
    EndDialog(IDOK);
}
