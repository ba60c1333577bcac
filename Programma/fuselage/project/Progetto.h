#pragma once

#include "drawing/files/UndoManager.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/CanopySlot.h"
#include "fuselage/parts/SparList.h"
#include "fuselage/parts/WingSlot.h"
#include "preview3d/Scene3D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCadDrawing;
class CUndoState;

// The wizard sheet a project is shown in, as the project sees it when the
// user closes the sheet.
class IProjectWizardHost
{
public:
    virtual ~IProjectWizardHost() = default;
    // 0-based; the last of the eleven pages is kProjectLastPage.
    virtual int GetActivePageIndex() const = 0;
    // What the active page's Next does: commit it and recompute the project
    // up to the next page.
    virtual void CommitActivePage() = 0;
};

// Pixel positions and sizes of the project's pictures.
struct CPixelPoint {
    int32_t x = 0;
    int32_t y = 0;
};
struct CPixelSize {
    int32_t cx = 0;
    int32_t cy = 0;
};

// One fuselage project: its outlines, formers, sheeting, spars, the project
// drawing, the 3D scene and the undo buffer of the formers. It lives for one
// command of the "Projects management" dialog: built from its folder (a
// name) or new (an empty name), used with or without the wizard, destroyed
// when the command ends. Members stored under a settings key bear its name.
class CProgetto : public CFormerHost
{
public:
    static constexpr int kProjectLastPage = 10;

    explicit CProgetto(const std::string& name);
    ~CProgetto() override;
    CProgetto(const CProgetto&) = delete;
    CProgetto& operator=(const CProgetto&) = delete;

    // TRUE lets the wizard close: asks to save a modified project (64439),
    // and whether to leave anyway when the save failed (64610).
    int ConfirmClose();

    // --- the folder (ProgettoFolder.cpp): the records of the formers and spars ---
    // The project's folder: the projects folder, the trimmed name and '/'.
    static std::string GetProjectFolder(const std::string& name);
    void ReadFolder();
    int WriteFolder();
    // Message 64073 without a name, else the folder is written; FALSE when
    // nothing was saved.
    int SaveWithChecks();
    static void ClearTempProjectFolder();

    // --- the drawing and its outlines (ProgettoDrawing.cpp, ProgettoOutlines.cpp) ---
    // A new drawing with the eight layers and the outlines of "Default.dfo"
    // in the outline templates folder, else the built-in ones.
    int CreateDrawing();
    // An entity list when the drawing has none and the eight project layers.
    static void EnsureDrawingLayers(CCadDrawing* drawing);
    // True when the drawing has the four outline layers.
    static int HasOutlineLayers(CCadDrawing* drawing);
    // "FORMERS", "CONTROL_LINES", "WING_SLOTS" and "CANOPY_SLOTS" emptied.
    static void ClearComputedLayers(CCadDrawing* drawing);
    // The side (top) outline layers replaced by those of a template file;
    // 64099 for a drawing without the four outline layers. The drawing is
    // unchanged on any failure.
    int ImportSideOutlines(const std::string& path);
    int ImportTopOutlines(const std::string& path);
    // The outlines fitted to the pictures' nose and tail (ten fittings at
    // the tolerance 0.5).
    int RefineSideOutlines(int keepAspect);
    int RefineTopOutlines(int keepAspect);
    // A copy of the project drawing saved as a template.
    int ExportOutlines(const std::string& path);
    // AltezzaApproxMM and LarghezzaApproxMM from the drawn outlines, cut to 0.01 mm.
    void MeasureOutlineSizes();
    // The four outline sets from the drawing's layers, moved to the nose.
    int CreaCurveRenderedOutlines(int reportError);
    // The formers of the list as a row on "FORMERS" (recomputed first when asked).
    int DrawFormerLayers(COrdinataList* list, int recompute, int index);
    void SelectFormersInDrawing(int layerOn, int select);
    // The lowest bottom and highest top of the working formers' outlines.
    void GetFormersRange(double& lowest, double& highest);
    // Writes a drawing with the project layers and the built-in outlines:
    // the outline template the program ships.
    static bool WriteDefaultOutlineTemplate(const std::string& path);

    // --- the 3D preview scene (ProgettoScene.cpp) ---
    // The scene groups k to 7 emptied (found by their names).
    void ClearPreviewStepsFrom(int k);

    // --- working formers and messages (ProgettoFormers.cpp) ---
    // The working list rebuilt from the stored one (ghosts only when asked);
    // the settings the later pages keep on working formers stay with the
    // former of the same Id.
    void RestoreFormersForEditing(int withGhosts);
    // Those settings back into the stored former of the same Id.
    void WriteBackWorkingFormers();
    void ClearFormerMessages() override;
    void AddFormerMessage(const std::string& text, int formerIndex) override;
    void AddFormerMessageId(int stringId, int formerIndex) override;
    CDDKCurves* GetDrawingList() override;
    CSparList* GetSpars() override { return &m_Spars; }
    COrdinataList* GetWorkingFormers() override { return &m_OrdinateWork; }
    CWingSlotList* GetWingSlots() override { return &m_WingSlots; }
    int PrepareWingSlots(bool progress) override;
    std::string GetFilesFolder() const override { return GetProjectFolder(m_strName); }
    void InvalidateFormerSteps(int step);
    // One closed polyline of a side panel: the lower points, the upper ones
    // backwards, the first lower point again; both lists emptied.
    void CloseSidePanelOutline(CPointList& lower, CPointList& upper);

    IProjectWizardHost* m_pWizardHost = nullptr;
    int32_t m_bNewProject = 0;
    std::string m_strLoadedName;
    int32_t m_nLastDirection = 0; // +1 forward, -1 back
    std::string m_strName;
    std::string Descrizione;
    double AltezzaApproxMM = 150.0;
    double LarghezzaApproxMM = 100.0;
    // Nose and tail on the side and top pictures; the composed full view.
    CPixelPoint Punto1ImmagineSidePixel;
    CPixelPoint Punto2ImmagineSidePixel;
    CPixelPoint Punto1ImmagineTopPixel;
    CPixelPoint Punto2ImmagineTopPixel;
    int32_t x1ImmagineFullPixel = 0;
    int32_t x2ImmagineFullPixel = 0;
    int32_t yImmagineFullSidePixel = 0;
    int32_t yImmagineFullTopPixel = 0;
    CPixelSize ImmagineFullSizePixel;
    double x1ImmagineFullMM = 0.0;
    double x2ImmagineFullMM = 0.0;
    double yImmagineFullSideMM = 0.0;
    double yImmagineFullTopMM = 0.0;
    std::unique_ptr<CCadDrawing> m_pDrawing;
    COrdinataList m_Ordinate;     // as stored, ghosts included
    COrdinataList m_OrdinateWork; // what the computations run on
    CSparList m_Spars;
    CWingSlotList m_WingSlots;
    CCanopySlotList m_CanopySlots;
    CDDKCurves m_SideFromFormers;
    CDDKCurves m_SidePanels; // the developed side panels
    int32_t m_bFormerImagesChanged = 0;
    int32_t m_bLogFormerMessages = 1;
    int32_t m_bSaved = 0;
    int32_t m_bModified = 0;
    int32_t ExpertMode = 0;
    CScene3D m_Scene3D;
    CUndoManager m_Undo{10};
    std::unique_ptr<CUndoState> m_pUndoState;
    std::vector<std::string> m_Messages; // this run's computation messages

private:
    void Initialize();
};
