#pragma once

#include "ui/ResizableSheet.h"

#include <memory>
#include <vector>

class CBlockCutSheet;
class CBlockPage1;
class CBlockPage2;
class CBlockPage3;
class CBlockPage4;
class CBlockPage5;
class CProgetto;

// The window of a block-cutting wizard: its model sheet (one half block,
// or several whole blocks in a slab) and its five pages.
class CBlockCutWizard : public CResizableSheet
{
    Q_OBJECT
public:
    // One block: the half of block `blocks[0]`; several: every block listed.
    CBlockCutWizard(CProgetto& project, bool multi, const std::vector<int>& blocks,
                    const std::vector<int>& rows, QWidget* parent = nullptr);
    // The controller choices go back to the settings file, page 4's last.
    ~CBlockCutWizard() override;

    CBlockCutSheet& GetModel() const { return *m_model; }
    CBlockPage1* GetPage1() const { return m_page1.get(); }
    CBlockPage2* GetPage2() const { return m_page2.get(); }
    CBlockPage3* GetPage3() const { return m_page3.get(); }
    CBlockPage4* GetPage4() const { return m_page4.get(); }
    CBlockPage5* GetPage5() const { return m_page5.get(); }

protected:
    bool OnInitDialog() override;

private:
    std::unique_ptr<CBlockCutSheet> m_model;
    std::unique_ptr<CBlockPage1> m_page1;
    std::unique_ptr<CBlockPage2> m_page2;
    std::unique_ptr<CBlockPage3> m_page3;
    std::unique_ptr<CBlockPage4> m_page4;
    std::unique_ptr<CBlockPage5> m_page5;
};

// The wizards run modally; the result of the sheet.
int RunCutBlockWizard(CProgetto& project, int block, int row, QWidget* parent);
int RunCutBlocksWizard(CProgetto& project, const std::vector<int>& blocks, const std::vector<int>& rows,
                       QWidget* parent);
