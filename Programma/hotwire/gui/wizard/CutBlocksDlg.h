#pragma once

#include "ui/ContextDialog.h"

#include <vector>

class CProgetto;
class QTreeWidget;

// Dialog 164: the blocks of a prepared project with their formers,
// positions, size and length; selection helpers, the 3D preview of all or
// of the selected blocks, and the block-cutting wizards.
class CCutBlocksDlg : public CContextDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 164,
        IDC_BLOCK_LIST = 1046,
        IDC_RUN_BLOCKS_WIZARD = 1223,
        IDC_RUN_BLOCK_WIZARD = 1224,
        IDC_SELECT_ALL = 1251,
        IDC_SELECT_COMPATIBLE = 1252,
        IDC_UNSELECT_ALL = 1253,
        IDC_PREVIEW_ALL = 1020,
        IDC_PREVIEW_SELECTED = 1021,
    };
    explicit CCutBlocksDlg(QWidget* parent = nullptr);

    CProgetto* m_pProgetto = nullptr;

    void FillBlockList();
    void EnableButtons();
    void OnSelectCompatible();
    void ShowBlocksPreview(bool onlySelected);
    QTreeWidget* GetList() const { return m_list; }
    // The item data (front former index) of the selected rows, in list order.
    std::vector<int> GetSelectedBlocks() const;
    std::vector<int> GetSelectedRows() const;
    // False, after 64493, when the selected blocks differ in length by more than 1 mm.
    bool CanRunBlocksWizard() const;
    void OnRunBlocksWizard();
    void OnRunBlockWizard();

protected:
    bool OnInitDialog() override;

private:
    void SelectAll(bool select);
    QTreeWidget* m_list;
};

// The dialog for a project prepared for output.
void RunCutBlocksDialog(CProgetto& project, QWidget* parent);
