#include "app/AppServices.h"

#include "core/ProgramGlobals.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace {

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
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

void OpenLocalOrNothing(const std::string& path)
{
    if (QFileInfo::exists(QString::fromStdString(path)))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

} // namespace

int CQtMessageService::ShowMessage(const std::string& text, unsigned type, int)
{
    const ButtonSet set = ButtonsOf(type);
    QMessageBox box(IconOf(type), QString::fromStdString(g_strProgramTitle), QString::fromStdString(text),
                    set.buttons, QApplication::activeWindow());
    const int defaultIndex = int((type & MB_DEFMASK) >> 8);
    if (defaultIndex < 3 && set.order[defaultIndex] != QMessageBox::NoButton)
        box.setDefaultButton(set.order[defaultIndex]);
    return AnswerOf(box.exec());
}

void CQtHelpService::ShowHelpTopic(uint32_t resourceId)
{
    const std::string page = g_strHtmlHelpFolder + std::to_string(resourceId) + ".htm";
    if (QFileInfo::exists(QString::fromStdString(page)))
        OpenLocalOrNothing(page);
    else
        ShowHelpContents();
}

void CQtHelpService::ShowHelpContents()
{
    OpenLocalOrNothing(g_strHtmlHelpFolder + "index.htm");
}
