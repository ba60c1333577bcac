/*
 * Runs the projects manager: the list is filled from the disk, and the selected row's name is what
 * the commands use to find their project. A change of selection updates both the buttons and the
 * preview. Commands that change the stored projects refill the list, while those that show or cut
 * a project first bring it up to date and stop if that fails. The dialog replaces the program's
 * drawing tolerance while it is open; OnCancel puts the old one back and stores the preview
 * setting.
 */
#include "app/ArchivioDlg.h"

#include "app/PartsExport.h"

#include "app/ProjectArchive.h"
#include "app/RasterFileTypes.h"
#include "app/TavroFoamApp.h"
#include "core/FileChoiceService.h"
#include "core/FileException.h"
#include "core/MessageService.h"
#include "core/Opzioni.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/gui/dialogs/MouldExportDlg.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"
#include "fuselage/project/Progetto.h"
#include "fuselage/project/ProjectFiles.h"
#include "hotwire/gui/wizard/CutBlocksDlg.h"
#include "hotwire/gui/wizard/SlotCutWizard.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QWheelEvent>

#include <filesystem>

namespace {

constexpr int kColumnName = 64071;        // "Name"
constexpr int kColumnDescription = 64231; // "Description :"
constexpr int kConfirmDelete = 64232;
constexpr int kConfirmDeleteAgain = 64233;
constexpr int kArchiveFilter = 64397; // "Tavro Foam Project file (*.tvfp)|*.tvfp||"
constexpr int kImported = 64398;      // "A new Project named '%s' has been added to the archive"
constexpr int kImportFilter = 64521;
constexpr int kNoWingSlots = 64603;   // "The Project '%s' doesn't include Wing slots"
constexpr int kNoCanopySlots = 64606; // "... Canopy slots"
const char* const kSection = "SettingArchivio";

using K = DialogControlKind;
// Places are in dialog units as x, y, width and height: the middle column starts at 265 and is 150
// wide, so it ends at 415, five units before the right one at 420. The project list is missing
// here because the constructor creates it itself.
const DialogTemplate kArchivioDlgTemplate{
    CArchivioDlg::IDD,
    {580, 300},
    {
        {CArchivioDlg::IDC_NEW, K::PushButton, {265, 7, 150, 14}},
        {CArchivioDlg::IDC_MODIFY, K::PushButton, {265, 24, 150, 14}},
        {CArchivioDlg::IDC_DELETE, K::PushButton, {265, 41, 150, 14}},
        {CArchivioDlg::IDC_CLONE, K::PushButton, {265, 58, 150, 14}},
        {CArchivioDlg::IDC_EXPORT, K::PushButton, {265, 75, 150, 14}},
        {CArchivioDlg::IDC_IMPORT, K::PushButton, {265, 92, 150, 14}},
        {CArchivioDlg::IDC_REPORT, K::PushButton, {265, 109, 150, 14}},
        {CArchivioDlg::IDC_VIEW3D_EXTERNAL, K::PushButton, {420, 7, 153, 14}},
        {CArchivioDlg::IDC_VIEW3D_BLOCKS, K::PushButton, {420, 24, 153, 14}},
        {CArchivioDlg::IDC_VIEW3D_ALL, K::PushButton, {420, 41, 153, 14}},
        {CArchivioDlg::IDC_DRAW_PARTS, K::PushButton, {420, 58, 153, 14}},
        {CArchivioDlg::IDC_CUT_PARTS, K::PushButton, {420, 75, 153, 14}},
        {CArchivioDlg::IDC_CUT_BLOCKS, K::PushButton, {420, 92, 153, 14}},
        {CArchivioDlg::IDC_CUT_WING_SLOT, K::PushButton, {420, 109, 153, 14}},
        {CArchivioDlg::IDC_CUT_CANOPY_SLOT, K::PushButton, {420, 126, 153, 14}},
        {CArchivioDlg::IDC_EXPORT_MOULD, K::PushButton, {265, 126, 150, 14}},
        {CArchivioDlg::IDC_SHOW_PREVIEW, K::CheckBox, {7, 130, 120, 10}},
        {CArchivioDlg::IDC_PLACEHOLDER, K::Label, {7, 145, 566, 130}},
        {9, K::PushButton, {467, 280, 50, 14}},
        {IDCANCEL, K::PushButton, {523, 280, 50, 14}},
    }};

// The buttons that act on the selected project.
constexpr int kSelectionButtons[] = {
    CArchivioDlg::IDC_MODIFY,          CArchivioDlg::IDC_DELETE,      CArchivioDlg::IDC_CLONE,
    CArchivioDlg::IDC_EXPORT,          CArchivioDlg::IDC_REPORT,      CArchivioDlg::IDC_VIEW3D_EXTERNAL,
    CArchivioDlg::IDC_VIEW3D_BLOCKS,   CArchivioDlg::IDC_VIEW3D_ALL,  CArchivioDlg::IDC_DRAW_PARTS,
    CArchivioDlg::IDC_CUT_PARTS,       CArchivioDlg::IDC_CUT_BLOCKS,  CArchivioDlg::IDC_CUT_WING_SLOT,
    CArchivioDlg::IDC_CUT_CANOPY_SLOT, CArchivioDlg::IDC_EXPORT_MOULD};

QString Text(int id)
{
    return QString::fromStdString(LoadString(id));
}

// The user's files that a command on a project left where they are.
void TellLeftInPlace(const std::string& place, const std::vector<std::string>& names)
{
    if (!names.empty())
        AfxMessageBox(LeftInPlaceMessage(place, names), MB_ICONINFORMATION);
}

} // namespace

CArchivioDlg::CArchivioDlg(QWidget* parent) : CResizableDialog(IDD, parent)
{
    CreateDialogControls(this, kArchivioDlgTemplate);
    // The list ends at 7 + 250 = 257 units, clear of the button column at 265. Its columns hold
    // the name, which also serves as the project's key, and the description.
    m_list = CreateControl<QTreeWidget>(this, IDC_LIST, CDialogUnits(this).MapDialogRect({7, 7, 250, 118}));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({Text(kColumnName), Text(kColumnDescription)});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->header()->resizeSection(0, 150);
    m_showPreview = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_SHOW_PREVIEW));
    GetDlgItem(this, IDC_PLACEHOLDER)->setVisible(false);

    // The viewer needs a drawing before any project is previewed, so it starts with one that is
    // attached to no file.
    m_pDrawing = std::make_unique<CCadDrawing>();
    m_pDrawing->Attach(std::string(), nullptr);
    m_preview = new CChildCadViewer(this);
    CSettingsFile settings;
    m_bShowPreview = settings.GetInt(kSection, "ShowPreview", 0) ? 1 : 0;
    // Done before toggled is connected below, so restoring the setting does not run UpdatePreview
    // while the list is still empty.
    m_showPreview->setChecked(m_bShowPreview);
    // The projects are shown at the drawing tolerance the wizard works with.
    m_dSavedTolerance = g_Opzioni.TollUnits;
    // g_Opzioni is shared by the whole program, so this value also holds for the commands started
    // from here until OnCancel restores the saved one.
    g_Opzioni.TollUnits = 0.02;

    // Each id passed in must belong to a push button of the template, as the cast gives null for
    // any other control and nothing would be connected.
    const auto connectButton = [this](int id, void (CArchivioDlg::*handler)()) {
        connect(qobject_cast<QPushButton*>(GetDlgItem(this, id)), &QPushButton::clicked, this, handler);
    };
    connectButton(IDC_NEW, &CArchivioDlg::OnNewProject);
    connectButton(IDC_MODIFY, &CArchivioDlg::OnModifyProject);
    // The signal's item and column are dropped: the handler works on the selected row, as the
    // Modify button does.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CArchivioDlg::OnModifyProject);
    connectButton(IDC_DELETE, &CArchivioDlg::OnDeleteProject);
    connectButton(IDC_CLONE, &CArchivioDlg::OnCloneProject);
    connectButton(IDC_EXPORT, &CArchivioDlg::OnExportProject);
    connectButton(IDC_IMPORT, &CArchivioDlg::OnImportProject);
    connectButton(IDC_REPORT, &CArchivioDlg::OnCreateReport);
    connectButton(IDC_VIEW3D_EXTERNAL, &CArchivioDlg::OnView3DExternal);
    connectButton(IDC_VIEW3D_BLOCKS, &CArchivioDlg::OnView3DBlocks);
    connectButton(IDC_VIEW3D_ALL, &CArchivioDlg::OnView3DAll);
    connectButton(IDC_EXPORT_MOULD, &CArchivioDlg::OnExportMould);
    connectButton(IDC_DRAW_PARTS, &CArchivioDlg::OnDrawParts);
    connectButton(IDC_CUT_PARTS, &CArchivioDlg::OnCutParts);
    connectButton(IDC_CUT_BLOCKS, &CArchivioDlg::OnCutBlocks);
    connectButton(IDC_CUT_WING_SLOT, &CArchivioDlg::OnCutWingSlot);
    connectButton(IDC_CUT_CANOPY_SLOT, &CArchivioDlg::OnCutCanopySlot);
    connect(m_showPreview, &QCheckBox::toggled, this, &CArchivioDlg::OnShowPreview);
    // Serves selections made by the user. FillProjectList blocks this signal and makes the same
    // two calls itself.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        UpdateButtons();
        UpdatePreview();
    });
}

// Members are destroyed before the base class deletes its child widgets, so leaving the viewer to
// Qt would let it outlive m_pDrawing.
CArchivioDlg::~CArchivioDlg()
{
    // The preview goes before the drawing it shows.
    delete m_preview;
    // PlacePreview and wheelEvent take null to mean that there is no viewer.
    m_preview = nullptr;
}

bool CArchivioDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    // The placeholder is hidden but still has a job: it stretches with the dialog, and
    // PlacePreview copies its geometry to the viewer. The two bottom buttons only move with the
    // corner.
    AddAnchor(GetDlgItem(this, IDC_PLACEHOLDER), AnchorTopLeft, AnchorBottomRight);
    AddAnchor(GetDlgItem(this, 9), AnchorBottomRight);
    AddAnchor(GetDlgItem(this, IDCANCEL), AnchorBottomRight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Leaves 25 pixels free on each side: an available area of 1920 by 1040 gives a dialog of
        // 1870 by 990.
        setGeometry(area.left() + 25, area.top() + 25, area.width() - 50, area.height() - 50);
    }
    FillProjectList(std::string());
    PlacePreview();
    // The list first, as the template orders it. No button is pressed by
    // Return: a key held on from a closed window starts no command here.
    setTabOrder(m_list, GetDlgItem(this, IDC_NEW));
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    m_list->setFocus();
    return true;
}

void CArchivioDlg::resizeEvent(QResizeEvent* event)
{
    CResizableDialog::resizeEvent(event);
    // The base class has to lay out the anchored controls first, because the viewer takes the
    // placeholder's new geometry.
    PlacePreview();
}

void CArchivioDlg::wheelEvent(QWheelEvent* event)
{
    // A wheel over the preview zooms it wherever the focus is.
    if (m_preview &&
        m_preview->ZoomOnMouseWheel(event->angleDelta().y(), event->globalPosition().toPoint())) {
        event->accept();
        return;
    }
    CResizableDialog::wheelEvent(event);
}

void CArchivioDlg::PlacePreview()
{
    // A resize can arrive while there is no viewer, before it is created or after it is deleted.
    if (!m_preview)
        return;
    m_preview->setGeometry(GetDlgItem(this, IDC_PLACEHOLDER)->geometry());
    m_preview->show();
    m_preview->SetDrawing(m_pDrawing.get());
}

void CArchivioDlg::FillProjectList(const std::string& select)
{
    // Clearing and reselecting would otherwise fire itemSelectionChanged and load drawings for
    // passing states. The buttons and the preview are updated once, at the end, when the final
    // selection stands.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const SProjectEntry& project : ListProjects()) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, QString::fromStdString(project.name));
        item->setText(1, QString::fromStdString(project.description));
    }
    SelectProject(select);
    UpdateButtons();
    UpdatePreview();
}

void CArchivioDlg::SelectProject(const std::string& name)
{
    if (m_list->topLevelItemCount() == 0)
        return;
    // The first row stands when no name matches, so an empty name, or that of a project just
    // deleted, still leaves something selected. The comparison is exact, including case. An empty
    // list is left without a selection.
    QTreeWidgetItem* chosen = m_list->topLevelItem(0);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->text(0).toStdString() == name)
            chosen = m_list->topLevelItem(i);
    m_list->setCurrentItem(chosen);
    chosen->setSelected(true);
    m_list->scrollToItem(chosen);
}

std::string CArchivioDlg::GetSelectedProjectName() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // An empty string means that no row is selected; the commands test for it before they touch a
    // project.
    return selected.isEmpty() ? std::string() : selected.front()->text(0).toStdString();
}

void CArchivioDlg::UpdateButtons()
{
    // New and Import are not in the table of selection buttons, so they stay enabled when the list
    // is empty.
    const bool one = m_list->selectedItems().size() == 1;
    for (int id : kSelectionButtons)
        GetDlgItem(this, id)->setEnabled(one);
}

void CArchivioDlg::UpdatePreview()
{
    CWaitCursor wait;
    m_bShowPreview = m_showPreview->isChecked() ? 1 : 0;
    const std::string name = GetSelectedProjectName();
    if (m_bShowPreview && !name.empty()) {
        // The file name is appended directly, so the folder has to come with its closing
        // separator.
        const std::string path = CProgetto::GetProjectFolder(name) + "MainDraw.mk1";
        std::error_code ec;
        // The form with an error code returns false for a path that is missing or can't be read,
        // where the other form could throw.
        if (std::filesystem::is_regular_file(path, ec)) {
            // The viewer lets go of the old drawing first, because the assignment on the next line
            // destroys it.
            m_preview->SetDrawing(nullptr);
            m_pDrawing = std::make_unique<CCadDrawing>();
            m_pDrawing->OpenFile(path, true, 0);
        }
    } else if (!m_bShowPreview && m_pDrawing->GetCurves() && m_pDrawing->GetCurves()->GetCount() > 0) {
        m_preview->SetDrawing(nullptr);
        m_pDrawing = std::make_unique<CCadDrawing>();
        m_pDrawing->Attach(std::string(), nullptr);
    }
    // Needed on every path, since both branches above may have taken the drawing away from the
    // viewer.
    m_preview->SetDrawing(m_pDrawing.get());
}

void CArchivioDlg::OnShowPreview()
{
    UpdatePreview();
}

namespace {

// The wizard run for the project; true when the project's folder changed.
bool RunWizardFor(CProgetto& project, QWidget* parent)
{
    const int result = RunProjectWizard(project, parent);
    // A wizard left without finishing still counts as a change if the project was saved on the
    // way, so the caller refills the list in that case too.
    return result == CProgettoSheet::kFinished || project.m_bSaved;
}

} // namespace

void CArchivioDlg::OnNewProject()
{
    // The empty name stands for a project that does not exist yet. Its name is read back from the
    // object after the wizard, to select the new row.
    CProgetto project("");
    if (RunWizardFor(project, this))
        FillProjectList(project.m_strName);
}

void CArchivioDlg::OnModifyProject()
{
    const std::string name = GetSelectedProjectName();
    if (name.empty())
        return;
    // An unreadable project has said why; it is never opened for editing.
    CProgetto project(name);
    if (project.IsUnreadable())
        return;
    // The row is selected by the name the project holds after the wizard, not by the one it was
    // opened with.
    if (RunWizardFor(project, this))
        FillProjectList(project.m_strName);
}

void CArchivioDlg::OnDeleteProject()
{
    const std::string name = GetSelectedProjectName();
    if (name.empty())
        return;
    // Both questions must be answered Yes, and the second appears only after the first.
    // MB_DEFBUTTON2 makes No the default, so pressing Return deletes nothing.
    if (AfxMessageBox(kConfirmDelete, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES ||
        AfxMessageBox(kConfirmDeleteAgain, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    std::vector<std::string> leftOut;
    DeleteProject(name, &leftOut);
    TellLeftInPlace(CProgetto::GetProjectFolder(name), leftOut);
    // The deleted name is gone from the list, so the empty name lets the selection fall to the
    // first project.
    FillProjectList(std::string());
}

void CArchivioDlg::OnCloneProject()
{
    const std::string name = GetSelectedProjectName();
    if (name.empty())
        return;
    CFileException error;
    std::vector<std::string> leftOut;
    // An empty result means failure, with the reason in error. Files left out are reported
    // separately, as they can go with either result.
    const std::string clone = CloneProject(name, &error, &leftOut);
    if (clone.empty())
        ReportFileException(error.m_strFileName, error);
    TellLeftInPlace(CProgetto::GetProjectFolder(name), leftOut);
    // After a failure the source project stays selected; after a success the clone is.
    FillProjectList(clone.empty() ? name : clone);
}

void CArchivioDlg::OnExportProject()
{
    const std::string name = GetSelectedProjectName();
    if (name.empty())
        return;
    // The project's name is only the suggestion: the dialog puts the chosen path into the same
    // variable.
    std::string path = name + ".tvfp";
    if (!ChooseSaveFile(path, LoadString(kArchiveFilter), "tvfp"))
        return;
    CFileException error;
    std::vector<std::string> leftOut;
    bool packed = false;
    {
        // The inner block ends the wait cursor before any message box is shown, and packed is
        // declared outside it so that the result survives.
        CWaitCursor wait;
        packed = PackProject(name, path, &error, &leftOut);
    }
    if (!packed)
        ReportFileException(error.m_strFileName, error);
    TellLeftInPlace(CProgetto::GetProjectFolder(name), leftOut);
}

void CArchivioDlg::OnImportProject()
{
    QFileDialog dialog(this, QString(), QString::fromStdString(g_strDocumentsFolder),
                       CRasterFileTypes::QtFilter(LoadString(kImportFilter)));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancel, or a dialog that returns no file, ends the command with nothing imported.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        ImportProjectFile(dialog.selectedFiles().front().toStdString());
}

void CArchivioDlg::ImportProjectFile(const std::string& path)
{
    std::string name;
    CFileException error;
    std::vector<std::string> leftOut, repeated;
    {
        CWaitCursor wait;
        name = UnpackProject(path, &error, &leftOut, &repeated);
    }
    if (name.empty()) {
        // No name means nothing was imported, but a message appears here only if a file error was
        // recorded.
        if (error.m_cause != CFileException::none)
            ReportFileException(error.m_strFileName, error);
        return;
    }
    std::string text = LoadString(kImported);
    // Replaces the first "%s" by plain text search, not as a printf format, so a percent sign in a
    // project's name does no harm and a string without the marker is shown as it is.
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    if (!leftOut.empty())
        text += "\n\n" + LeftInPlaceMessage(path, leftOut);
    if (!repeated.empty())
        text += "\n\n" + RepeatedEntriesMessage(path, repeated);
    // Left-out files are only news, but repeated entries raise the message to a warning. Both
    // texts are added to the one box, so the user sees a single message for each import.
    AfxMessageBox(text, repeated.empty() ? MB_ICONINFORMATION : MB_ICONWARNING);
    FillProjectList(name);
}

void CArchivioDlg::OnCreateReport()
{
    WithPreparedProject([](CProgetto& project) { project.WriteReport(); });
}

// The project is a local object and the command runs before this method returns, so a command must
// not keep the reference. Nothing is called when there is no selection, the project is unreadable
// or its preparation fails.
void CArchivioDlg::WithPreparedProject(const std::function<void(CProgetto&)>& command)
{
    const std::string name = GetSelectedProjectName();
    if (name.empty())
        return;
    CProgetto project(name);
    if (project.IsUnreadable())
        return;
    {
        // The wait cursor covers only the preparation, as the command that follows may open a
        // dialog of its own.
        CWaitCursor wait;
        if (!project.PrepareForOutput())
            return;
    }
    command(project);
}

void CArchivioDlg::OnView3DExternal()
{
    WithPreparedProject([](CProgetto& project) { project.Preview3DExternalShape(0, -1, -1); });
}

void CArchivioDlg::OnView3DBlocks()
{
    WithPreparedProject([](CProgetto& project) {
        std::vector<int> blocks;
        // Neighbouring ordinates bound one block, so the count is one less: four ordinates give
        // blocks 0, 1 and 2, and fewer than two give none.
        for (int b = 0; b + 1 < project.m_OrdinateWork.GetCount(); ++b)
            blocks.push_back(b);
        project.Preview3DBlocksAfterMainCut(blocks, 0);
    });
}

void CArchivioDlg::OnView3DAll()
{
    WithPreparedProject([](CProgetto& project) { project.Preview3DAllElements(0, -1); });
}

void CArchivioDlg::OnExportMould()
{
    WithPreparedProject([this](CProgetto& project) { RunMouldExport(project, this); });
}

void CArchivioDlg::OnDrawParts()
{
    const std::string name = GetSelectedProjectName();
    // When the export returns true the manager closes through OnCancel, which also restores the
    // tolerance and stores the preview setting. Otherwise it stays open on the same project.
    if (!name.empty() && RunPartsDrawingExport(name, this))
        OnCancel();
}

void CArchivioDlg::OnCutParts()
{
    const std::string name = GetSelectedProjectName();
    // Closes the manager on the same terms as OnDrawParts.
    if (!name.empty() && RunPartsMillingExport(name, this))
        OnCancel();
}

void CArchivioDlg::OnCutBlocks()
{
    WithPreparedProject([this](CProgetto& project) { RunCutBlocksDialog(project, this); });
}

// Repeats the steps of WithPreparedProject because the slot check has to come between loading and
// preparing: a project without the wanted slots is refused before any output work is done.
void CArchivioDlg::RunSlotWizard(bool wing)
{
    const std::string name = GetSelectedProjectName();
    if (name.empty())
        return;
    CProgetto project(name);
    if (project.IsUnreadable())
        return;
    if ((wing ? project.m_WingSlots.GetCount() : project.m_CanopySlots.GetCount()) == 0) {
        std::string text = LoadString(wing ? kNoWingSlots : kNoCanopySlots);
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, project.m_strName);
        AfxMessageBox(text, MB_ICONINFORMATION);
        return;
    }
    {
        CWaitCursor wait;
        if (!project.PrepareForOutput())
            return;
    }
    const CTavroFoamApp* app = GetTavroFoamApp();
    // Language 1 is the fallback when there is no application object to ask.
    const int language = app ? app->m_nLanguage : 1;
    if (wing)
        RunCutWingWizard(project, language, this);
    else
        RunCutCanopyWizard(project, language, this);
}

void CArchivioDlg::OnCutWingSlot()
{
    RunSlotWizard(true);
}

void CArchivioDlg::OnCutCanopySlot()
{
    RunSlotWizard(false);
}

// Runs for the Cancel button and also after OnDrawParts and OnCutParts. The setting is read from
// the check box itself, and the base class is called last because it closes the dialog.
void CArchivioDlg::OnCancel()
{
    CSettingsFile settings;
    settings.WriteInt(kSection, "ShowPreview", m_showPreview->isChecked() ? 1 : 0);
    g_Opzioni.TollUnits = m_dSavedTolerance;
    CResizableDialog::OnCancel();
}

void RunProjectsManager(QWidget* parent)
{
    CArchivioDlg dialog(parent);
    // Blocks until the dialog is closed; the viewer and its drawing are then freed with the local
    // object.
    dialog.DoModal();
}
