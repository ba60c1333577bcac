#pragma once

#include "core/DoubleRect.h"
#include "fuselage/views/SidePreview.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CProgetto;
class QLabel;
class QSlider;
class QWidget;

// The side preview of the slot pages and dialogs as a window: its drawing,
// the preview window over the host's placeholder, the full-view picture
// with its transparency slider, and the extents taken on the first preview
// after the host was shown.
class CSidePreviewPane
{
public:
    explicit CSidePreviewPane(QWidget* host);
    ~CSidePreviewPane();

    // The slider and its label of the host; shown only with a picture.
    void SetTransparencyControls(QSlider* slider, QLabel* label);
    // The next preview is the first one again.
    void Restart() { m_bDrawn = false; }
    void Redraw(CProgetto& project, const CSidePreviewRules& rules);
    void PlaceOn(QWidget* placeholder, bool fit);
    void ShowTransparencyControls(CProgetto& project);

    CChildCadViewer* GetViewer() const { return m_viewer; }
    CCadDrawing* GetDrawing() const { return m_pDrawing.get(); }
    const CDoubleRect& GetExtents() const { return m_Extents; }

private:
    std::unique_ptr<CCadDrawing> m_pDrawing;
    CChildCadViewer* m_viewer = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_label = nullptr;
    CDoubleRect m_Extents;
    bool m_bDrawn = false;
};
