#pragma once

#include "cam/records/Tool.h"
#include "cam/values/ToolDatabase.h"
#include "ui/ContextDialog.h"

class CCamPicture;
class CFontStatic;
class CTreeCtrlEx;
class QLabel;
class QTreeWidgetItem;

// Dialog 513, the tool database: the tree of groups and tools of the
// current ".too" file, a description of the selected node and the commands
// that add, edit, copy, delete, import and save nodes or switch files. OK
// saves the tree to the current file (never over a file that did not read);
// Cancel drops every change since the last save. In selection mode OK reads
// "&Select" and hands back the selected tool in m_selectedTool.
class CToolDatabaseDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 513,
        IDC_TREE = 2160,
        IDC_ADD_GROUP = 2161,
        IDC_ADD_TOOL = 2162,
        IDC_EDIT = 1021,
        IDC_DELETE = 1106,
        IDC_COPY = 2165,
        IDC_IMPORT = 2175,
        IDC_SAVE_AS = 2182,
        IDC_BROWSE = 1936,
        IDC_FILE = 2183,
        IDC_TITLE = 1002,
        IDC_NOTES_TITLE = 2166,
        IDC_TOOL_NOTES = 2167,
        IDC_TYPE_TITLE = 2168,
        IDC_GROUP_NOTES = 2169,
        IDC_DEFAULTS_TITLE = 2170,
        IDC_PICTURE = 1010,
    };
    // The tree's item value of its root.
    static constexpr int kRootValue = 999;

    // Reads the current file named by the settings ("Cam",
    // "ActualFileNameToolsDB", by default Default.too in the tools folder).
    explicit CToolDatabaseDlg(QWidget* parent = nullptr);

    CToolDatabase m_db;
    int m_bSelectMode = 0;
    CTool m_selectedTool;

    CTreeCtrlEx* Tree() const { return m_tree; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    // The file dialogs of Import, Save as and Browse; empty on Cancel.
    virtual std::string ChooseDatabaseFile(bool save);

private:
    void RebuildTree();
    void InsertNodes(QTreeWidgetItem* parent, CToolList& list);
    QTreeWidgetItem* InsertNode(QTreeWidgetItem* parent, CTool& node);
    static int IndexAmongSiblings(const QTreeWidgetItem* item);
    CTool* NodeOfItem(const QTreeWidgetItem* item, bool parent);
    QTreeWidgetItem* SelectedItem() const;
    CTool* GetSelectedNode(bool parent);
    CToolList& GetTargetList(bool parent);
    void UpdateButtons();
    void ShowSelection();
    void SetItemLook(QTreeWidgetItem* item, const CTool& node);

    void OnAddGroup();
    void OnAddTool();
    void OnEdit();
    void OnDelete();
    void OnCopy();
    void OnImport();
    void OnSaveAs();
    void OnBrowse();

    CTreeCtrlEx* m_tree;
    CCamPicture* m_picture;
    CFontStatic* m_titles[4];
    QLabel* m_lblFile;
    int m_bInitialised = 0;
};
