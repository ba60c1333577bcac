#pragma once

#include "ui/ResizableDialog.h"

#include <functional>
#include <memory>
#include <string>

class CCadDrawing;
class CChildCadViewer;
class CProgetto;
class QCheckBox;
class QTreeWidget;

// "Projects management" (dialog 130): the projects of the projects folder
// with their descriptions and a preview of the selected one's drawing; from
// here a project is deleted, cloned, packed into a ".tvfp" archive or
// unpacked from one, and reported; its parts are drawn, milled, shown in 3D
// and cut in foam from here.
class CArchivioDlg : public CResizableDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 130 };
    enum : int {
        IDC_LIST = 1000,
        IDC_NEW = 1001,
        IDC_MODIFY = 1002,
        IDC_PLACEHOLDER = 1010,
        IDC_EXPORT = 1020,
        IDC_VIEW3D_EXTERNAL = 1079,
        IDC_VIEW3D_ALL = 1082,
        IDC_VIEW3D_BLOCKS = 1083,
        IDC_REPORT = 1085,
        IDC_DELETE = 1106,
        IDC_CLONE = 1107,
        IDC_DRAW_PARTS = 1151,
        IDC_CUT_PARTS = 1152,
        IDC_SHOW_PREVIEW = 1153,
        IDC_CUT_WING_SLOT = 1154,
        IDC_CUT_CANOPY_SLOT = 1155,
        IDC_EXPORT_MOULD = 1160,
        IDC_CUT_BLOCKS = 1222,
        IDC_IMPORT = 2175,
    };

    explicit CArchivioDlg(QWidget* parent = nullptr);
    ~CArchivioDlg() override;

    // The list refilled from the disk, the named project selected (else the first).
    void FillProjectList(const std::string& select);
    std::string GetSelectedProjectName() const;
    void SelectProject(const std::string& name);
    void UpdateButtons();
    void UpdatePreview();

    // The project wizard for a new project, or for the selected one.
    void OnNewProject();
    void OnModifyProject();
    void OnDeleteProject();
    void OnCloneProject();
    void OnExportProject();
    void OnDrawParts();
    void OnCutParts();
    void OnCutBlocks();
    void OnCutWingSlot();
    void OnCutCanopySlot();
    void OnImportProject();
    // The archive to import (tests name it; the user chooses it).
    void ImportProjectFile(const std::string& path);
    void OnCreateReport();
    // The selected project brought up to date and shown in the 3D Preview:
    // its external shape, its foam blocks after the main cut, or the blocks
    // with every element.
    void OnView3DExternal();
    void OnView3DBlocks();
    void OnView3DAll();
    void OnExportMould();
    void OnShowPreview();

    CChildCadViewer* GetPreview() const { return m_preview; }
    CCadDrawing* GetPreviewDrawing() const { return m_pDrawing.get(); }
    QTreeWidget* GetList() const { return m_list; }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PlacePreview();
    // The selected project loaded and brought up to date, then the command on it.
    void WithPreparedProject(const std::function<void(CProgetto&)>& command);
    // The slot wizard of the selected project, refused when it has no such slot.
    void RunSlotWizard(bool wing);

    QTreeWidget* m_list = nullptr;
    QCheckBox* m_showPreview = nullptr;
    CChildCadViewer* m_preview = nullptr;
    std::unique_ptr<CCadDrawing> m_pDrawing;
    int m_bShowPreview = 0;
    double m_dSavedTolerance = 0.0;
};

// Shows the dialog modally (start-up and command 32771).
void RunProjectsManager(QWidget* parent);
