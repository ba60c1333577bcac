#pragma once

#include "fuselage/project/Progetto.h"
#include "ui/ContextDialog.h"

#include <vector>

class CProgettoPageBase;
class QPushButton;
class QStackedWidget;

// The window half of a fuselage project: the eleven wizard pages in a stack
// with the sheet's own Back/Next/Finish/Cancel row. Moving between pages is
// the project's navigation; the sheet only shows the page the project
// activates. Cancel and the close box ask the project whether to close.
class CProgettoSheet : public CContextDialog, public IProjectWizardHost
{
    Q_OBJECT

public:
    // The result of a wizard ended by its Finish button.
    static constexpr int kFinished = 12325;

    explicit CProgettoSheet(CProgetto& project, QWidget* parent = nullptr);
    ~CProgettoSheet() override;

    // IProjectWizardHost
    int GetActivePageIndex() const override { return m_nActive; }
    bool CommitActivePage() override;
    void ActivatePage(int index) override;
    void ApplySizes() override;
    void FocusNameEdit() override;
    void FocusLengthEdit() override;
    void RunInitialFormersDialog() override;

    void SetWizardButtons(int flags);
    int GetPageCount() const { return int(m_pages.size()); }
    CProgettoPageBase* GetPage(int index) const { return m_pages.at(size_t(index)); }
    CProgetto& GetProject() const { return m_project; }
    QPushButton* GetBackButton() const { return m_back; }
    QPushButton* GetNextButton() const { return m_next; }
    QPushButton* GetFinishButton() const { return m_finish; }
    QPushButton* GetCancelButton() const { return m_cancel; }

    void OnBack();
    void OnNext();
    void OnFinish();

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    // The close box asks the project like Cancel does.
    void closeEvent(QCloseEvent* event) override;

private:
    CProgetto& m_project;
    std::vector<CProgettoPageBase*> m_pages;
    QStackedWidget* m_stack = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_nActive = -1;
    int m_nWizButtons = 0;
};

// Runs the project as its modal wizard; the sheet's result.
int RunProjectWizard(CProgetto& project, QWidget* parent);
