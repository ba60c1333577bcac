/*
 * Runs the print layout sheet as an in-place editor: the pages write straight into the layout's
 * print data, and a copy taken on opening is what Cancel puts back. The constructor makes the five
 * pages but adds only the first itself; UpdatePages adds those that suit the full drawing and
 * raster flags, and has to run again when either flag changes.
 */
#include "app/PrintLayoutSheet.h"

#include "app/PrintLayoutPages.h"
#include "app/PrinterSettingsRecord.h"
#include "app/TavroFoamApp.h"
#include "drawing/element/Element.h"
#include "drawing/element/PrintLayout.h"
#include "ui/ControlId.h"

#include <QTabWidget>

CPrintLayoutData* CPrintLayoutTarget::Data() const
{
    return layout ? layout->GetPrintLayout() : nullptr;
}

void CPrintLayoutTarget::UpdateFrame() const
{
    if (layout)
        layout->UpdatePrintLayout(entities, canvas);
}

CStampaSheet::CStampaSheet(CElement* layout, int allowPick, CDDKCurves* entities, CDrawCanvas* canvas,
                           QWidget* parent)
    : CContextPropertySheet(478, parent), m_target{layout, allowPick, entities, canvas}
{
    m_page1 = std::make_unique<CStampaPage1>(m_target, *this);
    m_page2 = std::make_unique<CStampaPage2>(m_target);
    m_page3 = std::make_unique<CStampaPage3>(m_target);
    m_page4 = std::make_unique<CStampaPage4>(m_target);
    m_page5 = std::make_unique<CStampaPage5>(m_target);
    // Without print data no page is added, because CStampaPage::Layout() dereferences Data()
    // unchecked.
    CPrintLayoutData* edited = m_target.Data();
    if (!edited)
        return;
    // Copied before the frame is built below, so that Cancel covers that step too.
    m_original = std::make_unique<CElement>();
    m_original->Copy(*layout);
    if (allowPick == 0 && !edited->printToRaster)
        if (CTavroFoamApp* app = GetTavroFoamApp())
            app->SelectPrinter(PrinterSettingsDeviceName(edited->printerSettings.data()), true);
    if (edited->printFullDrawing)
        layout->BuildPrintLayoutFrame(entities, nullptr);
    AddPage(m_page1.get());
    UpdatePages();
}

// The pages are owned here and go before the tabs that show them: the tabs
// must not report them as the current page while they go.
CStampaSheet::~CStampaSheet()
{
    if (QTabWidget* tabs = GetTabControl())
        tabs->blockSignals(true);
}

void CStampaSheet::UpdatePages()
{
    const CPrintLayoutData* edited = m_target.Data();
    if (!edited)
        return;
    // Removed from the end while the first page stays, since its check boxes trigger this call. An
    // area sent to a printer gives pages 1, 2, 3 and 4, a full drawing on raster 1 and 5.
    while (GetPageCount() > 1)
        RemovePage(GetPageCount() - 1);
    if (!edited->printFullDrawing)
        AddPage(m_page2.get());
    if (edited->printToRaster)
        AddPage(m_page5.get());
    else {
        AddPage(m_page3.get());
        AddPage(m_page4.get());
    }
    if (!edited->printFullDrawing)
        m_page2->SetPickGraphically(1);
}

void CStampaSheet::reject()
{
    CContextPropertySheet::reject();
    if (result() == IDCANCEL && m_original)
        m_target.layout->Copy(*m_original);
}

bool CStampaSheet::OnInitDialog()
{
    CContextPropertySheet::OnInitDialog();
    if (QWidget* apply = GetDlgItem(this, ID_APPLY_NOW))
        apply->hide();
    return true;
}
