/*
 * Gives the wizard pages their shared expert-mode box, navigation buttons and links to sheet and
 * project. The constructor creates the controls inactive, and InitPage, reached through
 * OnInitDialog, stores the project and connects them. Expert mode lives in the project:
 * DoDataExchange moves it to and from the box, and a click is also saved to the settings and
 * passed on to the other pages. Moves forward, jumps and saves first call StorePageValues and then
 * hand over to the project.
 */
#include "fuselage/gui/wizard/ProgettoPageBase.h"

#include "core/CrashReport.h"
#include "core/SettingsFile.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"

#include <QCheckBox>
#include <QIcon>
#include <QToolButton>

#include <string>

namespace {

struct NavButton {
    int icon; // the button's picture, ":/icons/<icon>.svg"
    int tip;  // its tooltip string
};
// The position in this table is the button number n: it gives the control id IDC_GOTO_FIRST + n
// and the target page. The last entry, 11, is the save button.
constexpr NavButton kNav[CProgettoPageBase::kNavButtons] = {
    {569, 64547}, {570, 64548}, {588, 64549}, {589, 64550}, {602, 64556}, {591, 64551},
    {598, 64552}, {601, 64553}, {593, 64584}, {603, 64594}, {585, 64554}, {586, 64555},
};

// The column at the page's top right, in dialog units of the page template.
constexpr QRect kExpertModeUnits{330, 4, 80, 10};
constexpr int kButtonsLeft = 392;
constexpr int kButtonsTop = 18;
constexpr int kButtonSize = 16;

} // namespace

CProgettoPageBase::CProgettoPageBase(unsigned idd, CProgettoSheet* sheet)
    : CResizablePage(idd, 0, nullptr), m_pSheet(sheet)
{
    const CDialogUnits units(this);
    m_expertMode = CreateControl<QCheckBox>(this, IDC_EXPERT_MODE, units.MapDialogRect(kExpertModeUnits));
    m_expertMode->setText(DialogText(idd, IDC_EXPERT_MODE));
    m_expertMode->setEnabled(false);
    for (int n = 0; n < kNavButtons; ++n) {
        // One unit separates the buttons. The last starts at 18 + 11 * 17 = 205 and ends at 221,
        // just inside the page height of 224.
        const QRect box{kButtonsLeft, kButtonsTop + n * (kButtonSize + 1), kButtonSize, kButtonSize};
        m_navButtons[n] = CreateControl<QToolButton>(this, IDC_GOTO_FIRST + n, units.MapDialogRect(box));
        m_navButtons[n]->setVisible(false);
    }
}

void CProgettoPageBase::LogCall(const char* what) const
{
    CrashLogAddLine(std::string(PageClassName()) + "::" + what + "()");
}

void CProgettoPageBase::DoDataExchange(bool saveAndValidate)
{
    // Before InitPage there is no project to exchange values with.
    if (!m_pProgetto)
        return;
    if (saveAndValidate)
        m_pProgetto->ExpertMode = m_expertMode->isChecked() ? 1 : 0;
    else
        m_expertMode->setChecked(m_pProgetto->ExpertMode != 0);
}

bool CProgettoPageBase::OnInitDialog()
{
    return InitPage(&m_pSheet->GetProject()) != 0;
}

int CProgettoPageBase::InitPage(CProgetto* project)
{
    m_pProgetto = project;
    CResizablePage::OnInitDialog();
    for (int n = 0; n < kNavButtons; ++n) {
        QToolButton* button = m_navButtons[n];
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(kNav[n].icon)));
        button->setToolTip(LoadQString(kNav[n].tip));
        button->setAutoRaise(true);
        // n is captured by value, so each button keeps its own number after the loop has moved on.
        connect(button, &QToolButton::clicked, this, [this, n] {
            if (n == kNavButtons - 1)
                OnSaveProject();
            else
                OnGoToPage(n);
        });
        AddAnchor(button, AnchorTopLeft, AnchorTopLeft);
    }
    m_expertMode->setEnabled(true);
    connect(m_expertMode, &QCheckBox::clicked, this, &CProgettoPageBase::OnExpertMode);
    AddAnchor(m_expertMode, AnchorTopLeft, AnchorTopLeft);
    UpdateNavigationButtons();
    return 1;
}

void CProgettoPageBase::SetModified(int modified)
{
    // Ignored until the sheet has given the page its index, which starts at -1, and for an index
    // past the project's last page.
    if (m_pProgetto && m_nPageIndex >= 0 && m_nPageIndex <= CProgetto::kProjectLastPage)
        m_pProgetto->m_Pages[m_nPageIndex].modified = modified;
}

int CProgettoPageBase::IsModified() const
{
    if (m_pProgetto && m_nPageIndex >= 0 && m_nPageIndex <= CProgetto::kProjectLastPage)
        return m_pProgetto->m_Pages[m_nPageIndex].modified;
    return 0;
}

void CProgettoPageBase::UpdateNavigationButtons()
{
    const bool show = m_pProgetto && m_pProgetto->ExpertMode != 0;
    for (int n = 0; n < kNavButtons; ++n) {
        QToolButton* button = m_navButtons[n];
        button->setVisible(show);
        // The current page's button is shown pressed and cannot be clicked. It must be made
        // checkable first, because Qt ignores setChecked on a button that is not.
        const bool own = n == m_nPageIndex;
        button->setCheckable(own);
        button->setChecked(own);
        button->setEnabled(!own);
    }
}

void CProgettoPageBase::OnExpertMode()
{
    // Stores the box in the project first; the buttons, the settings and the other pages all read
    // it from there.
    UpdateData(true);
    UpdateNavigationButtons();
    CSettingsFile settings;
    settings.WriteInt("Navigazione", "ExpertMode", m_pProgetto->ExpertMode);
    // Every page shows the same choice.
    for (int i = 0; i < m_pSheet->GetPageCount(); ++i) {
        CProgettoPageBase* page = m_pSheet->GetPage(i);
        // Pages without a project have not been initialised and read the value when they become
        // active.
        if (page != this && page->m_pProgetto) {
            page->UpdateData(false);
            page->UpdateNavigationButtons();
        }
    }
}

void CProgettoPageBase::OnGoToPage(int n)
{
    StorePageValues();
    m_pProgetto->GoToPage(n);
}

void CProgettoPageBase::OnSaveProject()
{
    StorePageValues();
    m_pProgetto->SaveWithChecks();
}

bool CProgettoPageBase::OnSetActive()
{
    CrashLogAddLine("CProgettoPageBase::OnSetActive()");
    // Each visit starts unmodified, so a derived page's changes count only if they are flagged
    // after this call.
    SetModified(0);
    UpdateData(false);
    UpdateNavigationButtons();
    return CResizablePage::OnSetActive();
}

bool CProgettoPageBase::OnKillActive()
{
    CrashLogAddLine("CProgettoPageBase::OnKillActive()");
    return CResizablePage::OnKillActive();
}

int CProgettoPageBase::OnWizardBack()
{
    LogCall("OnWizardBack");
    m_pProgetto->GoToPreviousPage();
    return 1;
}

int CProgettoPageBase::OnWizardNext()
{
    LogCall("OnWizardNext");
    // Must come before the move, so that the project works with the values now on the page.
    StorePageValues();
    m_pProgetto->GoToNextPage();
    return 1;
}

bool CProgettoPageBase::OnWizardFinish()
{
    LogCall("OnWizardFinish");
    return true;
}
