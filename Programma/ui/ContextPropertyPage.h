#pragma once

#include <QWidget>

class CContextPropertySheet;

// Base of the program's property pages: a page built from a documented
// template, initialised when it is first shown, with data exchange, the
// sheet's notifications, and context help: F1 or the "?" mode over a control
// shows its popup text; over no control, or over the control with id 1000,
// the page's help page opens.
class CContextPropertyPage : public QWidget
{
    Q_OBJECT

public:
    explicit CContextPropertyPage(unsigned idd = 0, unsigned caption = 0, QWidget* parent = nullptr);

    unsigned GetPageId() const { return m_idd; }
    // The caption string when one was given, else the template's caption.
    QString GetTitle() const;
    CContextPropertySheet* GetSheet() const { return m_sheet; }

    void InitDialog();
    bool IsDialogInitialized() const { return m_dialogInitialized; }
    bool UpdateData(bool saveAndValidate = true);

    // A changed page enables the sheet's Apply button.
    void SetModified(bool changed = true);
    bool IsModified() const { return m_modified; }

    // The designed size, which the sheet makes room for.
    QSize sizeHint() const override;

    virtual bool OnHelpInfo(const QPoint& globalPos);

    // Notifications from the sheet.
    virtual bool OnSetActive();
    // Leaving the page: false keeps it active.
    virtual bool OnKillActive();
    virtual void OnOK();
    virtual void OnCancel();
    virtual bool OnApply();
    virtual bool OnQueryCancel();
    // Wizard moves: 0 goes to the neighbouring page, -1 stays, any other value
    // goes to the page with that template id.
    virtual int OnWizardBack();
    virtual int OnWizardNext();
    virtual bool OnWizardFinish();

protected:
    virtual void DoDataExchange(bool saveAndValidate);
    virtual bool OnInitDialog();
    // The page's help page.
    virtual void OnHelp();

private:
    friend class CContextPropertySheet;

    unsigned m_idd;
    unsigned m_caption;
    CContextPropertySheet* m_sheet = nullptr;
    QSize m_designSize;
    bool m_dialogInitialized = false;
    bool m_modified = false;
};
