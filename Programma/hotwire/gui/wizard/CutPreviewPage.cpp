/*
 * Lays a CAD viewer over a hidden placeholder control and feeds it from a drawing the page owns.
 * Derived pages draw into the list from GetPreviewList and then call FitPreview, while resizing
 * moves the viewer along with the placeholder.
 */
#include "hotwire/gui/wizard/CutPreviewPage.h"

#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "ui/ControlId.h"

CCutPreviewPage::CCutPreviewPage(unsigned idd, QWidget* parent)
    : CResizablePage(idd, 0, parent), m_pDrawing(std::make_unique<CCadDrawing>())
{
    m_pDrawing->Attach(std::string(), nullptr);
    m_preview = new CChildCadViewer(this);
    SetCtrlId(m_preview, IDC_VIEWER);
    m_nUserHelpLine = m_preview->m_bShowHelpLine;
    m_preview->m_bShowHelpLine = 0;
    m_preview->m_bShowCoordinates = 1;
}

CCutPreviewPage::~CCutPreviewPage()
{
    // The viewer is a Qt child and outlives the m_pDrawing member, so it must let go of the
    // drawing first.
    m_preview->SetDrawing(nullptr);
    // The viewer stores its help-line choice when it closes: keep the user's.
    m_preview->m_bShowHelpLine = m_nUserHelpLine;
}

CDDKCurves* CCutPreviewPage::GetPreviewList() const
{
    return m_pDrawing->GetCurves();
}

bool CCutPreviewPage::OnInitDialog()
{
    CResizablePage::OnInitDialog();
    if (QWidget* placeholder = GetDlgItem(this, IDC_PLACEHOLDER)) {
        placeholder->setVisible(false);
        // Though hidden, the placeholder is anchored to both corners, so its geometry keeps
        // supplying the viewer's rectangle.
        AddAnchor(placeholder, AnchorTopLeft, AnchorBottomRight);
    }
    if (!m_preview->GetViewDrawing())
        m_preview->SetDrawing(m_pDrawing.get());
    PlacePreview();
    return true;
}

void CCutPreviewPage::PlacePreview()
{
    if (QWidget* placeholder = GetDlgItem(this, IDC_PLACEHOLDER))
        m_preview->setGeometry(placeholder->geometry());
}

void CCutPreviewPage::FitPreview()
{
    // Without a drawing or curve list the extents are skipped, but fitting and repainting still
    // run.
    if (CCadDrawing* shown = m_preview->GetViewDrawing(); shown && shown->GetCurves())
        shown->GetCurves()->RecalcExtents(false);
    m_preview->FitToWindow();
    m_preview->update();
}

void CCutPreviewPage::RedrawPreview()
{
    m_preview->viewport()->update();
}

void CCutPreviewPage::resizeEvent(QResizeEvent* event)
{
    CResizablePage::resizeEvent(event);
    PlacePreview();
    m_preview->FitToWindow();
}
