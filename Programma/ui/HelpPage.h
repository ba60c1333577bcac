#pragma once

#include <QUrl>

#include <functional>

class QTextBrowser;
class QWidget;

// Opens a help page. A local page that does not exist gives the index page
// of its folder ("index.htm") instead. The desktop's browser shows the page;
// where the desktop cannot open it, the program's own page window does.
void OpenHelpPage(const QUrl& page);

// What asks the desktop to open a page (QDesktopServices by default); true
// when it did. Tests replace it; null restores the default. Returns the
// previous one.
using HelpDesktopOpener = std::function<bool(const QUrl&)>;
HelpDesktopOpener SetHelpDesktopOpener(HelpDesktopOpener opener);

// The program's own page window, once help needed it: one window, reused,
// whose links to other pages open in it.
QWidget* GetHelpPageWindow();
QTextBrowser* GetHelpPageBrowser();
