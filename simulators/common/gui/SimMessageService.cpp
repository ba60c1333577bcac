/*
 * Shows a message request given in Windows style flags as a modal Qt box and translates the button
 * pressed back into the matching ID code.
 */
#include "common/gui/SimMessageService.h"

#include "ui/DialogUnits.h"

#include <QApplication>
#include <QMessageBox>

int CSimMessageService::ShowMessage(const std::string& text, unsigned type, int)
{
    // With no active window this parent is null and the box stands alone.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationName());
    box.setText(QString::fromStdString(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    MakeRoomForTitle(&box);
    // Icon and buttons are separate bit fields of type, so each is masked out before it is
    // compared.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    case MB_YESNOCANCEL: {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        int r = box.exec();
        // Any result but Yes or No, Escape included, becomes IDCANCEL.
        return r == QMessageBox::Yes ? IDYES : r == QMessageBox::No ? IDNO : IDCANCEL;
    }
    // Button types without a case get a lone OK.
    default:
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return IDOK;
    }
}
