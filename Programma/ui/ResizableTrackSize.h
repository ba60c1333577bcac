#pragma once

#include <QSize>

class QWidget;

// The smallest size a resizable window may be given: set once after its
// initialisation to the size it was designed with.
class CResizableTrackSize
{
public:
    virtual ~CResizableTrackSize() = default;

    void SetMinTrackSize(const QSize& size)
    {
        m_minTrackSize = size;
        m_minTrackSizeSet = true;
    }
    QSize GetMinTrackSize() const { return m_minTrackSize; }
    // Applies the limits that have been set to the window.
    void FillMinMaxInfo(QWidget* window) const;

private:
    bool m_minTrackSizeSet = false;
    QSize m_minTrackSize;
};
