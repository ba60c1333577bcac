#include "fuselage/gui/wizard/ProgettoPageLast.h"

#include "core/MessageService.h"
#include "fuselage/gui/wizard/PageTemplate.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"

namespace {

constexpr int kExitUnsaved = 64610; // "The Project has not been saved, will you Exit anyway ..."
constexpr unsigned kView3DMissing = 0xF100;

using K = DialogControlKind;
const std::vector<DialogControlTemplate> kControls = {
    {IDC_STATIC, K::Label, {10, 20, 370, 10}},
    {IDC_STATIC, K::Label, {10, 32, 370, 10}},
    {CProgettoPageLast::IDC_VIEW3D_BLOCKS, K::PushButton, {10, 70, 180, 14}},
    {CProgettoPageLast::IDC_VIEW3D_ALL, K::PushButton, {10, 88, 180, 14}},
};

} // namespace

CProgettoPageLast::CProgettoPageLast(CProgettoSheet* sheet) : CProgettoPageBase(IDD, sheet)
{
    CreatePageControls(this, IDD, kControls);
    // The 3D viewer of a project comes with a later version.
    for (int id : {IDC_VIEW3D_ALL, IDC_VIEW3D_BLOCKS}) {
        GetDlgItem(this, id)->setEnabled(false);
        GetDlgItem(this, id)->setToolTip(DialogText(IDD, kView3DMissing));
    }
}

bool CProgettoPageLast::OnSetActive()
{
    LogCall("OnSetActive");
    return CProgettoPageBase::OnSetActive();
}

bool CProgettoPageLast::OnWizardFinish()
{
    LogCall("OnWizardFinish");
    if (m_pProgetto->SaveWithChecks())
        return true;
    return AfxMessageBox(kExitUnsaved, MB_YESNO | MB_ICONQUESTION) == IDYES;
}
