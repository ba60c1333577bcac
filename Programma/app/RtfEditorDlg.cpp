/*
 * Runs a modal editor around one CTer control. The constructor builds menu, toolbar and control;
 * the first show loads the text, and from then on menu and toolbar actions meet in OnMenuCommand,
 * which either acts itself or sends the control a command. The toolbar boxes write formats to the
 * control, and OnCaretChanged brings the boxes back in line with the caret. The text travels in
 * textHandle: attached before DoModal, refreshed from the control by OnOK, and detached by the
 * opener, who reads accepted to learn how the dialog ended.
 */
#include "app/RtfEditorDlg.h"

#include "app/TavroFoamApp.h"
#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/controls/FontComboBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

enum : int { IDS_CONFIRM_MODIFICATIONS = 63979 };

const int kZooms[] = {200, 150, 100, 75, 50, 25, 10};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

QComboBox* AddBox(QToolBar* toolbar, QComboBox* box, int id, int width)
{
    SetCtrlId(box, id);
    // A sixth is added to the nominal width: 60 becomes 70, 120 becomes 140.
    box->setFixedWidth(width + width / 6);
    toolbar->addWidget(box);
    return box;
}

} // namespace

CRtfEditorDlg::CRtfEditorDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(DialogText(IDD, 0));
    setSizeGripEnabled(true);
    resize(760, 520);
    BuildMenu();
    BuildToolbar();
    // Made after menu and toolbar, whose handlers read m_ter only when they run.
    m_ter = new CTer(this);
    SetCtrlId(m_ter, IDC_TER);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_toolbar->parentWidget());
    layout->addWidget(m_ter, 1);
    // Connected last, since OnCaretChanged needs the style, size and font boxes to exist.
    connect(m_ter, &QTextEdit::cursorPositionChanged, this, &CRtfEditorDlg::OnCaretChanged);
    connect(m_ter, &QTextEdit::currentCharFormatChanged, this, &CRtfEditorDlg::OnCaretChanged);
}

CRtfEditorDlg::~CRtfEditorDlg() = default;

void CRtfEditorDlg::BuildToolbar()
{
    auto* host = new QWidget(this);
    SetCtrlId(host, IDC_TOOLBAR_HOST);
    auto* hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = new QToolBar(host);
    hostLayout->addWidget(m_toolbar);

    m_zoom = AddBox(m_toolbar, new QComboBox, ID_ZOOM, 60);
    for (int zoom : kZooms)
        m_zoom->addItem(QStringLiteral("%1%").arg(zoom), zoom);
    // Index 2 is the 100% entry of kZooms; a change to that list must keep the two in step.
    m_zoom->setCurrentIndex(2);
    // The activated signal comes only from a choice by the user, so setting the boxes from code
    // does not write a format back into the text.
    connect(m_zoom, &QComboBox::activated, this,
            [this](int index) { m_ter->SetZoom(m_zoom->itemData(index).toInt()); });

    m_style = AddBox(m_toolbar, new QComboBox, ID_STYLE, 120);
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        m_ter->ApplyStyle(m_style->itemData(index).toInt());
        m_ter->setFocus();
    });

    auto* font = new CFontComboBox;
    font->m_clrSelBack = 0xBBFFFF;
    font->m_clrSelText = 0xC62711;
    m_font = AddBox(m_toolbar, font, ID_FONT, 150);
    connect(m_font, &QComboBox::activated, this, [this](int index) {
        m_ter->SetFontName(m_font->itemText(index));
        m_ter->setFocus();
    });

    m_size = AddBox(m_toolbar, new QComboBox, ID_SIZE, 60);
    for (int size : kSizes)
        m_size->addItem(QString::number(size), size);
    connect(m_size, &QComboBox::activated, this, [this](int index) {
        m_ter->SetFontSize(m_size->itemData(index).toInt());
        m_ter->setFocus();
    });

    m_toolbar->addSeparator();
    // The 0 stands for a separator; the other ids are menu commands, so a button does the same as
    // its menu item.
    for (unsigned id : {53648u, 53650u, 53649u, 0u, 53656u, 53657u, 53658u}) {
        if (id == 0) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction* action = m_toolbar->addAction(DialogText(IDD, id).remove(QLatin1Char('&')));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { OnMenuCommand(id); });
    }
}

void CRtfEditorDlg::FillStyleBox()
{
    m_style->clear();
    // With a null name pointer the call serves only to get the number of styles. Each item's
    // position equals its style index, which OnCaretChanged relies on.
    const int count = m_ter->GetStyleName(0, nullptr);
    for (int i = 0; i < count; ++i) {
        QString name;
        m_ter->GetStyleName(i, &name);
        m_style->addItem(name, i);
    }
    m_style->setCurrentIndex(count > 0 ? 0 : -1);
}

void CRtfEditorDlg::AttachText(CTextHandle& handle)
{
    // The handle is moved, not copied: until DetachText the dialog holds the text and the opener
    // should not use its own handle.
    textHandle = std::move(handle);
}

void CRtfEditorDlg::DetachText(CTextHandle& handle)
{
    handle = std::move(textHandle);
}

int CRtfEditorDlg::DoModal()
{
    return exec();
}

void CRtfEditorDlg::showEvent(QShowEvent* event)
{
    // Set up on the first show only; a later show must not load textHandle over what the user has
    // typed.
    if (!m_initialised) {
        m_initialised = true;
        m_ter->SetDisplayColours(0xFF0000, 0xC8C8C8);
        FillStyleBox();
        // The control's ruler and status bar start hidden here.
        m_ter->SendTerCommand(680);
        m_ter->SendTerCommand(682);
        // The control works on a copy: the opener's block stays as it was.
        if (textHandle && !textHandle->empty())
            m_ter->LoadBuffer(*textHandle);
        // Loading is not an edit: with the flag cleared here, closing an untouched text asks
        // nothing.
        m_ter->SetModified(false);
        m_ter->setFocus();
    }
    QDialog::showEvent(event);
}

void CRtfEditorDlg::OnMenuCommand(unsigned menuId)
{
    // The cases come before the general lookup because some of these ids, such as 53674 and 53613,
    // also have a control command there and would otherwise lose their extra steps.
    switch (menuId) {
    case ID_EDITOR_OK:
        OnOK();
        return;
    case ID_EDITOR_CANCEL:
        OnCancel();
        return;
    case 57606:
        if (CTavroFoamApp* app = GetTavroFoamApp())
            app->PrinterSetup();
        return;
    case 57600:
        m_ter->SendTerCommand(626);
        m_ter->SetModified(true);
        return;
    case 57601:
        m_ter->SetFileFolder(QString::fromStdString(g_strDocumentsFolder));
        m_ter->SendTerCommand(627);
        m_ter->SetModified(true);
        // The style box is filled again, as the styles may differ after this command.
        FillStyleBox();
        return;
    case 57604: {
        // The modified flag is saved and put back, so this command neither causes nor suppresses
        // the question asked on closing.
        const bool modified = m_ter->IsModified();
        m_ter->SendTerCommand(641);
        m_ter->SetModified(modified);
        return;
    }
    case 53674:
        m_ter->SendTerCommand(674);
        m_ter->SendTerCommand(680);
        return;
    case ID_END_OF_FILE:
        m_ter->GetText(textHandle);
        m_ter->SendTerCommand(613);
        return;
    default:
        break;
    }
    const int command = ControlCommandOf(menuId);
    if (command >= 0)
        m_ter->SendTerCommand(command);
}

void CRtfEditorDlg::OnOK()
{
    m_ter->GetText(textHandle);
    accepted = 1;
    // Both endings give exec the same result, IDCANCEL; only accepted tells them apart.
    done(IDCANCEL);
}

// Ends without fetching the control's text and without a question; the question belongs to reject.
void CRtfEditorDlg::OnCancel()
{
    accepted = 0;
    done(IDCANCEL);
}

void CRtfEditorDlg::reject()
{
    // Yes keeps the text as OnOK does; any other answer, or an unmodified text, ends as a cancel.
    if (m_ter->IsModified() && AfxMessageBox(IDS_CONFIRM_MODIFICATIONS, MB_YESNO | MB_ICONQUESTION) == IDYES)
        OnOK();
    else
        OnCancel();
}

void CRtfEditorDlg::closeEvent(QCloseEvent* event)
{
    // The event is refused because reject ends the dialog itself through done.
    event->ignore();
    reject();
}

void CRtfEditorDlg::OnCaretChanged()
{
    const int style = m_ter->GetCurrentStyle();
    if (style < m_style->count())
        m_style->setCurrentIndex(style);
    const QTextCharFormat format = m_ter->currentCharFormat();
    // The fraction is cut off, so 10.5 points selects 10. A size missing from the list makes
    // findData return -1, which leaves the box without a selection.
    const int size = int(format.fontPointSize() > 0 ? format.fontPointSize() : m_ter->font().pointSizeF());
    m_size->setCurrentIndex(m_size->findData(size));
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? m_ter->font().family() : families.first();
    // The match ignores case; a family that is not in the box leaves the previous choice standing.
    const int found = m_font->findText(family, Qt::MatchFixedString);
    if (found >= 0)
        m_font->setCurrentIndex(found);
}
