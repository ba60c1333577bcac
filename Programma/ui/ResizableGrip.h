#pragma once

#include <QPointer>
#include <QSize>

class QSizeGrip;
class QWidget;

// The size grip in the lower corner of a resizable window (lower-left with a
// right-to-left layout), below the other controls in the stacking order and
// disabled while the window is maximised.
class CResizableGrip
{
public:
    virtual ~CResizableGrip();

    bool CreateGrip();
    void PlaceGrip();
    void ShowGrip(bool show);
    QSizeGrip* GetGrip() const;

protected:
    virtual QWidget* GetLayoutWnd() const = 0;

private:
    QPointer<QSizeGrip> m_grip;
};
