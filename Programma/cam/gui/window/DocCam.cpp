/*
 * Makes, fills and opens the drawing behind a CAM window. A new document either takes over a curve
 * list left in the application object or asks for stock and unit values and builds an empty
 * project from them. Both ways end in the same closing steps: hatch styles, print layouts, view
 * rectangle. Opening goes through LoadFile and then publishes the drawing's tolerance to the
 * program. The document also lists its views as bare pointers, which it does not own.
 */
#include "cam/gui/window/DocCam.h"

#include "app/TavroFoamApp.h"
#include "cam/gui/window/NewCamProjectDlg.h"
#include "cam/gui/window/ViewCam.h"
#include "cam/window/CamHandOver.h"
#include "cam/window/MaterialSetup.h"
#include "cam/window/NewCamProject.h"
#include "core/MessageService.h"
#include "core/Opzioni.h"
#include "core/ProgramContext.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/files/DocumentKind.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/ProgramHatchStyles.h"
#include "dxf/DxfDrawing.h"

#include <algorithm>

std::string g_strLastCamPath;

namespace {

enum : int { IDS_UNTITLED = 61443, IDS_INVALID_FORMAT = 62634 };

// The local static is built on first use, so an asker can be set even while other statics are
// still being initialised.
CDocCam::NewProjectAsker& Asker()
{
    static CDocCam::NewProjectAsker asker;
    return asker;
}

bool AskNewProject(CNewCamProjectValues& values, double& unitFactor, std::string& unitName,
                   std::string& unitAbbreviation)
{
    if (Asker())
        return Asker()(values, unitFactor, unitName, unitAbbreviation);
    CNewCamProjectDlg dialog;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only after OK, so a cancelled dialog leaves the caller's defaults as they were.
    values = dialog.m_values;
    unitFactor = dialog.m_dUnitFactor;
    unitName = dialog.m_strUnitName;
    unitAbbreviation = dialog.m_strUnitAbbrev;
    return true;
}

} // namespace

void CDocCam::SetNewProjectAsker(NewProjectAsker asker)
{
    Asker() = std::move(asker);
}

CDocCam::CDocCam() : CDocCad(std::make_unique<CCamDrawing>()) {}

CDocCam::~CDocCam()
{
    if (m_pDxf)
        m_pDxf->Close();
}

// The unchecked cast holds because the constructor hands the base class a CCamDrawing.
CCamDrawing* CDocCam::GetCamDrawing() const
{
    return static_cast<CCamDrawing*>(GetDrawing());
}

bool CDocCam::ZipOnSave() const
{
    return g_Opzioni.ZIPPA_CAM_FILE != 0;
}

void CDocCam::AddStockElement()
{
    ::AddStockElement(*GetCamDrawing());
}

void CDocCam::MakeProject(const CNewCamProjectValues& values, double unitFactor, const std::string& unitName,
                          const std::string& unitAbbreviation)
{
    CCamDrawing* drawing = GetCamDrawing();
    CDDKCurves* curves = drawing->GetCurves();
    curves->SetUnits(unitName, unitAbbreviation, unitFactor);
    curves->scale = 1.0;
    drawing->m_dStockWidth = values.width;
    drawing->m_dStockDepth = values.height;
    drawing->m_dStockThickness = values.thickness;
    drawing->m_nZOrigin = values.zOrigin;
    // The tolerance comes from the options, not from values.tolerance. The dialog's OnOK has
    // stored it there by now; an asker set through SetNewProjectAsker has to do the same if its
    // tolerance is to count.
    drawing->m_dTolerance = g_Opzioni.TollUnits;
    // Must be set before the stock element is added, since that element is a region over this
    // rectangle.
    drawing->m_rcStock = StockRectangle(values.width, values.height, values.xOrigin, values.yOrigin);
    AddStockElement();
}

bool CDocCam::OnNewDocument()
{
    CTavroFoamApp* app = GetTavroFoamApp();
    if (app && app->m_pNewDocData) {
        if (!NewFromHandOver())
            return false;
    } else {
        CNewCamProjectValues values;
        double unitFactor = 1.0;
        std::string unitName = "millimeter", unitAbbreviation = "mm";
        if (!AskNewProject(values, unitFactor, unitName, unitAbbreviation))
            return false;
        std::string title = LoadString(IDS_UNTITLED);
        std::replace(title.begin(), title.end(), ' ', '_');
        SetTitle(title);
        GetCamDrawing()->Attach("", nullptr);
        MakeProject(values, unitFactor, unitName, unitAbbreviation);
        // Cleared last, so that nothing done while making the project counts as a change.
        SetModifiedFlag(false);
        GetCamDrawing()->m_nChangesSinceSave = 0;
    }
    // Regions get the hatch styles a CAD drawing offers.
    AddProgramHatchStyles(*GetCamDrawing()->GetCurves());
    int32_t layoutId = 0;
    GetCamDrawing()->GetCurves()->FindPrintLayouts(&layoutId, GetCamDrawing());
    GetCamDrawing()->m_rcView = m_rcDoc;
    return true;
}

bool CDocCam::NewFromHandOver()
{
    CTavroFoamApp* app = GetTavroFoamApp();
    auto* list = static_cast<CDDKCurves*>(app->m_pNewDocData);
    const auto* handOver = static_cast<const CCamHandOverSettings*>(app->m_pNewDocSource);
    // Both pointers are cleared before anything can fail, so the next new document does not take
    // up the same list again.
    app->m_pNewDocData = nullptr;
    app->m_pNewDocSource = nullptr;
    if (!handOver) {
        // The list has left the application object, so without settings to build from it is freed
        // here.
        delete list;
        return false;
    }
    CWaitCursor wait;
    SetTitle(app->m_strNewDocTitle);
    CCamDrawing* drawing = GetCamDrawing();
    drawing->Attach(app->m_strNewDocTitle, nullptr);
    const bool inches = g_pUnitsDialog && g_pUnitsDialog->IsInches();
    // The stock step goes in as a callback, which leaves its place in the build to the builder.
    BuildHandOverProject(*drawing, list, *handOver, inches, [this] { AddStockElement(); });
    // Unlike a project from the dialog, this one starts out as changed.
    SetModifiedFlag(true);
    drawing->m_nChangesSinceSave = 1;
    return true;
}

bool CDocCam::LoadFile(std::string& path, int mode)
{
    SetPathName(path);
    SetTitle(path);
    bool result = false;
    if (DocumentKindToOpen(path) == EDocumentKind::camDrawing)
        result = GetCamDrawing()->OpenFile(path, mode != 0, 0);
    else
        AfxMessageBox(IDS_INVALID_FORMAT, MB_ICONERROR);
    m_nDocFlag = result;
    return result;
}

bool CDocCam::OnOpenDocument(std::string& path)
{
    // LoadFile takes the path by reference, so it works on a copy, which goes back to the caller
    // whether or not loading succeeded.
    std::string opened = path;
    const bool result = LoadFile(opened, 1);
    g_strLastCamPath = opened;
    if (result) {
        // Options and program context both hold the tolerance and are set together, here and in
        // the new-project dialog.
        g_Opzioni.TollUnits = GetCamDrawing()->m_dTolerance;
        ProgramContext().GeometricTolerance = GetCamDrawing()->m_dTolerance;
    }
    path = opened;
    return result;
}

CViewCam* CDocCam::FindCamView() const
{
    CViewCam* last = nullptr;
    for (CViewCam* view : m_camViews) {
        if (view->IsInActiveFrame())
            return view;
        last = view;
    }
    return last;
}

void CDocCam::RefreshAllCamViews()
{
    // The loop walks the live list, so RefreshView must not add or remove views of this document.
    for (CViewCam* view : m_camViews)
        view->RefreshView(true);
}

void CDocCam::AddCamView(CViewCam* view)
{
    if (std::find(m_camViews.begin(), m_camViews.end(), view) == m_camViews.end())
        m_camViews.push_back(view);
}

// A view has to be removed before it is destroyed, or RefreshAllCamViews and FindCamView would
// follow a dangling pointer. Removing an unlisted view does nothing.
void CDocCam::RemoveCamView(CViewCam* view)
{
    m_camViews.erase(std::remove(m_camViews.begin(), m_camViews.end(), view), m_camViews.end());
}
