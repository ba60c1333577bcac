/*
 * Applies the stored minimum size to a window; without SetMinTrackSize the window's limits stay
 * untouched.
 */
#include "ui/ResizableTrackSize.h"

#include <QWidget>

void CResizableTrackSize::FillMinMaxInfo(QWidget* window) const
{
    if (m_minTrackSizeSet)
        window->setMinimumSize(m_minTrackSize);
}
