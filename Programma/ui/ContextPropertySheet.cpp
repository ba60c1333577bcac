/*
 * Runs a set of pages as a tabbed sheet or a wizard and decides when they are set up, left and
 * applied. Showing the sheet calls InitDialog, which grows the pages, builds the frame and
 * activates the start page; SetWizardMode must come before that, since BuildFrame picks the layout
 * by it. Later moves by tab, wizard button or SetActivePage first ask LeaveActivePage, which may
 * refuse, and then call ActivatePage. m_activeIndex is the sheet's own record of the current page;
 * where the sheet itself changes the tabs later, it blocks their signals so that OnTabChanged does
 * not answer.
 */
#include "ui/ContextPropertySheet.h"

#include "core/HelpService.h"
#include "ui/ContextHelp.h"
#include "ui/ContextPropertyPage.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"

#include <QFrame>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

namespace {

constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

bool HasSheetPopup(int id)
{
    return id == ID_APPLY_NOW || id == ID_WIZBACK || id == ID_WIZNEXT || id == ID_WIZFINISH;
}

} // namespace

CContextPropertySheet::CContextPropertySheet(unsigned caption, QWidget* parent, unsigned selectPage)
    : QDialog(parent), m_caption(caption), m_startPage(selectPage)
{
    if (caption)
        setWindowTitle(LoadQString(int(caption)));
    InstallContextHelpHook(this, [this](const QPoint& pos) { OnHelpInfo(pos); });
}

CContextPropertySheet::~CContextPropertySheet() = default;

void CContextPropertySheet::AddPage(CContextPropertyPage* page)
{
    page->m_sheet = this;
    // WA_Resized tells that the page was given a size, as CreateDialogControls does. The size is
    // noted now because the frame's layout resizes the page later.
    page->m_designSize = page->testAttribute(Qt::WA_Resized) ? page->size() : page->sizeHint();
    m_pages.push_back(page);
    if (m_tabs) {
        // The first tab added to an empty tab widget becomes current and would emit
        // currentChanged.
        QSignalBlocker block(m_tabs);
        m_tabs->addTab(page, page->GetTitle());
        return;
    }
    if (page->parentWidget() != this)
        page->setParent(this);
    page->hide();
}

void CContextPropertySheet::RemovePage(int index)
{
    CContextPropertyPage* page = GetPage(index);
    if (!page)
        return;
    if (m_tabs) {
        // Removing the current tab makes Qt select another one; unblocked, that would run
        // OnTabChanged while m_pages still holds the old order.
        QSignalBlocker block(m_tabs);
        m_tabs->removeTab(m_tabs->indexOf(page));
    }
    m_pages.erase(m_pages.begin() + index);
    page->m_sheet = nullptr;
    // removeTab does not delete the page. As a child of the sheet it is destroyed with the sheet,
    // unless its owner gives it another parent before that.
    page->setParent(this);
    page->hide();
    // With page 2 active, removing page 0 makes the active index 1, which is still the same page.
    if (index < m_activeIndex)
        --m_activeIndex;
    else if (index == m_activeIndex) {
        // The page that takes its place becomes the active one.
        m_activeIndex = -1;
        // Of three pages, removing active page 1 activates the new page 1, and removing active
        // page 2 activates min(2, 1) = 1.
        if (!m_pages.empty() && m_dialogInitialized)
            ActivatePage(std::min(index, GetPageCount() - 1));
    }
    // The tab widget chose its own neighbour while its signals were blocked, so it is brought back
    // in line with m_activeIndex.
    if (m_tabs && m_activeIndex >= 0) {
        QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(m_activeIndex);
    }
}

CContextPropertyPage* CContextPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

int CContextPropertySheet::GetPageIndex(const CContextPropertyPage* page) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

bool CContextPropertySheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return false;
    // No page is active yet, so the index is just remembered for InitDialog.
    if (!m_dialogInitialized) {
        m_startPage = unsigned(index);
        return true;
    }
    if (index == m_activeIndex)
        return true;
    return LeaveActivePage() && ActivatePage(index);
}

void CContextPropertySheet::SetWizardButtons(unsigned flags)
{
    // The buttons exist only after BuildFrame has run in wizard mode; an earlier call has no
    // effect.
    if (!m_back)
        return;
    m_back->setEnabled(flags & PSWIZB_BACK);
    // Next and Finish share one place, so exactly one of them is shown. Flags 0x9 (Back and
    // disabled Finish) enable Back, hide Next and show Finish greyed.
    bool finish = flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
    m_next->setVisible(!finish);
    m_next->setEnabled(flags & PSWIZB_NEXT);
    m_finish->setVisible(finish);
    m_finish->setEnabled(flags & PSWIZB_FINISH);
    (finish ? m_finish : m_next)->setDefault(true);
}

int CContextPropertySheet::DoModal()
{
    return exec();
}

void CContextPropertySheet::EndDialog(int result)
{
    done(result);
}

void CContextPropertySheet::InitDialog()
{
    if (m_dialogInitialized)
        return;
    // Set before the first page is activated, so that a SetActivePage call made by that page
    // switches pages instead of only changing m_startPage.
    m_dialogInitialized = true;
    // The pages grow to their texts first; the frame makes room for them.
    for (CContextPropertyPage* page : m_pages) {
        const int extra = GrowControlsToTexts(page);
        // BuildFrame sizes the frame by sizeHint, which returns m_designSize while that is valid,
        // so the width gained must be added to it.
        if (page->m_designSize.isValid())
            page->m_designSize.rwidth() += extra;
    }
    BuildFrame();
    // A start page past the end opens the last one: 5 with three pages gives 2.
    if (!m_pages.empty())
        ActivatePage(std::min(int(m_startPage), GetPageCount() - 1));
    OnInitDialog();
}

void CContextPropertySheet::setVisible(bool visible)
{
    // Both show() and exec() come through here. The frame must be ready before the base call shows
    // the window, and the window flags can still change without hiding it.
    if (visible)
        InitDialog();
    QDialog::setVisible(visible);
}

void CContextPropertySheet::accept()
{
    if (m_wizard)
        OnWizardFinish();
    else
        OnOK();
}

void CContextPropertySheet::reject()
{
    CContextPropertyPage* active = GetActivePage();
    // The Cancel button, the Escape key and closing the window all end up here. Only the active
    // page can object; afterwards each page that was set up is told.
    if (active && !active->OnQueryCancel())
        return;
    for (CContextPropertyPage* page : m_pages) {
        if (page->IsDialogInitialized())
            page->OnCancel();
    }
    done(IDCANCEL);
}

void CContextPropertySheet::PageModifiedChanged()
{
    if (!m_apply)
        return;
    bool modified =
        std::any_of(m_pages.begin(), m_pages.end(), [](auto* page) { return page->IsModified(); });
    m_apply->setEnabled(modified);
}

bool CContextPropertySheet::OnInitDialog()
{
    if (CheckContextHelpFile() && !isVisible())
        setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    return true;
}

void CContextPropertySheet::OnPageActivated() {}

bool CContextPropertySheet::OnHelpInfo(const QPoint& globalPos)
{
    if (!IsContextHelpOn()) {
        OnSheetHelp();
        return false;
    }
    QWidget* control =
        FindHelpControl(this, globalPos, true, [](int id) { return id >= 1000 && id != 0xFFFF; });
    if (!control) {
        WinHelp(HID_BASE_RESOURCE + m_caption, HELP_CONTEXT);
        return false;
    }
    int id = GetCtrlId(control);
    // Ids such as the tab control's 0x3020 satisfy the filter above but have no popup text, so
    // nothing opens for them.
    if (!HasSheetPopup(id))
        return false;
    return ShowContextHelpPopup("cshelp.txt", uint32_t(id), globalPos, nullptr);
}

void CContextPropertySheet::BuildFrame()
{
    // Width and height are taken separately: pages of 300x200 and 250x260 give an area of 300x260.
    QSize pageArea(0, 0);
    for (CContextPropertyPage* page : m_pages)
        pageArea = pageArea.expandedTo(page->sizeHint());

    int contentWidth = 0;
    int contentBottom = 0;
    if (!m_wizard) {
        m_tabs = CreateControl<QTabWidget>(this, IDC_TAB_CONTROL, QRect());
        for (CContextPropertyPage* page : m_pages)
            m_tabs->addTab(page, page->GetTitle());
        QSize tabSize = m_tabs->sizeHint();
        m_tabs->setGeometry(QRect(QPoint(kMargin, kMargin), tabSize));
        contentWidth = tabSize.width();
        contentBottom = kMargin + tabSize.height();
        // Connected after the tabs are in, because adding the first one emits currentChanged, and
        // InitDialog has yet to activate the start page.
        connect(m_tabs, &QTabWidget::currentChanged, this, &CContextPropertySheet::OnTabChanged);
    } else {
        for (CContextPropertyPage* page : m_pages)
            page->setGeometry(QRect(QPoint(kMargin, kMargin), pageArea));
        contentWidth = pageArea.width();
        contentBottom = kMargin + pageArea.height() + kMargin;
        // The width stays 0 until the sheet's own width is known further down.
        m_divider = CreateControl<QFrame>(this, IDC_WIZARD_DIVIDER, QRect(0, contentBottom, 0, 2));
        m_divider->setFrameShape(QFrame::HLine);
        m_divider->setFrameShadow(QFrame::Sunken);
        contentBottom += 2;
    }

    // With tabs, four buttons and three gaps take 4 * 75 + 3 * 6 = 318. In a wizard Back touches
    // Next, which leaves two gaps and 312.
    const int rowWidth = 4 * kButtonWidth + 2 * kButtonGap + (m_wizard ? 0 : kButtonGap);
    const int width = std::max(std::max(contentWidth, rowWidth) + 2 * kMargin, TitleWidthNeeded(this));
    const int y = contentBottom + kMargin;
    // The row is aligned to the right margin. Content 200 wide under a short title gives a width
    // of 318 + 14 = 332, and x starts at 332 - 7 - 318 = 7.
    int x = width - kMargin - rowWidth;
    auto place = [&](int id, int advance) {
        QPushButton* button = AddFrameButton(id, QRect(x, y, kButtonWidth, kButtonHeight));
        x += advance;
        return button;
    };
    if (!m_wizard) {
        place(IDOK, kButtonWidth + kButtonGap)->setDefault(true);
        place(IDCANCEL, kButtonWidth + kButtonGap);
        m_apply = place(ID_APPLY_NOW, kButtonWidth + kButtonGap);
        m_apply->setEnabled(false);
        place(IDHELP, 0);
    } else {
        m_back = place(ID_WIZBACK, kButtonWidth);
        // Advancing by 0 puts Finish exactly on top of Next; SetWizardButtons shows one or the
        // other.
        m_next = place(ID_WIZNEXT, 0);
        m_finish = place(ID_WIZFINISH, kButtonWidth + kButtonGap);
        place(IDCANCEL, kButtonWidth + kButtonGap);
        place(IDHELP, 0);
        m_divider->resize(width, 2);
    }
    resize(width, y + kButtonHeight + kMargin);
}

QPushButton* CContextPropertySheet::AddFrameButton(int id, const QRect& geometry)
{
    auto* button = CreateControl<QPushButton>(this, id, geometry);
    button->setText(DialogText(kPropertySheetFrameId, unsigned(id)));
    switch (id) {
    case IDOK:
        connect(button, &QPushButton::clicked, this, &CContextPropertySheet::OnOK);
        break;
    case IDCANCEL:
        connect(button, &QPushButton::clicked, this, &CContextPropertySheet::reject);
        break;
    case ID_APPLY_NOW:
        connect(button, &QPushButton::clicked, this, &CContextPropertySheet::OnApplyNow);
        break;
    case IDHELP:
        connect(button, &QPushButton::clicked, this, &CContextPropertySheet::OnSheetHelp);
        break;
    case ID_WIZBACK:
        connect(button, &QPushButton::clicked, this, [this] { OnWizardMove(false); });
        break;
    case ID_WIZNEXT:
        connect(button, &QPushButton::clicked, this, [this] { OnWizardMove(true); });
        break;
    case ID_WIZFINISH:
        connect(button, &QPushButton::clicked, this, &CContextPropertySheet::OnWizardFinish);
        break;
    default:
        break;
    }
    return button;
}

bool CContextPropertySheet::ActivatePage(int index)
{
    CContextPropertyPage* page = GetPage(index);
    if (!page)
        return false;
    // Set before the page's own code runs, so that GetActivePage already returns this page in its
    // OnInitDialog and OnSetActive.
    m_activeIndex = index;
    page->InitDialog();
    if (m_wizard) {
        // The default buttons are set before OnSetActive, so a page can change them there with
        // SetWizardButtons. In a three-page wizard the flags are 0x2, 0x3 and 0x5.
        unsigned flags = 0;
        if (index > 0)
            flags |= PSWIZB_BACK;
        flags |= index + 1 < GetPageCount() ? PSWIZB_NEXT : PSWIZB_FINISH;
        SetWizardButtons(flags);
    }
    page->OnSetActive();
    if (m_wizard) {
        for (CContextPropertyPage* other : m_pages)
            other->setVisible(other == page);
    } else if (m_tabs->currentIndex() != index) {
        // Reached when the move came from code; after a click on a tab the widget already shows
        // the page.
        QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    OnPageActivated();
    return true;
}

bool CContextPropertySheet::LeaveActivePage()
{
    CContextPropertyPage* active = GetActivePage();
    // The number fields are checked first, so OnKillActive does not run while that check fails.
    // Without an active page there is nothing to refuse.
    return !active || (CheckNumberFields(active) && active->OnKillActive());
}

bool CContextPropertySheet::ApplyPages()
{
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CContextPropertyPage* page = m_pages[i];
        // Pages that were never activated have no data to store and are skipped. The first refusal
        // stops the loop and brings that page forward; the pages before it have already applied,
        // but the modified marks stay.
        if (page->IsDialogInitialized() && !page->OnApply()) {
            SetActivePage(int(i));
            return false;
        }
    }
    // Written directly, since SetModified would refresh the Apply button once per page.
    for (CContextPropertyPage* page : m_pages)
        page->m_modified = false;
    PageModifiedChanged();
    return true;
}

void CContextPropertySheet::OnOK()
{
    if (LeaveActivePage() && ApplyPages())
        done(IDOK);
}

void CContextPropertySheet::OnApplyNow()
{
    if (LeaveActivePage())
        ApplyPages();
}

void CContextPropertySheet::OnWizardMove(bool forward)
{
    CContextPropertyPage* active = GetActivePage();
    if (!active || !CheckNumberFields(active))
        return;
    int result = forward ? active->OnWizardNext() : active->OnWizardBack();
    if (result == -1)
        return;
    int target = -1;
    if (result == 0) {
        // Back on the first page gives -1, and Next on the last gives the page count;
        // SetActivePage rejects both, as it does the -1 left by an unknown id below.
        target = m_activeIndex + (forward ? 1 : -1);
    } else {
        for (int i = 0; i < GetPageCount(); ++i) {
            if (int(m_pages[size_t(i)]->GetPageId()) == result)
                target = i;
        }
    }
    SetActivePage(target);
}

void CContextPropertySheet::OnWizardFinish()
{
    CContextPropertyPage* active = GetActivePage();
    // Finishing uses neither LeaveActivePage nor ApplyPages: OnWizardFinish of the active page is
    // the one call made, and DoModal then returns ID_WIZFINISH.
    if (!active || (CheckNumberFields(active) && active->OnWizardFinish()))
        done(ID_WIZFINISH);
}

void CContextPropertySheet::OnSheetHelp()
{
    if (CContextPropertyPage* active = GetActivePage())
        active->OnHelp();
    else
        WinHelp(HID_BASE_RESOURCE + m_caption, HELP_CONTEXT);
}

void CContextPropertySheet::OnTabChanged(int index)
{
    if (index == m_activeIndex)
        return;
    if (!LeaveActivePage()) {
        // The tab widget has already switched when this signal arrives, so a refusal has to switch
        // it back, without setting off this handler again.
        QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(m_activeIndex);
        return;
    }
    ActivatePage(index);
}
