/*
 * Asks for two former numbers and hands them back in m_nFirst and m_nLast. The caller sets these
 * and m_nCount before the dialog opens, since OnInitDialog builds the fields' range and starting
 * values from them.
 */
#include "fuselage/gui/dialogs/SpaceFormersDlg.h"

#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"

#include <algorithm>

namespace {

using K = DialogControlKind;
const DialogTemplate kSpaceFormersDlgTemplate{
    CSpaceFormersDlg::IDD,
    {177, 86},
    {
        {IDC_STATIC, K::Label, {7, 7, 163, 10}},  // "Space evenly the Formers included between "
        {IDC_STATIC, K::Label, {7, 26, 50, 10}},  // "Former #"
        {IDC_STATIC, K::Label, {90, 26, 50, 10}}, // "and Former #"
        {IDOK, K::DefPushButton, {7, 65, 50, 14}},
        {IDCANCEL, K::PushButton, {63, 65, 50, 14}},
        {IDHELP, K::PushButton, {120, 65, 50, 14}},
    }};

} // namespace

CSpaceFormersDlg::CSpaceFormersDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    CreateDialogControls(this, kSpaceFormersDlgTemplate);
    const CDialogUnits units(this);
    m_first = CreateControl<CUIntEdit>(this, IDC_FIRST, units.MapDialogRect({50, 24, 30, 13}));
    m_last = CreateControl<CUIntEdit>(this, IDC_LAST, units.MapDialogRect({140, 24, 30, 13}));
}

bool CSpaceFormersDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    // The upper limit is at least 1, so a count of 0 still gives the valid range 1 to 1.
    for (CUIntEdit* edit : {m_first, m_last})
        edit->SetRange(1, std::max(1, m_nCount));
    m_first->SetValue(m_nFirst);
    m_last->SetValue(m_nLast);
    return true;
}

void CSpaceFormersDlg::OnOK()
{
    // The numbers may be typed in either order: 7 and 3 come back as m_nFirst = 3 and m_nLast = 7.
    // Equal numbers are accepted as well.
    const int a = m_first->GetValue(), b = m_last->GetValue();
    m_nFirst = std::min(a, b);
    m_nLast = std::max(a, b);
    EndDialog(IDOK);
}
