#pragma once

#include <QIcon>
#include <QList>
#include <QStringList>

class QListView;
class QTreeView;
class QTreeWidget;

// Widens the list's columns to show their headings and cells whole, and
// where sample rows are given, the texts each column may hold (the first
// column's beside the rows' icon); columns never narrow. A list is sized
// from its samples before it shows and fitted to its cells when it is filled.
void FitColumnsToTexts(QTreeWidget* list, const QList<QStringList>& sampleRows = {},
                       const QIcon& rowIcon = {});

// The width a list needs to show all its columns beside its frame and a
// vertical scroll bar.
int ColumnsWidthNeeded(const QTreeView* list);

// The width a list of rows (not icons) needs to show its widest item beside
// its frame and a vertical scroll bar; 0 when it is empty or in icon mode.
int ItemsWidthNeeded(const QListView* list);
