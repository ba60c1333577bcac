/*
 * Runs the two export wizards for a project given by name, one producing drawings and one milling
 * jobs. Both first load and check the project through PrepareProject, then give the wizard a set
 * of callbacks through which it passes finished curves to the application as new documents. The
 * project and the callbacks live on the stack, so they last until the modal wizard has closed.
 */
#include "app/PartsExport.h"

#include "app/PaperSizeList.h"
#include "app/TavroFoamApp.h"
#include "cam/window/CamHandOver.h"
#include "core/MessageService.h"
#include "core/WaitCursor.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/gui/export/ExportCamWizardSheet.h"
#include "fuselage/gui/export/ExportWizardSheet.h"
#include "fuselage/project/Progetto.h"

namespace {

constexpr int kNoFormers = 64467;

// The project loaded and prepared; false, with message 64467 when it has no
// former, when it cannot be used.
bool PrepareProject(CProgetto& project)
{
    // An unreadable project has said why.
    if (project.IsUnreadable())
        return false;
    {
        // The inner block ends the wait cursor before the message box below can open.
        CWaitCursor wait;
        if (!project.PrepareForOutput())
            return false;
    }
    // Checked only after PrepareForOutput has succeeded. An empty set of formers is reported here,
    // while a failed preparation just returns false.
    if (project.GetWorkingFormers()->GetCount() == 0) {
        AfxMessageBox(kNoFormers, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

} // namespace

bool RunPartsDrawingExport(const std::string& projectName, QWidget* parent)
{
    CProgetto project(projectName);
    if (!PrepareProject(project))
        return false;
    // Shared by the two paper callbacks, which hold copies of the pointer, so the list lives as
    // long as either callback does. Both must use the same list, because combo items store
    // positions in it.
    auto papers = std::make_shared<CPaperSizeList>();
    papers->Load();
    CExportWizardSheet::Services services;
    services.fillPapers = [papers](QComboBox* combo, double minWidth, double minHeight) {
        // The true limits the choice to formats flagged as commonly used.
        papers->FillFittingCombo(combo, true, minWidth, minHeight);
    };
    services.selectedPaper = [papers](const QComboBox* combo, std::string& name, double& width,
                                      double& height, uint8_t& rotated) {
        return papers->GetSelection(combo, name, width, height, rotated);
    };
    services.handOver = [](const std::string& title, CDDKCurves* list, const CDoubleRect& extents) {
        if (CTavroFoamApp* app = GetTavroFoamApp())
            app->NewCadDocumentFrom(title, list, std::string(), &extents);
    };
    CExportWizardSheet wizard(project, services, parent);
    wizard.exec();
    // The result comes from the wizard's finished flag and not from the value exec() returns.
    return wizard.finished != 0;
}

bool RunPartsMillingExport(const std::string& projectName, QWidget* parent)
{
    CProgetto project(projectName);
    if (!PrepareProject(project))
        return false;
    CExportCamWizardSheet::Services services;
    services.handOver = [](const std::string& title, CDDKCurves* list, const CExportCamSettings& settings) {
        // Converted into a local because the document call takes an address; that address is good
        // only until this callback returns.
        CCamHandOverSettings handOver = settings.ToHandOver();
        // With no application there is nothing to receive the curve list, so it is deleted here.
        if (CTavroFoamApp* app = GetTavroFoamApp())
            app->NewCamDocumentFrom(title, list, &handOver);
        else
            delete list;
    };
    CExportCamWizardSheet wizard(project, services, parent);
    wizard.exec();
    return wizard.Settings().finished != 0;
}
