#pragma once

#include <QObject>
#include <QString>

class QMainWindow;
class QMdiArea;

// The main window's title names the active document: "<program> - <document>"
// while a document window is active and not maximised, the program's name
// alone otherwise (a maximised window adds " - [<document>]" itself).
class CFrameTitle : public QObject
{
public:
    CFrameTitle(QMainWindow* frame, QMdiArea* area, const QString& programTitle);

    void Update();

private:
    void OnWindowActivated();

    QMainWindow* m_frame;
    QMdiArea* m_area;
    QString m_strProgramTitle;
};
