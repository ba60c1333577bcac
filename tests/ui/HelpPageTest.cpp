/*
 * Checks how a help page is opened: the desktop is asked first, and if it declines, one reused
 * window of the program shows the page. A local page that does not exist is replaced by index.htm
 * of the same folder before either of them gets it.
 */
#include "ui/HelpPage.h"

#include "common/TempDir.h"

#include <QTextBrowser>
#include <QWidget>

#include <gtest/gtest.h>

TEST(HelpPage, ShownByTheDesktopElseInTheProgramsOwnWindowAMissingPageGivingTheIndex)
{
    TempDir help;
    WriteAll(help.file("topic.htm"),
             "<html><head><title>Topic</title></head><body><p>The topic</p></body></html>");
    WriteAll(help.file("index.htm"),
             "<html><head><title>Contents</title></head><body><p>Contents</p></body></html>");
    const QUrl topic = QUrl::fromLocalFile(QString::fromStdString(help.file("topic.htm")));
    // This file is never written, so the address is valid but leads nowhere.
    const QUrl missing = QUrl::fromLocalFile(QString::fromStdString(help.file("AUG.99.999.htm")));
    const QUrl index = QUrl::fromLocalFile(QString::fromStdString(help.file("index.htm")));

    // A desktop that opens pages gets them; no window of the program opens.
    QList<QUrl> opened;
    // The opener writes to a local list by reference, so it must be replaced before the test ends;
    // the previous one is kept for that.
    HelpDesktopOpener previous = SetHelpDesktopOpener([&](const QUrl& page) {
        opened << page;
        return true;
    });
    OpenHelpPage(topic);
    OpenHelpPage(missing);
    EXPECT_EQ(opened, (QList<QUrl>{topic, index}));
    EXPECT_EQ(GetHelpPageWindow(), nullptr);

    // A desktop that cannot: the program's window shows them, one window.
    SetHelpDesktopOpener([](const QUrl&) { return false; });
    OpenHelpPage(topic);
    ASSERT_NE(GetHelpPageWindow(), nullptr);
    EXPECT_TRUE(GetHelpPageWindow()->isVisible());
    EXPECT_EQ(GetHelpPageBrowser()->source(), topic);
    EXPECT_TRUE(GetHelpPageBrowser()->toPlainText().contains("The topic"));
    EXPECT_EQ(GetHelpPageWindow()->windowTitle(), "Topic");
    // Kept to prove that the next page reuses this window instead of opening a second one.
    QWidget* window = GetHelpPageWindow();
    OpenHelpPage(missing);
    EXPECT_EQ(GetHelpPageWindow(), window);
    EXPECT_EQ(GetHelpPageBrowser()->source(), index);
    // A web page it cannot show: it gives its address.
    OpenHelpPage(QUrl("https://help.example/page.htm"));
    EXPECT_TRUE(GetHelpPageBrowser()->toPlainText().contains("https://help.example/page.htm"));

    SetHelpDesktopOpener(previous);
    // The window outlasts the calls that use it, so it is deleted here to leave none for other
    // tests.
    delete GetHelpPageWindow();
}
