/*
 * Arranges a tabbed or wizard sheet as it grows. OnInitDialog records the designed geometry as
 * minimum size, anchors and page margins, so it must run before any repositioning; m_bInitialized
 * holds resizes back until then. Afterwards a resize moves the grip and runs the layout, which
 * asks FillCallbackEntry for the page active at that moment.
 */
#include "ui/ResizableSheet.h"

#include "ui/ContextPropertyPage.h"
#include "ui/ControlId.h"

#include <QEvent>
#include <QTabWidget>

CResizableSheet::CResizableSheet(unsigned caption, QWidget* parent, unsigned selectPage)
    : CContextPropertySheet(caption, parent, selectPage)
{
    CreateGrip();
}

CResizableSheet::~CResizableSheet() = default;

bool CResizableSheet::OnInitDialog()
{
    bool result = CContextPropertySheet::OnInitDialog();
    SetMinTrackSize(size());
    FillMinMaxInfo(this);
    PlaceGrip();

    if (IsWizardMode())
        AddAnchor(GetDlgItem(this, IDC_WIZARD_DIVIDER), AnchorBottomLeft, AnchorBottomRight);
    else
        AddAnchor(GetTabControl(), AnchorTopLeft, AnchorBottomRight);
    // Runs last in the layout, even though the buttons below are anchored later.
    AddLayoutCallback(kActivePageCallback);

    if (QWidget* page = GetActivePage()) {
        const QRect layout = GetLayoutRect();
        const QRect pageRect = page->geometry();
        m_nPageMarginLeft = pageRect.left() - layout.left();
        m_nPageMarginTop = pageRect.top() - layout.top();
        // Right and bottom margins are negative for a page inside the layout: one ending at 390 in
        // a width of 400 gives -10, so at width 500 it ends at 490.
        m_nPageMarginRight = pageRect.left() + pageRect.width() - (layout.left() + layout.width());
        m_nPageMarginBottom = pageRect.top() + pageRect.height() - (layout.top() + layout.height());
    }
    for (int id : {int(IDOK), int(IDCANCEL), int(ID_APPLY_NOW), int(IDHELP), int(ID_WIZBACK), int(ID_WIZNEXT),
                   int(ID_WIZFINISH)}) {
        if (QWidget* button = GetDlgItem(this, id))
            AddAnchor(button, AnchorBottomRight);
    }
    m_bInitialized = true;
    return result;
}

void CResizableSheet::OnPageActivated()
{
    // A page activated after a resize may not have been through that layout, so it is placed now.
    if (m_bInitialized)
        RepositionControls();
}

bool CResizableSheet::FillCallbackEntry(LayoutEntry& entry)
{
    // On tabs the tab control sizes its pages itself.
    if (entry.callbackId != kActivePageCallback || !IsWizardMode() || !GetActivePage())
        return false;
    entry.control = GetActivePage();
    entry.topLeft = AnchorTopLeft;
    entry.bottomRight = AnchorBottomRight;
    entry.topLeftMargin = QPoint(m_nPageMarginLeft, m_nPageMarginTop);
    entry.bottomRightMargin = QPoint(m_nPageMarginRight, m_nPageMarginBottom);
    return true;
}

void CResizableSheet::resizeEvent(QResizeEvent* event)
{
    CContextPropertySheet::resizeEvent(event);
    if (!m_bInitialized)
        return;
    PlaceGrip();
    RepositionControls();
}

void CResizableSheet::changeEvent(QEvent* event)
{
    CContextPropertySheet::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::LayoutDirectionChange)
        PlaceGrip();
}
