/*
 * Turns a computed slot cut into files, controller runs, a simulation or a report. The button
 * handlers gather settings and a file name, then leave the writing to the shared sheet. Controller
 * and DXF choices pass through DoDataExchange, so handlers that depend on them call
 * UpdateData(true) first. The controller choice is read from the settings file on construction and
 * written back on destruction, while the sheet's own settings are saved on Finish.
 */
#include "hotwire/gui/wizard/SlotOutputPage.h"

#include "core/FileChoiceService.h"
#include "core/FileNames.h"
#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/ControllerLaunch.h"
#include "hotwire/CutSettingsEditors.h"
#include "hotwire/FoamGCode.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/GmfcCutDlg.h"
#include "hotwire/cut/SlotCutSheet.h"
#include "hotwire/gui/CutDialogControls.h"
#include "hotwire/gui/wizard/OutputPageSupport.h"
#include "ui/ContextPropertySheet.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kGCodeFilter = 64510;
constexpr int kGmfcFilter = 64528;
// These values are the combo box indices, so they must keep the order in which FillControllerCombo
// adds its entries.
enum { kDroskFoam = 0, kDroskFoamLE = 1, kPlanetCnc = 2 };

using K = DialogControlKind;

// The four DXF radio buttons take consecutive numbers from IDC_DXF_POLYLINE; the constructor
// relies on that to collect them in a loop.
DialogTemplate SlotOutputPageTemplate(unsigned idd)
{
    return {idd,
            {425, 276},
            {
                {CSlotOutputPage::IDC_ADVANCED_PATH, K::PushButton, {7, 7, 200, 14}},
                {CSlotOutputPage::IDC_STRATEGY, K::PushButton, {7, 24, 200, 14}},
                {CSlotOutputPage::IDC_GCODE, K::PushButton, {7, 41, 200, 14}},
                {CSlotOutputPage::IDC_RUN_APPLICATION, K::PushButton, {7, 79, 200, 14}},
                {CSlotOutputPage::IDC_APPLICATION_GCODE, K::PushButton, {7, 96, 200, 14}},
                {CSlotOutputPage::IDC_GMFC, K::PushButton, {7, 117, 200, 14}},
                {CSlotOutputPage::IDC_DXF, K::PushButton, {7, 138, 200, 14}},
                {CSlotOutputPage::IDC_DXF_POLYLINE, K::RadioButton, {215, 138, 200, 10}},
                {CSlotOutputPage::IDC_DXF_POLYLINE + 1, K::RadioButton, {215, 150, 200, 10}},
                {CSlotOutputPage::IDC_DXF_POLYLINE + 2, K::RadioButton, {215, 162, 200, 10}},
                {CSlotOutputPage::IDC_DXF_POLYLINE + 3, K::RadioButton, {215, 174, 200, 10}},
                {CSlotOutputPage::IDC_DAT, K::PushButton, {7, 190, 200, 14}},
                {CSlotOutputPage::IDC_HPGL, K::PushButton, {7, 207, 200, 14}},
                {CSlotOutputPage::IDC_SIMULATE, K::PushButton, {7, 228, 200, 14}},
                {CSlotOutputPage::IDC_REPORT, K::PushButton, {7, 245, 200, 14}},
            }};
}

} // namespace

CSlotOutputPage::CSlotOutputPage(unsigned idd, CSlotCutSheet& sheet, int languageCode, QWidget* parent)
    : CResizablePage(idd, 0, parent), m_sheet(sheet), m_nLanguageCode(languageCode)
{
    CreateDialogControls(this, SlotOutputPageTemplate(idd));
    m_application = PlaceControl<QComboBox>(this, IDC_APPLICATION, {7, 62, 120, 12});
    FillControllerCombo(m_application);
    // The array index is also the value stored as DxfType: the button at base number plus 2 stands
    // for type 2.
    for (int i = 0; i < 4; ++i)
        m_dxfTypes[i] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_DXF_POLYLINE + i));
    // Only kept in the member here; the combo box shows it once OnInitDialog calls
    // UpdateData(false).
    m_nApplication = ReadControllerChoice();

    const auto on = [this](int id, auto handler) {
        connect(qobject_cast<QPushButton*>(GetDlgItem(this, id)), &QPushButton::clicked, this, handler);
    };
    on(IDC_ADVANCED_PATH, [this] { OnAdvancedPathSettings(); });
    on(IDC_STRATEGY, [this] { OnSetGCodeStrategy(); });
    on(IDC_GCODE, [this] { CreateGCodeFile(); });
    on(IDC_RUN_APPLICATION, [this] { OnRunApplication(); });
    on(IDC_APPLICATION_GCODE, [this] { OnCreateApplicationGCode(); });
    on(IDC_GMFC, [this] { CreateGmfcCutFile(); });
    on(IDC_DXF, [this] {
        // Brings the checked radio button into the sheet's DxfType before the file is written.
        UpdateData(true);
        m_sheet.CreateDxfFile();
    });
    on(IDC_DAT, [this] {
        UpdateData(true);
        m_sheet.CreateDatFile();
    });
    on(IDC_HPGL, [this] {
        UpdateData(true);
        m_sheet.CreateHpglFile();
    });
    on(IDC_SIMULATE, [this] { m_sheet.SimulateCut(); });
    on(IDC_REPORT, [this] { m_sheet.ShowCutReport(m_nLanguageCode); });
}

CSlotOutputPage::~CSlotOutputPage()
{
    // Runs however the wizard was closed, and stores the choice last taken over by
    // UpdateData(true).
    WriteControllerChoice(m_nApplication);
}

bool CSlotOutputPage::OnInitDialog()
{
    CResizablePage::OnInitDialog();
    UpdateData(false);
    return true;
}

// Moves the controller choice and the DXF type between controls and data: true reads the controls,
// false fills them.
void CSlotOutputPage::DoDataExchange(bool saveAndValidate)
{
    CResizablePage::DoDataExchange(saveAndValidate);
    if (saveAndValidate) {
        m_nApplication = m_application->currentIndex();
        // If no button is checked, DxfType keeps its former value.
        for (int i = 0; i < 4; ++i)
            if (m_dxfTypes[i]->isChecked())
                m_sheet.m_Settings.DxfType = i;
    } else {
        // A stored number outside 0 to 2, such as 7, selects nothing. Reading the combo box then
        // gives -1, which the controller handlers turn away.
        m_application->setCurrentIndex(m_nApplication >= 0 && m_nApplication < 3 ? m_nApplication : -1);
        const int type = m_sheet.m_Settings.DxfType;
        for (int i = 0; i < 4; ++i)
            m_dxfTypes[i]->setChecked(i == type);
    }
}

// Asks for the G-code settings, then for the file, and writes it. Returns false if either step is
// cancelled, otherwise the result of writing.
bool CSlotOutputPage::CreateGCodeFile()
{
    // A reference into the sheet: assigning to it further down is what makes the name the proposal
    // for the next time.
    std::string& name = m_sheet.RememberedName(CSlotCutSheet::outGCode);
    CGCode4AxisDlg settings;
    if (!EditGCodeSettings(settings))
        return false;
    // The file dialog works on a copy, so cancelling leaves the remembered name alone.
    std::string path = name;
    if (!ChooseSaveFile(path, LoadString(kGCodeFilter), ""))
        return false;
    name = path;
    return m_sheet.WriteSlotGCode(path, settings, kGCodeTargetStandard);
}

bool CSlotOutputPage::CreateGmfcCutFile()
{
    std::string& name = m_sheet.RememberedName(CSlotCutSheet::outGmfc);
    CGmfcCutDlg settings;
    if (!EditGmfcSettings(settings))
        return false;
    std::string path = name;
    if (!ChooseSaveFile(path, LoadString(kGmfcFilter), ""))
        return false;
    // Remembered before writing, so the name is kept even when the write fails.
    name = path;
    return m_sheet.WriteGmfcCut(path, settings);
}

void CSlotOutputPage::OnRunApplication()
{
    UpdateData(true);
    // With no controller selected the index is -1 and nothing is written or started.
    if (m_nApplication < kDroskFoam || m_nApplication > kPlanetCnc)
        return;
    // The controller gets its own file in the temporary folder, under a unique name, and no file
    // dialog is shown.
    const std::string file =
        MakeUniqueFileName(g_strTempFolder + CSlotCutSheet::ControllerFileName(m_nApplication));
    // Planet CNC has its own writer and launcher; the other two share one pair and are told apart
    // by the index. A program is started only after its file was written.
    if (m_nApplication == kPlanetCnc) {
        if (m_sheet.WriteGCodeForPlanetCnc(file))
            RunPlanetCncController(file);
    } else if (m_sheet.WriteGCodeForMachineControl(file)) {
        RunMachineControlProgram(file, m_nApplication);
    }
}

void CSlotOutputPage::OnCreateApplicationGCode()
{
    UpdateData(true);
    if (m_nApplication < kDroskFoam || m_nApplication > kPlanetCnc)
        return;
    // Proposes the project's name in the documents folder, so a project called Glider gives
    // Glider.nc. The name chosen here is not remembered in the sheet.
    std::string path = g_strDocumentsFolder + m_sheet.GetProject()->m_strName + ".nc";
    if (!ChooseSaveFile(path, LoadString(kGCodeFilter), ""))
        return;
    if (m_nApplication == kPlanetCnc)
        m_sheet.WriteGCodeForPlanetCnc(path);
    else
        m_sheet.WriteGCodeForMachineControl(path);
}

void CSlotOutputPage::OnSetGCodeStrategy()
{
    // Changes the project in memory, and only on OK; the same holds for the path settings below.
    EditProjectStrategy(*m_sheet.GetProject(), this);
}

void CSlotOutputPage::OnAdvancedPathSettings()
{
    EditProjectPathSettings(*m_sheet.GetProject(), this);
}

bool CSlotOutputPage::OnSetActive()
{
    // As the last page it offers Back and Finish in place of Next.
    if (CContextPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CResizablePage::OnSetActive();
}

bool CSlotOutputPage::OnWizardFinish()
{
    // The controls are read first, so that a DXF type picked without creating a file is saved too.
    UpdateData(true);
    m_sheet.SaveSettings();
    return CResizablePage::OnWizardFinish();
}
