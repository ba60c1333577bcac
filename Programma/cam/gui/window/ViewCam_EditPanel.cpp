/*
 * Feeds the base panel the CAM colour options, cut to their low 24 bits, and takes keyboard focus
 * on hover.
 */
#include "cam/gui/window/ViewCam_EditPanel.h"

#include "cam/gui/window/ViewCam.h"
#include "core/Opzioni.h"

CViewCam_EditPanel::CViewCam_EditPanel(QWidget* parent) : CViewCad_EditPanel(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Without tracking, moves arrive only while a button is held.
    viewport()->setMouseTracking(true);
}

CViewCam* CViewCam_EditPanel::GetOwnerView() const
{
    // Unchecked cast: the view must be a CViewCam.
    return static_cast<CViewCam*>(GetView());
}

uint32_t CViewCam_EditPanel::TextColor() const
{
    return uint32_t(g_Opzioni.ColoreTestoEditViewCam) & 0xFFFFFF;
}

uint32_t CViewCam_EditPanel::BackgroundColor() const
{
    return uint32_t(g_Opzioni.ColoreSfondoTestoEditViewCam) & 0xFFFFFF;
}

void CViewCam_EditPanel::mouseMoveEvent(QMouseEvent* event)
{
    // Moving over the command line gives it the keyboard.
    if (!hasFocus())
        setFocus();
    CViewCad_EditPanel::mouseMoveEvent(event);
}
