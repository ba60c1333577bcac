/*
 * Gives a property page its default behaviour: set-up on first activation, data exchange, context
 * help, and answers that let the sheet go ahead. InitDialog runs OnInitDialog once, which fills
 * the controls through DoDataExchange(false); OnKillActive reads them back through
 * DoDataExchange(true).
 */
#include "ui/ContextPropertyPage.h"

#include "core/HelpService.h"
#include "core/ProgramGlobals.h"
#include "ui/ContextHelp.h"
#include "ui/ContextPropertySheet.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/SingleLineStatics.h"

CContextPropertyPage::CContextPropertyPage(unsigned idd, unsigned caption, QWidget* parent)
    : QWidget(parent), m_idd(idd), m_caption(caption)
{
    InstallContextHelpHook(this, [this](const QPoint& pos) { OnHelpInfo(pos); });
}

QString CContextPropertyPage::GetTitle() const
{
    return m_caption ? LoadQString(int(m_caption)) : DialogText(m_idd, 0);
}

void CContextPropertyPage::InitDialog()
{
    if (m_dialogInitialized)
        return;
    // Set before the call, so that an InitDialog reached from within OnInitDialog returns at once.
    m_dialogInitialized = true;
    OnInitDialog();
}

bool CContextPropertyPage::UpdateData(bool saveAndValidate)
{
    // The result is true whatever the exchange does; a page that wants to stay active overrides
    // OnKillActive.
    DoDataExchange(saveAndValidate);
    return true;
}

void CContextPropertyPage::SetModified(bool changed)
{
    m_modified = changed;
    if (m_sheet)
        m_sheet->PageModifiedChanged();
}

QSize CContextPropertyPage::sizeHint() const
{
    return m_designSize.isValid() ? m_designSize : QWidget::sizeHint();
}

void CContextPropertyPage::DoDataExchange(bool) {}

bool CContextPropertyPage::OnInitDialog()
{
    UpdateData(false);
    AdjustSingleLineStatics(this);
    QWidget* sheet = window();
    // Qt hides a shown window when its flags change, so the help button is added only while the
    // sheet is still hidden.
    if (CheckContextHelpFile() && sheet != this && !sheet->isVisible())
        sheet->setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    return true;
}

void CContextPropertyPage::OnHelp()
{
    WinHelp(HID_BASE_RESOURCE + m_idd, HELP_CONTEXT);
}

bool CContextPropertyPage::OnHelpInfo(const QPoint& globalPos)
{
    if (!IsContextHelpOn()) {
        OnHelp();
        return false;
    }
    QWidget* control =
        FindHelpControl(this, globalPos, false, [](int id) { return id != -1 && id != 0xFFFF; });
    if (!control || GetCtrlId(control) == 1000) {
        OnHelp();
        return false;
    }
    return ShowContextHelpPopup(g_strContextHelpPopupFile, ContextHelpTopic(m_idd, GetCtrlId(control)),
                                globalPos, nullptr);
}

bool CContextPropertyPage::OnSetActive()
{
    return true;
}

bool CContextPropertyPage::OnKillActive()
{
    return UpdateData(true);
}

void CContextPropertyPage::OnOK() {}

void CContextPropertyPage::OnCancel() {}

bool CContextPropertyPage::OnApply()
{
    // A page that overrides just OnOK therefore stores its data for the Apply button as well as
    // for OK.
    OnOK();
    return true;
}

bool CContextPropertyPage::OnQueryCancel()
{
    return true;
}

int CContextPropertyPage::OnWizardBack()
{
    return 0;
}

int CContextPropertyPage::OnWizardNext()
{
    return 0;
}

bool CContextPropertyPage::OnWizardFinish()
{
    return true;
}
