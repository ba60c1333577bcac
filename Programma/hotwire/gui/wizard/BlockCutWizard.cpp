/*
 * Builds and runs the five-page block-cutting wizard for one block or for several. The constructor
 * creates the matching data sheet and the pages that refer to it, then adds the pages in order.
 * The two run functions keep the wizard on the stack, so its destructor has stored the controller
 * choices before their caller gets the result.
 */
#include "hotwire/gui/wizard/BlockCutWizard.h"

#include "hotwire/cut/CutBlockSheet.h"
#include "hotwire/cut/CutBlocksSheet.h"
#include "hotwire/gui/wizard/BlockPage1.h"
#include "hotwire/gui/wizard/BlockPage2.h"
#include "hotwire/gui/wizard/BlockPage3.h"
#include "hotwire/gui/wizard/BlockPage4.h"
#include "hotwire/gui/wizard/BlockPage5.h"
#include "hotwire/gui/wizard/SlotCutWizard.h"

namespace {
constexpr unsigned kWizardCaption = 112; // "Wizard"
}

CBlockCutWizard::CBlockCutWizard(CProgetto& project, bool multi, const std::vector<int>& blocks,
                                 const std::vector<int>& rows, QWidget* parent)
    : CResizableSheet(kWizardCaption, parent)
{
    SetWizardMode();
    if (multi) {
        auto sheet = std::make_unique<CCutBlocksSheet>(&project);
        // The sheet gets its blocks and rows before any page is constructed with a reference to
        // it.
        sheet->m_Blocks = blocks;
        sheet->m_ListRows = rows;
        m_page1 = std::make_unique<CCutBlocksPage1>(*sheet);
        m_page2 = std::make_unique<CCutBlocksPage2>(*sheet);
        m_page3 = std::make_unique<CCutBlocksPage3>(*sheet);
        m_page4 = std::make_unique<CCutBlocksPage4>(*sheet);
        m_page5 = std::make_unique<CCutBlocksPage5>(*sheet);
        // Moving the pointer hands over ownership but leaves the sheet at its address, so the
        // references held by the pages stay valid.
        m_model = std::move(sheet);
    } else {
        auto sheet = std::make_unique<CCutBlockSheet>(&project);
        // Only the first entry counts here: {4, 7} cuts block 4, and an empty list falls back to
        // 0.
        sheet->m_nBlock = blocks.empty() ? 0 : blocks.front();
        sheet->m_nListRow = rows.empty() ? 0 : rows.front();
        m_page1 = std::make_unique<CCutBlockPage1>(*sheet);
        m_page2 = std::make_unique<CCutBlockPage2>(*sheet);
        m_page3 = std::make_unique<CCutBlockPage3>(*sheet);
        m_page4 = std::make_unique<CCutBlockPage4>(*sheet);
        m_page5 = std::make_unique<CCutBlockPage5>(*sheet);
        m_model = std::move(sheet);
    }
    // The order of this list is the order of the wizard's pages. The casts bring the different
    // page types to the one type the list needs.
    for (CContextPropertyPage* page : {static_cast<CContextPropertyPage*>(m_page1.get()),
                                       static_cast<CContextPropertyPage*>(m_page2.get()),
                                       static_cast<CContextPropertyPage*>(m_page3.get()),
                                       static_cast<CContextPropertyPage*>(m_page4.get()),
                                       static_cast<CContextPropertyPage*>(m_page5.get())})
        AddPage(page);
}

// The choices are stored however the wizard was closed, and before the pages that hold them are
// destroyed. The pages then go from last to first while m_model still exists, because members are
// destroyed only after this body has run.
CBlockCutWizard::~CBlockCutWizard()
{
    m_page5->StoreControllerChoice();
    m_page4->StoreControllerChoice();
    m_page5.reset();
    m_page4.reset();
    m_page3.reset();
    m_page2.reset();
    m_page1.reset();
}

bool CBlockCutWizard::OnInitDialog()
{
    CResizableSheet::OnInitDialog();
    PlaceCuttingWizard(this);
    return true;
}

int RunCutBlockWizard(CProgetto& project, int block, int row, QWidget* parent)
{
    CBlockCutWizard wizard(project, false, {block}, {row}, parent);
    return wizard.DoModal();
}

int RunCutBlocksWizard(CProgetto& project, const std::vector<int>& blocks, const std::vector<int>& rows,
                       QWidget* parent)
{
    CBlockCutWizard wizard(project, true, blocks, rows, parent);
    return wizard.DoModal();
}
