// The project object: construction of a new or stored project, and the
// decision to close its wizard.
#include "fuselage/project/Progetto.h"

#include "core/MessageService.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/UndoState.h"

namespace {

constexpr int kSaveBeforeExit = 64439; // "You asked to exit the Wizard, do you want to save actual data?"
constexpr int kExitUnsaved = 64610;    // "The Project has not been saved, will you Exit anyway ..."

} // namespace

CProgetto::CProgetto(const std::string& name) : m_strName(name)
{
    Initialize();
    m_Ordinate.m_pOwner = this;
    m_OrdinateWork.m_pOwner = this;
    m_Spars.m_pOwner = this;
    m_WingSlots.m_pOwner = this;
    m_CanopySlots.m_pOwner = this;
    m_pUndoState = std::make_unique<CUndoState>();
    // Set after Initialize, so a project just read from its folder starts out unmodified whatever
    // the reading did to these flags.
    m_bFormerImagesChanged = 0;
    m_bLogFormerMessages = 1;
    m_bSaved = 0;
    m_bModified = 0;
    InvalidateFormerSteps(0);
}

CProgetto::~CProgetto()
{
    // The drawing goes before the undo state; left to the members' own destruction, the order
    // would be the reverse.
    m_pDrawing.reset();
    m_pUndoState.reset();
}

void CProgetto::Initialize()
{
    ClearTempProjectFolder();
    m_nLastDirection = 0;
    m_pDrawing.reset();
    m_bNewProject = m_strName.empty() ? 1 : 0;
    ExpertMode = 0;
    Descrizione.clear();
    LunghezzaMM = 1000.0;
    AltezzaApproxMM = 150.0;
    LarghezzaApproxMM = 100.0;
    TipoCopertura = 0;
    SpessoreCoperturaUniformeMM = 3.0;
    // A stored project is read over the defaults above and skips the picture placement and new
    // drawing below.
    if (!m_strName.empty()) {
        ReadFolder();
        return;
    }
    Punto1ImmagineSidePixel = {100, 100};
    Punto2ImmagineSidePixel = {900, 100};
    Punto1ImmagineTopPixel = {100, 100};
    Punto2ImmagineTopPixel = {900, 100};
    x1ImmagineFullPixel = 100;
    x2ImmagineFullPixel = 900;
    yImmagineFullSidePixel = 100;
    yImmagineFullTopPixel = 500;
    ImmagineFullSizePixel = {1000, 800};
    // Matches the pixel values above at 1.25 mm a pixel: 800 pixels from nose to tail are the
    // default 1000 mm, and the 400 pixels between the views are 500 mm.
    x1ImmagineFullMM = 100.0;
    x2ImmagineFullMM = 1100.0;
    yImmagineFullSideMM = 800.0;
    yImmagineFullTopMM = 300.0;
    CreateDrawing();
}

int CProgetto::ConfirmClose()
{
    if (!m_bModified)
        return 1;
    // No is the default button. Cancel, like any answer but Yes or No, keeps the wizard open.
    switch (AfxMessageBox(kSaveBeforeExit, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2)) {
    case IDNO:
        return 1;
    case IDYES:
        break;
    default:
        return 0;
    }
    // Values still in the active page must reach the project before it is saved; a page that
    // refuses them keeps the wizard open. The last page is not committed.
    if (m_pWizardHost && m_pWizardHost->GetActivePageIndex() != kProjectLastPage &&
        !m_pWizardHost->CommitActivePage())
        return 0;
    if (SaveWithChecks())
        return 1;
    return AfxMessageBox(kExitUnsaved, MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}
