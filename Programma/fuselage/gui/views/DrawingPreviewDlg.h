#pragma once

#include "ui/ResizableDialog.h"

class CCadDrawing;
class CChildCadViewer;
class QSlider;

// "Preview" (dialog 136): a larger copy of a drawing preview, with fit and
// zoom buttons and, over a background picture, its transparency. Opened
// from a preview window; its own preview opens no further one.
class CDrawingPreviewDlg : public CResizableDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 136 };
    enum : int {
        IDC_PLACEHOLDER = 1010,
        IDC_TRANSPARENCY = 1008,
        IDC_TRANSPARENCY_LABEL = 1023,
        IDC_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
    };

    // fullScreen: the dialog takes the screen less a 10-pixel border.
    CDrawingPreviewDlg(CCadDrawing* drawing, bool fullScreen, QWidget* parent = nullptr);

    CChildCadViewer* GetViewer() const { return m_viewer; }

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceViewer();

    CCadDrawing* m_pDrawing;
    bool m_bFullScreen;
    CChildCadViewer* m_viewer = nullptr;
    QSlider* m_transparency = nullptr;
};
