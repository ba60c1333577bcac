#pragma once

#include <QString>
#include <QStringList>

class CNewMenu;

// The recent files in the File menu: the item of the first recent-file
// command stands for the whole list.

// How many files the list keeps.
constexpr int kRecentFileCount = 8;

// The path as the menu shows it: whole when it has at most maxLength
// characters, else its root, "..." and as many of its last folders as fit
// before the file name; the file name alone when even that is too long.
QString AbbreviatePath(const QString& path, int maxLength = 30);

// The menu text of the list's entry at index (0-based): "&1 " and the
// abbreviated path, its '&' doubled so that it shows as written.
QString RecentFileMenuText(int index, const QString& path);

// Replaces the popup's recent-file items with one item per file (commands
// ID_FILE_MRU_FILE1 on, in list order); with no files the single "Recent
// File" item stays. Popups without the item are left alone.
void UpdateRecentFileMenu(CNewMenu* popup, const QStringList& files);
