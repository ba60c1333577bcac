/*
 * Runs the anchored layout on each page resize once OnInitDialog has set m_bInitialized; earlier
 * resizes leave the anchored controls alone.
 */
#include "ui/ResizablePage.h"

CResizablePage::CResizablePage(unsigned idd, unsigned caption, QWidget* parent)
    : CContextPropertyPage(idd, caption, parent)
{
}

bool CResizablePage::OnInitDialog()
{
    CContextPropertyPage::OnInitDialog();
    m_bInitialized = true;
    return true;
}

void CResizablePage::resizeEvent(QResizeEvent* event)
{
    CContextPropertyPage::resizeEvent(event);
    if (m_bInitialized)
        RepositionControls();
}
