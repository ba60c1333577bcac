#include "app/FrameTitle.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

CFrameTitle::CFrameTitle(QMainWindow* frame, QMdiArea* area, const QString& programTitle)
    : QObject(frame), m_frame(frame), m_area(area), m_strProgramTitle(programTitle)
{
    connect(area, &QMdiArea::subWindowActivated, this, &CFrameTitle::OnWindowActivated);
    Update();
}

void CFrameTitle::OnWindowActivated()
{
    if (QMdiSubWindow* child = m_area->activeSubWindow()) {
        connect(child, &QWidget::windowTitleChanged, this, &CFrameTitle::Update, Qt::UniqueConnection);
        connect(child, &QMdiSubWindow::windowStateChanged, this, &CFrameTitle::Update, Qt::UniqueConnection);
    }
    Update();
}

void CFrameTitle::Update()
{
    const QMdiSubWindow* child = m_area->activeSubWindow();
    if (child && !child->isMaximized() && !child->windowTitle().isEmpty())
        m_frame->setWindowTitle(m_strProgramTitle + QStringLiteral(" - ") + child->windowTitle());
    else
        m_frame->setWindowTitle(m_strProgramTitle);
}
