/*
 * Builds the closing wizard page: two buttons hand the project to the 3D preview, either as a
 * whole or as the blocks between neighbouring working formers, and Finish tries to save. The
 * wizard ends when the save succeeds or when the user answers Yes to leaving unsaved.
 */
#include "fuselage/gui/wizard/ProgettoPageLast.h"

#include "core/MessageService.h"
#include "fuselage/gui/wizard/PageTemplate.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"

#include <QPushButton>

namespace {

constexpr int kExitUnsaved = 64610; // "The Project has not been saved, will you Exit anyway ..."

using K = DialogControlKind;
const std::vector<DialogControlTemplate> kProgettoPageLastControls = {
    {IDC_STATIC, K::Label, {10, 20, 370, 10}},
    {IDC_STATIC, K::Label, {10, 32, 370, 10}},
    {CProgettoPageLast::IDC_VIEW3D_BLOCKS, K::PushButton, {10, 70, 180, 14}},
    {CProgettoPageLast::IDC_VIEW3D_ALL, K::PushButton, {10, 88, 180, 14}},
};

} // namespace

CProgettoPageLast::CProgettoPageLast(CProgettoSheet* sheet) : CProgettoPageBase(IDD, sheet)
{
    // The controls must exist before the connects below, which look them up by id.
    CreatePageControls(this, IDD, kProgettoPageLastControls);
    connect(qobject_cast<QPushButton*>(GetDlgItem(this, IDC_VIEW3D_ALL)), &QPushButton::clicked, this,
            [this] { m_pProgetto->Preview3DAllElements(0, -1); });
    connect(qobject_cast<QPushButton*>(GetDlgItem(this, IDC_VIEW3D_BLOCKS)), &QPushButton::clicked, this,
            [this] {
                std::vector<int> blocks;
                // n formers bound n - 1 blocks, each numbered by its front former: 4 formers give
                // 0, 1 and 2, and fewer than 2 give an empty list.
                for (int b = 0; b + 1 < m_pProgetto->m_OrdinateWork.GetCount(); ++b)
                    blocks.push_back(b);
                m_pProgetto->Preview3DBlocksAfterMainCut(blocks, 0);
            });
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
