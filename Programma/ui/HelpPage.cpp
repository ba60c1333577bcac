/*
 * Shows a help page through a replaceable opener and falls back to a window of its own when that
 * reports failure. OpenHelpPage first swaps a missing local page for its folder's index, then
 * hands the same address to the opener and, if needed, to ShowInWindow. That window is built on
 * first need and reused until it is closed.
 */
#include "ui/HelpPage.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

bool DesktopOpen(const QUrl& page)
{
    return QDesktopServices::openUrl(page);
}

HelpDesktopOpener& DesktopOpener()
{
    static HelpDesktopOpener opener = DesktopOpen;
    return opener;
}

// The window deletes itself on close; both pointers then turn null, and the next ShowInWindow
// builds a new one.
QPointer<QWidget> g_window;
QPointer<QTextBrowser> g_browser;

// Web addresses pass unchanged; a missing /help/a.htm gives /help/index.htm.
QUrl ExistingPage(const QUrl& page)
{
    if (!page.isLocalFile() || QFileInfo::exists(page.toLocalFile()))
        return page;
    return QUrl::fromLocalFile(QFileInfo(page.toLocalFile()).absolutePath() + QStringLiteral("/index.htm"));
}

void ShowInWindow(const QUrl& page)
{
    if (!g_window) {
        g_window = new QWidget(nullptr, Qt::Window);
        g_window->setAttribute(Qt::WA_DeleteOnClose);
        g_browser = new QTextBrowser(g_window);
        // Links to the web go to the desktop; pages of the help stay here.
        g_browser->setOpenExternalLinks(true);
        auto* layout = new QVBoxLayout(g_window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(g_browser);
        g_window->resize(720, 560);
        QObject::connect(g_browser, &QTextBrowser::sourceChanged, g_window,
                         [] { g_window->setWindowTitle(g_browser->documentTitle()); });
    }
    if (page.isLocalFile()) {
        g_browser->setSource(page);
    } else {
        // The window shows no web pages: it names the address to visit.
        g_browser->setHtml(
            QStringLiteral("<p><a href=\"%1\">%1</a></p>").arg(page.toString().toHtmlEscaped()));
        g_window->setWindowTitle(page.host());
    }
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
}

} // namespace

void OpenHelpPage(const QUrl& page)
{
    const QUrl shown = ExistingPage(page);
    if (!DesktopOpener()(shown))
        ShowInWindow(shown);
}

HelpDesktopOpener SetHelpDesktopOpener(HelpDesktopOpener opener)
{
    HelpDesktopOpener previous = DesktopOpener();
    // A null std::function would throw when called, so null puts DesktopOpen back.
    DesktopOpener() = opener ? std::move(opener) : HelpDesktopOpener(DesktopOpen);
    return previous;
}

QWidget* GetHelpPageWindow()
{
    return g_window;
}

QTextBrowser* GetHelpPageBrowser()
{
    return g_browser;
}
