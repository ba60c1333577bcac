#pragma once

#include "fuselage/gui/wizard/ProgettoPageBase.h"

#include <QIcon>

#include <functional>

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CListCtrlEx;

// A wizard page with a drawing preview of its own laid over its placeholder
// 1010: the page's drawing, the preview window, their placing on resize and
// the buffers freed when the page is left.
class CProgettoPagePreview : public CProgettoPageBase
{
    Q_OBJECT

public:
    enum : int {
        IDC_PREVIEW = 1000,
        IDC_PLACEHOLDER = 1010,
        IDC_3D_PREVIEW = 1020,
        IDC_PREVIEW_CUSTOM = 1284
    };

    CProgettoPagePreview(unsigned idd, CProgettoSheet* sheet);
    ~CProgettoPagePreview() override;

    CChildCadViewer* GetPreview() const { return m_preview; }
    CCadDrawing* GetPreviewDrawing() const { return m_pDrawing.get(); }

    bool OnKillActive() override;

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    // The preview onto its placeholder, fitted when asked.
    void PlacePreview(bool fit);
    // The page's drawing emptied for a new preview.
    void ClearPreviewDrawing();
    // Runs the page's preview options dialog; true on OK.
    bool RunPreviewCustomization();
    // The page's "3D Preview" button runs `show`.
    void Connect3DButton(std::function<void()> show);
    // The spars flag of the page's preview options, as the 3D preview takes it.
    int SparsOption() const;
    // A report list over the template's rectangle, full-row selection.
    CListCtrlEx* CreateReportList(int id, const QRect& units);

    std::unique_ptr<CCadDrawing> m_pDrawing;
    CChildCadViewer* m_preview = nullptr;
    bool m_bRefitOnResize = true;
    // Where the preview's placeholder is anchored by its top-left corner.
    CAnchor m_PlaceholderAnchor = AnchorTopLeft;
};

// A 16 x 16 list icon: a filled square (or a circle) of the colour.
QIcon ListMarkIcon(const QColor& colour, bool round);
// The selected row of a report list, -1 when none. Read it on
// itemSelectionChanged: a click makes a row current before it selects it.
int SelectedRow(const CListCtrlEx* list);
// Selects, focuses and shows the row clamped into the list (nothing when empty).
void SelectRowClamped(CListCtrlEx* list, int row);
