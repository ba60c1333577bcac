/*
 * Builds the whole About box in its constructor: labels that join string-table text to literals, a
 * forum link, an OK button, and then the nested layouts that place them. The widgets are created
 * without a parent; they get the dialog as parent, and so their owner, once the outer layout is
 * installed on it and takes in the others.
 */
#include "app/AboutDlg.h"

#include "core/ProgramGlobals.h"
#include "core/StringTable.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

const char* const kForumAddress = "https://forum.marlekteam.example/tavrofoam";

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Tavro Foam"));
    auto* picture = new QLabel;
    picture->setPixmap(QGuiApplication::windowIcon().pixmap(64, 64));
    picture->setProperty("ctrlId", 500);

    auto* name = new QLabel(QString::fromStdString(LoadString(63016)) + QStringLiteral("2.05a"));
    name->setProperty("ctrlId", 1215);
    auto* rights = new QLabel(QString::fromStdString(LoadString(63018)) + QStringLiteral("2003-2026"));
    rights->setProperty("ctrlId", 1216);
    auto* notice = new QLabel(QStringLiteral("All rights reserved.\nContact: info@marlekteam.example\n\n"
                                             "Take also a look at this forum:"));
    // The %1 stands twice in the markup and the one arg() call fills both, so the address is the
    // link's target and its visible text.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%1</a>")
                                .arg(QString::fromLatin1(kForumAddress)));
    link->setProperty("ctrlId", 1276);
    link->setCursor(Qt::PointingHandCursor);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // QLabel does not open links by itself unless told to; it emits linkActivated, and this
    // handler passes the address to the desktop.
    connect(link, &QLabel::linkActivated, this,
            [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setProperty("ctrlId", 1);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    for (QLabel* label : {name, rights, notice, link})
        texts->addWidget(label);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}
