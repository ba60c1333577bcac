/*
 * Joins the layout, grip and minimum-size helpers to a dialog's events. OnInitDialog takes the
 * designed size as the minimum and then sets m_bInitialized, so earlier resizes move no controls;
 * later ones place the grip and then the anchored controls.
 */
#include "ui/ResizableDialog.h"

#include <QEvent>

CResizableDialog::CResizableDialog(unsigned idd, QWidget* parent) : CContextDialog(idd, parent)
{
    CreateGrip();
}

CResizableDialog::~CResizableDialog() = default;

bool CResizableDialog::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    SetMinTrackSize(size());
    FillMinMaxInfo(this);
    PlaceGrip();
    m_bInitialized = true;
    return true;
}

void CResizableDialog::resizeEvent(QResizeEvent* event)
{
    CContextDialog::resizeEvent(event);
    if (!m_bInitialized)
        return;
    PlaceGrip();
    RepositionControls();
}

void CResizableDialog::changeEvent(QEvent* event)
{
    CContextDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::LayoutDirectionChange)
        PlaceGrip();
}
