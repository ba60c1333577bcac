#pragma once

#include "cad/gui/DocCad.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCamDrawing;
class CDxfDrawing;
class CViewCam;
struct CNewCamProjectValues;

// The document of a CAM window: it owns the CAM drawing (stock block,
// curves to machine, toolpaths) and makes, opens and saves ".mk2" files.
// Saving, the question before closing, crash-recovery backups and the
// script guard (m_nScriptLocks) are the drawing document's.
class CDocCam : public CDocCad
{
public:
    CDocCam();
    ~CDocCam() override;

    // A project handed over by the parts-milling export, else one asked for
    // in the new-project dialog (false on Cancel).
    bool OnNewDocument() override;
    bool OnOpenDocument(std::string& path) override;
    bool LoadFile(std::string& path, int mode) override;

    CCamDrawing* GetCamDrawing() const;
    // The stock block as the project's first element, a region over the
    // stock rectangle with the options' fill.
    void AddStockElement();
    // The project the dialog describes, in its unit.
    void MakeProject(const CNewCamProjectValues& values, double unitFactor, const std::string& unitName,
                     const std::string& unitAbbreviation);

    // The view of the active window, else the last one, else null.
    CViewCam* FindCamView() const;
    void RefreshAllCamViews();
    void AddCamView(CViewCam* view);
    void RemoveCamView(CViewCam* view);
    const std::vector<CViewCam*>& GetCamViews() const { return m_camViews; }

    // The new-project dialog: the values in and out, unit factor and names
    // out; false on Cancel. Tests set their own; null restores the dialog.
    using NewProjectAsker = std::function<bool(CNewCamProjectValues& values, double& unitFactor,
                                               std::string& unitName, std::string& unitAbbreviation)>;
    static void SetNewProjectAsker(NewProjectAsker asker);

    std::unique_ptr<CDxfDrawing> m_pDxf;

protected:
    const char* FileExtension() const override { return "mk2"; }
    int SaveFilterStringId() const override { return 64038; }
    bool ZipOnSave() const override;

private:
    bool NewFromHandOver();
    std::vector<CViewCam*> m_camViews;
};

// The path of the CAM file last opened or switched to, for the crash log.
extern std::string g_strLastCamPath;
