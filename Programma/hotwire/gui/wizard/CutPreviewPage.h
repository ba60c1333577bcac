#pragma once

#include "ui/ResizablePage.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CDDKCurves;

// A cutting wizard page with a drawing preview laid over its placeholder
// 1010 and following the page's size; the preview reads the cursor position
// out and shows no help line.
class CCutPreviewPage : public CResizablePage
{
    Q_OBJECT
public:
    enum { IDC_VIEWER = 1000, IDC_PLACEHOLDER = 1010, IDC_UPDATE_PREVIEW = 1234 };

    explicit CCutPreviewPage(unsigned idd, QWidget* parent = nullptr);
    ~CCutPreviewPage() override;

    CChildCadViewer* GetViewer() const { return m_preview; }
    CCadDrawing* GetDrawing() const { return m_pDrawing.get(); }
    CDDKCurves* GetPreviewList() const;
    // The shown drawing's extents anew and the view fitted to them.
    void FitPreview();
    // The preview painted again as it stands (a layer switched).
    void RedrawPreview();

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlacePreview();

    std::unique_ptr<CCadDrawing> m_pDrawing;
    CChildCadViewer* m_preview = nullptr;
    int m_nUserHelpLine = 1;
};
