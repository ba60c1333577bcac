/*
 * Shows a project's wizard as a modal sheet and passes button presses on to the active page. The
 * constructor builds the pages and registers the sheet as the project's host, and the project then
 * moves between pages by calling ActivatePage. A press of Back, Next or Finish first checks the
 * button flags and the page's number fields, and only then reaches the page. The active index and
 * the flags are the state these steps share, and ActivatePage updates both. The destructor
 * withdraws the registration, so the project must outlive the sheet.
 */
#include "fuselage/gui/wizard/ProgettoSheet.h"

#include "core/StringTable.h"
#include "fuselage/gui/dialogs/InitialFormersDlg.h"
#include "fuselage/gui/wizard/PageTemplate.h"
#include "fuselage/gui/wizard/ProgettoPageGen.h"
#include "fuselage/gui/wizard/ProgettoPageImages.h"
#include "fuselage/gui/wizard/ProgettoPageInterpolazione.h"
#include "fuselage/gui/wizard/ProgettoPageLast.h"
#include "fuselage/gui/wizard/ProgettoPageOrdinate.h"
#include "fuselage/gui/wizard/ProgettoPageOutlines.h"
#include "fuselage/gui/wizard/ProgettoPageStep.h"
#include "fuselage/gui/wizard/ProgettoPartPages.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/NumericEdit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kWizardCaption = 102; // "Wizard"
// The property-sheet frame's texts.
constexpr unsigned kSheetFrame = 0x7FFF;

// The pages that are filled by later versions: their templates and class names.
struct StepPage {
    unsigned idd;
    const char* className;
};
// The order here is the order in the wizard: five pages come before these, so the first entry gets
// index 5 and 573 gets index 8.
constexpr StepPage kStepPages[] = {
    {493, "CProgettoPageCoperture"}, {497, "CProgettoPageSpars"},       {500, "CProgettoPageAllegg"},
    {573, "CProgettoPageWings"},     {570, "CProgettoPageCanopySlots"},
};

} // namespace

CProgettoSheet::CProgettoSheet(CProgetto& project, QWidget* parent)
    : CContextDialog(0, parent), m_project(project)
{
    setWindowTitle(LoadQString(kWizardCaption));
    m_stack = new QStackedWidget(this);
    // This page has to stay first, because ApplySizes, FocusNameEdit and FocusLengthEdit cast page
    // 0 to CProgettoPageGen without a check.
    m_pages.push_back(new CProgettoPageGen(this));
    m_pages.push_back(new CProgettoPageImages(this));
    m_pages.push_back(new CProgettoPageOutlines(this));
    m_pages.push_back(new CProgettoPageOrdinate(this));
    m_pages.push_back(new CProgettoPageInterpolazione(this));
    for (const StepPage& step : kStepPages) {
        CProgettoPageBase* page = CreatePartPage(step.idd, this);
        m_pages.push_back(page ? page : new CProgettoPageStep(step.idd, step.className, this));
    }
    m_pages.push_back(new CProgettoPageLast(this));
    for (size_t i = 0; i < m_pages.size(); ++i) {
        // The index a page carries is its position in m_pages, which is also the number
        // ActivatePage expects. Adding the page to the stack makes the stack its parent, so the
        // vector only refers to it.
        m_pages[i]->m_nPageIndex = int(i);
        m_stack->addWidget(m_pages[i]);
    }

    m_back = new QPushButton(DialogText(kSheetFrame, ID_WIZBACK), this);
    m_next = new QPushButton(DialogText(kSheetFrame, ID_WIZNEXT), this);
    m_finish = new QPushButton(DialogText(kSheetFrame, ID_WIZFINISH), this);
    m_cancel = new QPushButton(DialogText(kSheetFrame, IDCANCEL), this);
    SetCtrlId(m_back, ID_WIZBACK);
    SetCtrlId(m_next, ID_WIZNEXT);
    SetCtrlId(m_finish, ID_WIZFINISH);
    SetCtrlId(m_cancel, IDCANCEL);
    // With auto-default off, a focused button does not become the one Enter presses;
    // SetWizardButtons alone decides that.
    for (QPushButton* button : {m_back, m_next, m_finish, m_cancel})
        button->setAutoDefault(false);
    connect(m_back, &QPushButton::clicked, this, &CProgettoSheet::OnBack);
    connect(m_next, &QPushButton::clicked, this, &CProgettoSheet::OnNext);
    connect(m_finish, &QPushButton::clicked, this, &CProgettoSheet::OnFinish);
    // Cancel (id IDCANCEL) is connected by the dialog base.

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {m_back, m_next, m_finish, m_cancel})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stack, 1);
    layout->addLayout(buttons);
    setSizeGripEnabled(true);

    m_project.m_pWizardHost = this;
}

CProgettoSheet::~CProgettoSheet()
{
    // The pointer is cleared only while it still names this sheet, so a host registered later is
    // left in place.
    if (m_project.m_pWizardHost == this)
        m_project.m_pWizardHost = nullptr;
}

// Sizes the sheet before the first page is shown: first wide and high enough for the texts, then
// taller for pages that want more rows, and last page 0 is activated.
bool CProgettoSheet::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // The sheet opens as large as its largest page needs to show its texts.
    for (CProgettoPageBase* page : m_pages)
        FitPageToTexts(page);
    // Fitting the pages changes what they need, so the cached layout sizes are dropped before
    // minimumSizeHint is read.
    m_stack->layout()->invalidate();
    m_stack->updateGeometry();
    layout()->activate();
    resize(size().expandedTo(minimumSizeHint()));
    setMinimumSize(size());
    // Taller where a page needs it to show all its rows, within the screen;
    // the pages share the stack, designed at one height.
    int extra = 0;
    for (CProgettoPageBase* page : m_pages)
        extra = std::max(extra, page->ExtraHeightWanted());
    // Height the sheet already has beyond its minimum counts towards the wish: with 120 wanted, a
    // height of 600 and a minimum of 560, only 80 is added.
    extra -= height() - minimumSizeHint().height();
    if (extra > 0) {
        int tallest = height() + extra;
        // Growth stops at nine tenths of the usable screen height, and the max below keeps the
        // sheet from shrinking on a low screen.
        if (const QScreen* screen = this->screen())
            tallest = std::min(tallest, screen->availableGeometry().height() * 9 / 10);
        resize(width(), std::max(height(), tallest));
    }
    ActivatePage(0);
    return true;
}

// Leaves the old page, then prepares and shows the new one. An index out of range changes nothing.
// Activating the current page again skips OnKillActive but still refreshes title and buttons and
// runs OnSetActive.
void CProgettoSheet::ActivatePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    if (m_nActive >= 0 && m_nActive != index)
        GetPage(m_nActive)->OnKillActive();
    m_nActive = index;
    CProgettoPageBase* page = GetPage(index);
    // A page is initialised on its first visit only, so it can rely on what earlier pages have put
    // into the project by then.
    if (!page->IsDialogInitialized()) {
        // Anchored at the size it was designed at, it then follows the sheet's.
        const QSize shown = page->size();
        page->resize(page->minimumSize());
        page->InitDialog();
        page->resize(shown);
    }
    m_stack->setCurrentWidget(page);
    setWindowTitle(LoadQString(kWizardCaption) + QStringLiteral(" - ") + page->GetTitle());
    // The page's usual flags go in before OnSetActive, so a page that calls SetWizardButtons from
    // there has the last word.
    SetWizardButtons(page->GetWizardButtons());
    page->OnSetActive();
}

// Finish takes the place of Next, so just one of them is visible, and that one is also the default
// button. The flags are kept because OnBack, OnNext and OnFinish test them again.
void CProgettoSheet::SetWizardButtons(int flags)
{
    m_nWizButtons = flags;
    m_back->setEnabled(flags & kWizBack);
    m_next->setVisible(!(flags & kWizFinish));
    m_next->setEnabled(flags & kWizNext);
    m_finish->setVisible(flags & kWizFinish);
    m_finish->setDefault(flags & kWizFinish);
    m_next->setDefault(!(flags & kWizFinish));
}

// Lets the active page take over its input as if Next had been pressed. False means a number field
// was refused and OnWizardNext did not run; with no active page there is nothing to commit and the
// result is true.
bool CProgettoSheet::CommitActivePage()
{
    if (m_nActive < 0)
        return true;
    if (!CheckNumberFields(GetPage(m_nActive)))
        return false;
    GetPage(m_nActive)->OnWizardNext();
    return true;
}

void CProgettoSheet::ApplySizes()
{
    static_cast<CProgettoPageGen*>(GetPage(0))->ApplySizes();
}

void CProgettoSheet::FocusNameEdit()
{
    static_cast<CProgettoPageGen*>(GetPage(0))->FocusNameEdit();
}

void CProgettoSheet::FocusLengthEdit()
{
    static_cast<CProgettoPageGen*>(GetPage(0))->FocusLengthEdit();
}

void CProgettoSheet::RunInitialFormersDialog()
{
    CInitialFormersDlg dialog(&m_project, this);
    dialog.DoModal();
}

void CProgettoSheet::OnBack()
{
    // The flag is tested here as well as on the button, since this method is public and can be
    // called without a click. Going back also requires valid number fields.
    if (m_nActive >= 0 && (m_nWizButtons & kWizBack) && CheckNumberFields(GetPage(m_nActive)))
        GetPage(m_nActive)->OnWizardBack();
}

void CProgettoSheet::OnNext()
{
    if (m_nActive >= 0 && (m_nWizButtons & kWizNext) && CheckNumberFields(GetPage(m_nActive)))
        GetPage(m_nActive)->OnWizardNext();
}

void CProgettoSheet::OnFinish()
{
    // The tests run from left to right, so OnWizardFinish is reached only with valid fields, and
    // the sheet stays open if it returns false.
    if (m_nActive >= 0 && (m_nWizButtons & kWizFinish) && CheckNumberFields(GetPage(m_nActive)) &&
        GetPage(m_nActive)->OnWizardFinish())
        EndDialog(kFinished);
}

void CProgettoSheet::OnCancel()
{
    if (m_project.ConfirmClose())
        EndDialog(IDCANCEL);
}

void CProgettoSheet::closeEvent(QCloseEvent* event)
{
    // The event is ignored so that Qt does not close the window by itself; the sheet ends only
    // through EndDialog, once the project has agreed.
    event->ignore();
    OnCancel();
}

int RunProjectWizard(CProgetto& project, QWidget* parent)
{
    // The sheet lives for this call only, so its destructor has unregistered the host by the time
    // the caller gets the result.
    CProgettoSheet sheet(project, parent);
    return sheet.DoModal();
}
