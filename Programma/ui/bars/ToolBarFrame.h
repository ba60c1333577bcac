#pragma once

#include <QString>
#include <QStringList>

class CToolBarEx;
class QMainWindow;

// Shows or hides the frame's toolbar loaded from that table and remembers
// its visibility ("ShowToolbar#<id>"). Modes: 1 remember shown and show;
// 2 remember hidden only; 0 remember hidden and hide; -1 toggle; -2 show or
// hide as remembered; -3 hide without remembering; any other shows.
void ShowToolbar(QMainWindow* frame, int toolbarId, int mode);

// Creates, sets up and restores a frame toolbar: buttons from its table, the
// titles its context menu may list, title, options and stored layout. Null
// without a table.
CToolBarEx* CreateFrameToolBar(QMainWindow* frame, int toolbarId, const QString& title,
                               const QStringList& relatedTitles);
