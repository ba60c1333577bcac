/*
 * Swaps the recent-file items of a menu for a new set in the same place. UpdateRecentFileMenu
 * takes each text from RecentFileMenuText, which shortens the path with AbbreviatePath. No state
 * is kept between calls: the item of the first command marks the place, so each update leaves one
 * there for the next.
 */
#include "app/RecentFileMenu.h"

#include "core/StringTable.h"
#include "ui/menu/NewFrame.h"

QString AbbreviatePath(const QString& path, int maxLength)
{
    if (path.size() <= maxLength)
        return path;
    const QString root = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    QStringList parts = path.mid(root.size()).split(QLatin1Char('/'));
    const QString name = parts.takeLast();
    // Drop the first folders until the rest fits behind the root and "...".
    while (!parts.isEmpty()) {
        // With a limit of 30, "/data/projects/frames/left/job12.tf" (35) loses "data" (34 with the
        // dots), then "projects", and "/.../frames/left/job12.tf" (25) fits.
        parts.removeFirst();
        const QString shorter =
            root + QStringLiteral(".../") +
            (parts.isEmpty() ? name : parts.join(QLatin1Char('/')) + QLatin1Char('/') + name);
        if (shorter.size() <= maxLength)
            return shorter;
    }
    return name;
}

QString RecentFileMenuText(int index, const QString& path)
{
    QString shown = AbbreviatePath(path);
    // Doubled after the shortening, so the limit counts characters as shown.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 ").arg(index + 1) + shown;
}

void UpdateRecentFileMenu(CNewMenu* popup, const QStringList& files)
{
    int position = -1;
    if (!popup || popup->FindMenuItem(ID_FILE_MRU_FILE1, &position) != popup)
        return;
    for (unsigned id = ID_FILE_MRU_FILE1; id < ID_FILE_MRU_FILE1 + kRecentFileCount; ++id) {
        int at = -1;
        // Looked up afresh for each command, because every removal shifts the positions behind it.
        if (popup->FindMenuItem(id, &at) == popup)
            popup->RemoveMenu(unsigned(at), MF_BYPOSITION);
    }
    if (files.isEmpty()) {
        const QString text =
            QString::fromStdString(LoadString(ID_FILE_MRU_FILE1)).section(QLatin1Char('\n'), 0, 0);
        popup->InsertOwnerDrawnItem(unsigned(position), text, MF_BYPOSITION, ID_FILE_MRU_FILE1);
        return;
    }
    for (int i = 0; i < files.size() && i < kRecentFileCount; ++i)
        popup->InsertOwnerDrawnItem(unsigned(position + i), RecentFileMenuText(i, files[i]), MF_BYPOSITION,
                                    ID_FILE_MRU_FILE1 + unsigned(i));
}
