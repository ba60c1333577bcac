#pragma once

#include "cad/gui/ViewCad_EditPanel.h"

class CViewCam;

// The command line of a CAM window, under the view: the CAD window's
// command line serving the CAM view, in the CAM colours, without wrapping.
class CViewCam_EditPanel : public CViewCad_EditPanel
{
    Q_OBJECT
public:
    explicit CViewCam_EditPanel(QWidget* parent = nullptr);

    CViewCam* GetOwnerView() const;

protected:
    uint32_t TextColor() const override;
    uint32_t BackgroundColor() const override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
