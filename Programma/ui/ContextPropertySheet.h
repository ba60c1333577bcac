#pragma once

#include <QDialog>

#include <vector>

class CContextPropertyPage;
class QFrame;
class QPushButton;
class QTabWidget;

// Wizard buttons for SetWizardButtons.
enum : unsigned {
    PSWIZB_BACK = 0x1,
    PSWIZB_NEXT = 0x2,
    PSWIZB_FINISH = 0x4,
    PSWIZB_DISABLEDFINISH = 0x8,
};

// The frame texts of a property sheet (its standard buttons) live in the
// string table under this pseudo dialog id (see DialogText.h).
constexpr unsigned kPropertySheetFrameId = 0x7FFF;

// Base of the program's property sheets and wizards: pages on tabs with OK,
// Cancel, Apply and Help, or in wizard mode one page at a time with Back,
// Next, Finish, Cancel and Help over a divider line. Context help over the
// sheet's own controls: only Apply, Back, Next and Finish have popup texts
// (topic = their id, in "cshelp.txt"); over no control the sheet's help page
// opens (its caption id).
class CContextPropertySheet : public QDialog
{
    Q_OBJECT

public:
    explicit CContextPropertySheet(unsigned caption = 0, QWidget* parent = nullptr, unsigned selectPage = 0);
    ~CContextPropertySheet() override;

    unsigned GetCaptionId() const { return m_caption; }

    // Pages are added before the sheet is shown; the sheet becomes their parent.
    // Pages may also be added and removed while the sheet shows: a removed
    // page stays alive (its owner keeps it) and hides.
    void AddPage(CContextPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return int(m_pages.size()); }
    CContextPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CContextPropertyPage* page) const;
    CContextPropertyPage* GetActivePage() const { return GetPage(m_activeIndex); }
    int GetActiveIndex() const { return m_activeIndex; }
    // Leaves the active page (it may refuse) and activates another one.
    bool SetActivePage(int index);
    bool SetActivePage(CContextPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

    void SetWizardMode() { m_wizard = true; }
    bool IsWizardMode() const { return m_wizard; }
    void SetWizardButtons(unsigned flags);

    // The tab control (id IDC_TAB_CONTROL); null in wizard mode.
    QTabWidget* GetTabControl() const { return m_tabs; }

    int DoModal();
    void EndDialog(int result);

    void InitDialog();
    bool IsDialogInitialized() const { return m_dialogInitialized; }

    virtual bool OnHelpInfo(const QPoint& globalPos);

    void setVisible(bool visible) override;
    void accept() override;
    void reject() override;

    // Called by a page whose modified state changed.
    void PageModifiedChanged();

protected:
    // The frame and the first page exist; derived sheets call the base first.
    virtual bool OnInitDialog();
    // A page has just become the active one.
    virtual void OnPageActivated();

private:
    void BuildFrame();
    QPushButton* AddFrameButton(int id, const QRect& geometry);
    bool ActivatePage(int index);
    bool LeaveActivePage();
    bool ApplyPages();
    void OnOK();
    void OnApplyNow();
    void OnWizardMove(bool forward);
    void OnWizardFinish();
    void OnSheetHelp();
    void OnTabChanged(int index);

    unsigned m_caption;
    unsigned m_startPage;
    std::vector<CContextPropertyPage*> m_pages;
    int m_activeIndex = -1;
    bool m_wizard = false;
    bool m_dialogInitialized = false;
    QTabWidget* m_tabs = nullptr;
    QFrame* m_divider = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
};
