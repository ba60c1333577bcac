/*
 * Puts Qt behind the message, help, file-choice and file-opening interfaces that model code calls,
 * turning Win32-style flags and standard strings into Qt's forms and the results back again. Help
 * requests are resolved against one process-wide context, so SetHelpContext has to run before a
 * page is asked for. The help page opener and the save dialog are function members, which lets a
 * caller put another in their place.
 */
#include "app/AppServices.h"

#include "app/RasterFileTypes.h"
#include "core/ProgramGlobals.h"
#include "ui/DialogUnits.h"
#include "ui/HelpPage.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace {

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    // The same buttons by position, so that a default-button index can pick one; NoButton fills
    // the places the set does not use.
    QMessageBox::StandardButton order[3];
};

ButtonSet ButtonsOf(unsigned type)
{
    using B = QMessageBox;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {B::Ok | B::Cancel, {B::Ok, B::Cancel, B::NoButton}};
    case MB_ABORTRETRYIGNORE:
        return {B::Abort | B::Retry | B::Ignore, {B::Abort, B::Retry, B::Ignore}};
    case MB_YESNOCANCEL:
        return {B::Yes | B::No | B::Cancel, {B::Yes, B::No, B::Cancel}};
    case MB_YESNO:
        return {B::Yes | B::No, {B::Yes, B::No, B::NoButton}};
    case MB_RETRYCANCEL:
        return {B::Retry | B::Cancel, {B::Retry, B::Cancel, B::NoButton}};
    // MB_OK and any type not listed above get the single OK button.
    default:
        return {B::Ok, {B::Ok, B::NoButton, B::NoButton}};
    }
}

int AnswerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Abort:
        return IDABORT;
    case QMessageBox::Retry:
        return IDRETRY;
    case QMessageBox::Ignore:
        return IDIGNORE;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    // A result that matches none of the buttons above is reported as a cancel, even for a box that
    // offered no Cancel.
    default:
        return IDCANCEL;
    }
}

QMessageBox::Icon IconOf(unsigned type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

SHelpContext g_helpContext;

} // namespace

int CQtMessageService::ShowMessage(const std::string& text, unsigned type, int)
{
    const ButtonSet set = ButtonsOf(type);
    QMessageBox box(IconOf(type), QString::fromStdString(g_strProgramTitle), QString::fromStdString(text),
                    set.buttons, QApplication::activeWindow());
    // The default-button bits shifted down give a position: MB_DEFBUTTON2 is 0x100, so the index
    // is 1, which in a Yes/No box is No. An index past the third place, or one that meets
    // NoButton, leaves the choice to Qt.
    const int defaultIndex = int((type & MB_DEFMASK) >> 8);
    if (defaultIndex < 3 && set.order[defaultIndex] != QMessageBox::NoButton)
        box.setDefaultButton(set.order[defaultIndex]);
    MakeRoomForTitle(&box);
    return AnswerOf(box.exec());
}

void SetHelpContext(const SHelpContext& context)
{
    g_helpContext = context;
}

const SHelpContext& GetHelpContext()
{
    // This is the shared context itself, so a later SetHelpContext shows through a reference kept
    // by the caller.
    return g_helpContext;
}

void CQtHelpService::OpenHelpTarget(const SHelpTarget& target)
{
    OpenHelpPage(target.local ? QUrl::fromLocalFile(QString::fromStdString(target.target))
                              : QUrl(QString::fromStdString(target.target)));
}

void CQtHelpService::ShowHelpTopic(uint32_t resourceId)
{
    ShowHelpPage(HelpTopicRequest(g_helpContext, resourceId));
}

void CQtHelpService::ShowHelpContents()
{
    // Without a suffix the request is the help file's own path; with one it is a fixed contents
    // page, with no file named before the "::".
    if (g_helpContext.suffix.empty())
        ShowHelpPage(g_helpContext.helpFilePath);
    else
        ShowHelpPage("::/AUG.70.010.htm");
}

void CQtHelpService::ShowNamedTopic(const std::string& page)
{
    ShowHelpPage("::/" + page);
}

void CQtHelpService::ShowHelpPage(const std::string& request)
{
    // With no opener set the request is dropped without being resolved.
    if (m_open)
        m_open(ResolveHelpPage(g_helpContext, request));
}

QString RunSaveFileDialog(const QString& filter, const QString& initialPath, const QString& defaultSuffix,
                          bool overwritePrompt)
{
    QFileDialog dialog(QApplication::activeWindow(), QString(), initialPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // Qt's option is worded the other way round, hence the negation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !overwritePrompt);
    if (!initialPath.isEmpty())
        dialog.selectFile(initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

bool CQtFileChoiceService::ChooseSaveFile(std::string& path, const std::string& filter,
                                          const std::string& defaultExtension)
{
    // The caller's path goes in as the suggestion and is overwritten only when a file is chosen,
    // so after a cancel it still holds its old value.
    const QString chosen = m_runDialog(CRasterFileTypes::QtFilter(filter), QString::fromStdString(path),
                                       QString::fromStdString(defaultExtension));
    if (chosen.isEmpty())
        return false;
    path = chosen.toStdString();
    return true;
}

bool CQtFileChoiceService::ChooseOpenFile(std::string& path, const std::string& filter, const std::string&)
{
    // Opening does not pass through m_runDialog, so replacing that function changes saving only.
    // The default extension is not used here.
    const QString chosen = QFileDialog::getOpenFileName(nullptr, QString(), QString::fromStdString(path),
                                                        CRasterFileTypes::QtFilter(filter));
    if (chosen.isEmpty())
        return false;
    path = chosen.toStdString();
    return true;
}

bool CQtShellOpenService::OpenFile(const std::string& path)
{
    // Made a file URL so that characters such as '#' or '%' in the path are not read as URL
    // syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
