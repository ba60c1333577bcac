#pragma once

#include "ui/ContextPropertySheet.h"
#include "ui/ResizableGrip.h"
#include "ui/ResizableLayout.h"
#include "ui/ResizableTrackSize.h"

// A property sheet or wizard the user can make larger: the tab control (or
// the wizard's divider line) stretches, the buttons keep their distance from
// the lower-right corner, and the active page fills the page area.
class CResizableSheet : public CContextPropertySheet,
                        public CResizableLayout,
                        public CResizableGrip,
                        public CResizableTrackSize
{
    Q_OBJECT

public:
    explicit CResizableSheet(unsigned caption = 0, QWidget* parent = nullptr, unsigned selectPage = 0);
    ~CResizableSheet() override;

protected:
    bool OnInitDialog() override;
    void OnPageActivated() override;
    bool FillCallbackEntry(LayoutEntry& entry) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    QWidget* GetLayoutWnd() const override { return const_cast<CResizableSheet*>(this); }

private:
    enum { kActivePageCallback = 1 };

    // Distances of the page's edges from the layout rectangle's (wizard mode).
    int m_nPageMarginLeft = 0;
    int m_nPageMarginTop = 0;
    int m_nPageMarginRight = 0;
    int m_nPageMarginBottom = 0;
    bool m_bInitialized = false;
};
