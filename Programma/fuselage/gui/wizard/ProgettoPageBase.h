#pragma once

#include "fuselage/gui/dialogs/PreviewOptions.h"
#include "ui/ResizablePage.h"

class CProgetto;
class CProgettoSheet;
class QCheckBox;
class QToolButton;

// The wizard buttons a page offers (Back 1, Next 2, Finish 4).
enum : int { kWizBack = 1, kWizNext = 2, kWizFinish = 4 };

// What every page of the fuselage wizard shares: the expert-mode box and the
// column of navigation buttons at its top right, the link to the project,
// and a crash-log line for every page virtual. Pages never change pages
// themselves: Back, Next and the navigation buttons go through the project,
// which recomputes on the way and activates the page.
class CProgettoPageBase : public CResizablePage
{
    Q_OBJECT

public:
    enum : int { IDC_EXPERT_MODE = 1666, IDC_GOTO_FIRST = 1667, IDC_SAVE = 1678 };
    static constexpr int kNavButtons = 12;

    CProgettoPageBase(unsigned idd, CProgettoSheet* sheet);

    // The project kept, the buttons' icons and tips, the layout anchors.
    int InitPage(CProgetto* project);
    // Later pages depend on the changed data: they recompute when this page
    // is left forward.
    void SetModified(int modified);
    int IsModified() const;
    void UpdateNavigationButtons();

    // The Back/Next/Finish buttons this page offers (kWiz* flags).
    virtual int GetWizardButtons() const { return kWizBack | kWizNext; }
    // The height the page needs beyond its designed height to show the
    // project's rows all at once; the sheet opens that much taller, within
    // the screen.
    virtual int ExtraHeightWanted() { return 0; }

    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;
    bool OnWizardFinish() override;

    QCheckBox* GetExpertModeBox() const { return m_expertMode; }
    // The navigation button n (0..11).
    QToolButton* GetNavButton(int n) const { return m_navButtons[n]; }
    CProgetto* GetProject() const { return m_pProgetto; }
    CProgettoSheet* GetProgettoSheet() const { return m_pSheet; }

    // The page's position in the sheet, set when the sheet adds it.
    int m_nPageIndex = -1;
    // What the page's previews show (dialog 192 edits them).
    CPreviewOptions m_PreviewOptions;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    // The page's class name for its crash-log lines.
    virtual const char* PageClassName() const { return "CProgettoPageBase"; }
    void LogCall(const char* what) const;
    // Store the page's edit values into the project (before a save or a move).
    virtual void StorePageValues() {}

    void OnExpertMode();
    void OnGoToPage(int n);
    void OnSaveProject();

    CProgetto* m_pProgetto = nullptr;
    CProgettoSheet* m_pSheet = nullptr;

private:
    QCheckBox* m_expertMode = nullptr;
    QToolButton* m_navButtons[kNavButtons] = {};
};
