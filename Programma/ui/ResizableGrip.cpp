/*
 * Creates one QSizeGrip as a child of the layout window and keeps it in its corner. The window
 * owns the grip and the QPointer turns null when it is deleted, so PlaceGrip and ShowGrip then do
 * nothing.
 */
#include "ui/ResizableGrip.h"

#include <QSizeGrip>
#include <QStyle>
#include <QWidget>

CResizableGrip::~CResizableGrip() = default;

QSizeGrip* CResizableGrip::GetGrip() const
{
    return m_grip;
}

bool CResizableGrip::CreateGrip()
{
    QWidget* window = GetLayoutWnd();
    if (!window || m_grip)
        return m_grip != nullptr;
    m_grip = new QSizeGrip(window);
    const int extent = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    m_grip->resize(m_grip->sizeHint().expandedTo(QSize(extent, extent)));
    PlaceGrip();
    ShowGrip(true);
    return true;
}

void CResizableGrip::PlaceGrip()
{
    QWidget* window = GetLayoutWnd();
    if (!m_grip || !window)
        return;
    const QRect client = window->rect();
    // A 300 pixel wide window with a 16 pixel grip puts it at x = 284, or at 0 when right-to-left.
    const int x = window->isRightToLeft() ? client.left() : client.left() + client.width() - m_grip->width();
    m_grip->move(x, client.top() + client.height() - m_grip->height());
    m_grip->lower();
    m_grip->setEnabled(!window->window()->isMaximized());
}

void CResizableGrip::ShowGrip(bool show)
{
    if (m_grip)
        m_grip->setVisible(show);
}
