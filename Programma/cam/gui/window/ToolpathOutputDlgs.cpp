/*
 * Provides a base dialog for choosing which toolpaths to output, and three dialogs built on it:
 * saving through a post-processor, exporting to DXF, and simulating. The base constructor adds the
 * shared radios and combo; each derived constructor appends its own rows to the same layout and
 * finishes with AddButtons. Values pass between members and widgets through UpdateData and the
 * DoDataExchange overrides, where false fills the widgets and true reads them. OK reads the
 * widgets and calls the derived OnOk, which checks and saves the input and lets the dialog close
 * by returning true.
 */
#include "cam/gui/window/ToolpathOutputDlgs.h"

#include "cam/post/templates/PostProcessor.h"
#include "core/FileChoiceService.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

enum : int {
    IDS_WHAT_FIRST = 64841,
    IDS_RESOLUTION_FIRST = 64844,
    IDS_DXF_FILTER = 62875,
    IDS_POST_FILTER = 64352,
    IDS_CANNOT_OPEN = 63908,
    IDS_PRECISION = 64361,
    IDS_REPLACE_FILE = 64963,
};

// The output edit's width in pixels: at least, and as far as it grows with its path.
constexpr int kOutputMinimumWidth = 320;
constexpr int kOutputMaximumWidth = 720;

QString Text(unsigned idd, unsigned item)
{
    return DialogText(idd, item);
}

// The texts need consecutive string ids: first 64841 with count 3 loads 64841, 64842 and 64843,
// and the resolution texts start right after them.
void FillCombo(QComboBox* combo, int first, int count)
{
    for (int i = 0; i < count; ++i)
        combo->addItem(QString::fromStdString(LoadString(first + i)), i);
}

} // namespace

CToolpathOutputDlg::CToolpathOutputDlg(unsigned idd, const char* section, QWidget* parent)
    : CContextDialog(idd, parent), m_section(section)
{
    setWindowTitle(Text(idd, 0));
    CSettingsFile settings;
    m_nWhich = settings.GetInt(section, "Quali", 1);
    m_nWhat = settings.GetInt(section, "Cosa", 0);
    m_body = new QVBoxLayout(this);
    m_which = new QButtonGroup(this);
    for (int id : {IDC_ALL, IDC_ENABLED, IDC_SELECTED}) {
        auto* radio = new QRadioButton(Text(idd, unsigned(id)), this);
        SetCtrlId(radio, id);
        // A radio's number is its distance from IDC_ALL. m_nWhich and the settings hold that
        // number, so reordering these ids would change what a saved choice means.
        m_which->addButton(radio, id - IDC_ALL);
        m_body->addWidget(radio);
    }
    m_what = new QComboBox(this);
    SetCtrlId(m_what, IDC_WHAT);
    FillCombo(m_what, IDS_WHAT_FIRST, 3);
    m_body->addWidget(m_what);
}

QLineEdit* CToolpathOutputDlg::AddOutputRow(const QString& label)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    m_output = new QLineEdit(this);
    m_output->setMinimumWidth(kOutputMinimumWidth);
    SetCtrlId(m_output, IDC_OUTPUT);
    // The whole path shows: the edit grows with it up to a limit, then shows
    // its end, and its tip holds all of it.
    connect(m_output, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_output->setToolTip(text);
        // The two extra letters leave room beside the text for the edit's frame and cursor.
        const int wanted = m_output->fontMetrics().horizontalAdvance(text + QStringLiteral("MM"));
        // With limits of 320 and 720, a path needing 500 pixels gets 500, one needing 200 gets 320
        // and one needing 900 gets 720.
        m_output->setMinimumWidth(std::clamp(wanted, kOutputMinimumWidth, kOutputMaximumWidth));
        // The window's smallest width is set (room for its title), so the
        // layout no longer widens it: it widens here.
        if (QLayout* body = layout()) {
            // Makes the layout take in the edit's new minimum now, so that the size asked for next
            // is up to date.
            body->activate();
            const int needed = body->totalMinimumSize().width();
            // The window's minimum is only raised here: a shorter path does not shrink it again.
            if (minimumWidth() < needed)
                setMinimumWidth(needed);
        }
        // The cursor moves to the end only when the user is not in the edit, or typing in the
        // middle of a path would jump.
        if (!m_output->hasFocus())
            m_output->end(false);
    });
    row->addWidget(m_output, 1);
    auto* browse = new QPushButton(Text(GetDialogId(), 1936), this);
    SetCtrlId(browse, 1936);
    // Keeps Enter for the OK button when the focus is on this one.
    browse->setAutoDefault(false);
    row->addWidget(browse);
    m_body->addLayout(row);
    // textEdited fires for typing but not for setText, so code that fills the edit has to call
    // UpdateOkButton itself.
    connect(m_output, &QLineEdit::textEdited, this, [this] { UpdateOkButton(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseOutput(); });
    return m_output;
}

// Call it after the other rows have been added, as it appends the buttons at the bottom of the
// layout.
void CToolpathOutputDlg::AddButtons()
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (int id : {int(IDOK), int(IDCANCEL)}) {
        auto* button = new QPushButton(Text(GetDialogId(), unsigned(id)), this);
        SetCtrlId(button, id);
        button->setDefault(id == IDOK);
        row->addWidget(button);
        if (id == IDOK)
            m_ok = button;
    }
    m_body->addLayout(row);
}

bool CToolpathOutputDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // This reaches the derived DoDataExchange, so members a derived class sets before calling this
    // method are shown at once; those it sets afterwards need another UpdateData(false).
    UpdateData(false);
    UpdateOkButton();
    return true;
}

void CToolpathOutputDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_nWhich = m_which->checkedId();
        m_nWhat = m_what->currentIndex();
    } else {
        // A stored number that matches no radio leaves the radios as they are.
        if (QAbstractButton* radio = m_which->button(m_nWhich))
            radio->setChecked(true);
        // A stored index outside the list shows no selection.
        m_what->setCurrentIndex(m_nWhat >= 0 && m_nWhat < m_what->count() ? m_nWhat : -1);
    }
}

void CToolpathOutputDlg::UpdateOkButton()
{
    // The simulation dialog has no output row, so there is no text to test and its OK button is
    // left alone.
    if (m_ok && m_output)
        m_ok->setEnabled(!m_output->text().isEmpty());
}

std::string CToolpathOutputDlg::ProposeOutput(const std::string& remembered, const std::string& extension)
{
    // The folder is kept so that FullOutputPath can later complete a name typed without one.
    m_strOutputFolder = OutputFolder(remembered, m_strDocumentPath, g_strDocumentsFolder);
    return ProposedOutputFile(remembered, m_strDocumentPath, m_strDocumentTitle, extension,
                              g_strDocumentsFolder);
}

std::string CToolpathOutputDlg::FullOutputPath(const std::string& typed)
{
    const std::string full = WithDefaultExtension(
        OutputPathIn(typed, m_strOutputFolder.empty() ? g_strDocumentsFolder : m_strOutputFolder),
        OutputExtension());
    // A completed path is put back into the edit, so the user sees the real target before any
    // question or error about it.
    if (full != typed && m_output)
        m_output->setText(QString::fromStdString(full));
    return full;
}

// Remembers a path picked in the save box, so that CheckOutputWritable does not ask about
// replacing that same file.
void CToolpathOutputDlg::SetChosenOutput(const std::string& path)
{
    m_strChosenOutput = path;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A path without an absolute folder leaves the current output folder in force.
    if (folder.is_absolute())
        m_strOutputFolder = WithTrailingSlash(folder.string());
}

bool CToolpathOutputDlg::CheckOutputWritable(const std::string& path)
{
    // With an error code the file system calls report failure through their result and do not
    // throw.
    std::error_code exists;
    // Asks only about an existing regular file that did not come from the save box. No is the
    // default button, so a hasty Enter does not agree to replace it.
    if (path != m_strChosenOutput && std::filesystem::is_regular_file(path, exists) &&
        AfxMessageBox(FormatC(LoadString(IDS_REPLACE_FILE).c_str(), path.c_str()),
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        m_output->setFocus();
        return false;
    }
    // A probe beside the target: an existing file keeps its contents until
    // the finished output replaces it.
    const std::string probe = path + ".tfprobe";
    bool ok = false;
    {
        // The inner block closes the probe before it is removed, since an open file cannot be
        // deleted on every platform.
        std::ofstream file(probe, std::ios::binary | std::ios::trunc);
        ok = file.good();
    }
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    // A probe can be written beside a folder that bears the target's name, so that case is ruled
    // out separately.
    if (std::filesystem::is_directory(path, ec))
        ok = false;
    if (!ok)
        AfxMessageBox(LoadString(IDS_CANNOT_OPEN) + " '" + path + "'", MB_ICONERROR);
    return ok;
}

// Called at the end of the derived OnOk methods, after their checks, so a refused OK leaves the
// saved choice as it was.
void CToolpathOutputDlg::SaveChoice()
{
    CSettingsFile settings;
    settings.WriteInt(m_section, "Quali", m_nWhich);
    settings.WriteInt(m_section, "Cosa", m_nWhat);
    m_bIncludeMain = Choice().IncludeMain();
    m_bIncludePreDrill = Choice().IncludePreDrill();
}

// Handles the button; OnOk, which differs only in the last letter, is the derived dialog's own
// step. When that returns false, the dialog stays open with its input.
void CToolpathOutputDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (OnOk())
        EndDialog(IDOK);
}

// --- 535 ---

CSaveToolpathsDlg::CSaveToolpathsDlg(CPostProcessor* post, QWidget* parent)
    : CToolpathOutputDlg(IDD, "CamExportGCode", parent), m_pPostProcessor(post)
{
    CSettingsFile settings;
    m_strPostFile =
        settings.GetString("CamExportGCode", "NomeFileCon", g_strPostProcessorFolder + "gcode_arc_mm.con");
    m_strOutputFile = settings.GetString("CamExportGCode", "NomeFile", "");
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Text(IDD, kUnnamedTextItem), this));
    m_post = new QLineEdit(this);
    // Read-only, so the user can change the path only through OnBrowsePost, which loads the file
    // before showing its name.
    m_post->setReadOnly(true);
    SetCtrlId(m_post, IDC_POST);
    row->addWidget(m_post, 1);
    auto* browse = new QPushButton(Text(IDD, IDC_BROWSE_POST), this);
    SetCtrlId(browse, IDC_BROWSE_POST);
    browse->setAutoDefault(false);
    row->addWidget(browse);
    m_body->addLayout(row);
    AddOutputRow(Text(IDD, kUnnamedTextItem + 1));
    AddButtons();
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowsePost(); });
}

bool CSaveToolpathsDlg::OnInitDialog()
{
    // The base call shows the remembered names first; they are replaced below once the
    // post-processor has been tried, hence the second UpdateData(false).
    CToolpathOutputDlg::OnInitDialog();
    const bool loaded = m_pPostProcessor && m_pPostProcessor->Load(m_strPostFile);
    // An empty post-processor path keeps OK disabled until a file that loads has been chosen.
    if (!loaded)
        m_strPostFile.clear();
    // The remembered name is the last document's: this one's is proposed,
    // with the post-processor's extension when it loaded.
    std::string extension = std::filesystem::path(m_strOutputFile).extension().string();
    // Without a post-processor the remembered file's extension is used, less its dot: ".nc"
    // becomes "nc". An empty one is cut at 0, because substr(1) on an empty string would throw.
    extension = loaded ? m_pPostProcessor->m_strFileExtension : extension.substr(extension.empty() ? 0 : 1);
    m_strOutputFile = ProposeOutput(m_strOutputFile, extension);
    UpdateData(false);
    UpdateOkButton();
    return true;
}

void CSaveToolpathsDlg::DoDataExchange(bool saveAndValidate)
{
    CToolpathOutputDlg::DoDataExchange(saveAndValidate);
    if (saveAndValidate) {
        m_strOutputFile = m_output->text().toStdString();
    } else {
        m_output->setText(QString::fromStdString(m_strOutputFile));
        m_post->setText(QString::fromStdString(m_strPostFile));
    }
}

// Empty while no post-processor is loaded, so there is no default extension to add.
std::string CSaveToolpathsDlg::OutputExtension() const
{
    return m_pPostProcessor && !m_strPostFile.empty() ? m_pPostProcessor->m_strFileExtension : std::string();
}

// Stricter than the base version: both the output and the post-processor path must be filled. Both
// edits exist by then, as the constructor makes them before the buttons.
void CSaveToolpathsDlg::UpdateOkButton()
{
    if (m_ok)
        m_ok->setEnabled(!m_output->text().isEmpty() && !m_post->text().isEmpty());
}

void CSaveToolpathsDlg::OnBrowsePost()
{
    // Brings typed text into the members first; the UpdateData(false) at the end would otherwise
    // overwrite it with the older name.
    UpdateData(true);
    std::string path = m_strPostFile.empty() ? g_strPostProcessorFolder : m_strPostFile;
    if (ChooseOpenFile(path, LoadString(IDS_POST_FILTER), "con"))
        m_strPostFile = path;
    // Also runs after a cancelled choice, when it loads the current file again. If loading fails,
    // the path is cleared and OK is disabled.
    if (m_pPostProcessor && m_pPostProcessor->Load(m_strPostFile)) {
        // The output name follows the new post-processor: "part.nc" becomes "part.tap" if its
        // extension is "tap".
        if (!m_strOutputFile.empty())
            m_strOutputFile = ReplaceExtension(m_strOutputFile, m_pPostProcessor->m_strFileExtension);
    } else {
        m_strPostFile.clear();
    }
    UpdateData(false);
    UpdateOkButton();
}

void CSaveToolpathsDlg::OnBrowseOutput()
{
    UpdateData(true);
    std::string path = m_strOutputFile;
    std::string extension = m_pPostProcessor ? m_pPostProcessor->m_strFileExtension : std::string();
    // The filter joins a description and a pattern: "G-code" and "nc" give "G-code|*.nc||".
    const std::string filter =
        (m_pPostProcessor ? m_pPostProcessor->m_strDescription : std::string()) + "|*." + extension + "||";
    if (ChooseSaveFile(path, filter, extension)) {
        m_strOutputFile = path;
        SetChosenOutput(path);
    }
    UpdateData(false);
    UpdateOkButton();
}

bool CSaveToolpathsDlg::OnOk()
{
    // The path is completed before the checks, so the file tested, the file saved in the settings
    // and the file shown are the same.
    m_strOutputFile = FullOutputPath(m_strOutputFile);
    // The writability check stands last because it can ask the user a question, which is pointless
    // while a name is missing.
    if (m_strOutputFile.empty() || m_strPostFile.empty() || !CheckOutputWritable(m_strOutputFile))
        return false;
    CSettingsFile settings;
    settings.WriteString(m_section, "NomeFile", m_strOutputFile);
    settings.WriteString(m_section, "NomeFileCon", m_strPostFile);
    SaveChoice();
    return true;
}

// --- 533 ---

CExportToolpaths3dDxfDlg::CExportToolpaths3dDxfDlg(QWidget* parent)
    : CToolpathOutputDlg(IDD, "CamExportDXF", parent)
{
    CSettingsFile settings;
    m_strOutputFile = settings.GetString(m_section, "NomeFileDXF", "");
    AddOutputRow(Text(IDD, kUnnamedTextItem));
    AddButtons();
}

bool CExportToolpaths3dDxfDlg::OnInitDialog()
{
    // The extension is fixed here, so the proposal can be made before the base call, which then
    // shows it without a second update.
    m_strOutputFile = ProposeOutput(m_strOutputFile, "dxf");
    return CToolpathOutputDlg::OnInitDialog();
}

void CExportToolpaths3dDxfDlg::DoDataExchange(bool saveAndValidate)
{
    CToolpathOutputDlg::DoDataExchange(saveAndValidate);
    if (saveAndValidate)
        m_strOutputFile = m_output->text().toStdString();
    else
        m_output->setText(QString::fromStdString(m_strOutputFile));
}

void CExportToolpaths3dDxfDlg::OnBrowseOutput()
{
    // Keeps a typed path: if the save box is cancelled, the update below puts the same text back.
    UpdateData(true);
    std::string path = m_strOutputFile;
    if (ChooseSaveFile(path, LoadString(IDS_DXF_FILTER), "dxf")) {
        m_strOutputFile = path;
        SetChosenOutput(path);
    }
    UpdateData(false);
    UpdateOkButton();
}

bool CExportToolpaths3dDxfDlg::OnOk()
{
    m_strOutputFile = FullOutputPath(m_strOutputFile);
    if (m_strOutputFile.empty() || !CheckOutputWritable(m_strOutputFile))
        return false;
    CSettingsFile settings;
    // Written only after the checks, so the next proposal starts from a name that was accepted.
    settings.WriteString(m_section, "NomeFileDXF", m_strOutputFile);
    SaveChoice();
    return true;
}

// --- 536 ---

CSimulateToolpathsDlg::CSimulateToolpathsDlg(QWidget* parent)
    : CToolpathOutputDlg(IDD, "SimulateToolpath", parent)
{
    CSettingsFile settings;
    m_nResolution = settings.GetInt(m_section, "Resolution", 1);
    // The combo gets four entries, so a stored value outside 0 to 3, such as 7, falls back to 1.
    if (m_nResolution < 0 || m_nResolution > 3)
        m_nResolution = 1;
    m_bShowOnlyViewed = settings.GetInt(m_section, "ShowOnlyViewed", 0);
    m_resolution = new QComboBox(this);
    SetCtrlId(m_resolution, IDC_RESOLUTION);
    FillCombo(m_resolution, IDS_RESOLUTION_FIRST, 4);
    m_body->addWidget(m_resolution);
    m_onlyViewed = new QCheckBox(Text(IDD, IDC_ONLY_VIEWED), this);
    SetCtrlId(m_onlyViewed, IDC_ONLY_VIEWED);
    m_body->addWidget(m_onlyViewed);
    m_precision = new QLabel(this);
    SetCtrlId(m_precision, IDC_PRECISION);
    m_body->addWidget(m_precision);
    AddButtons();
    connect(m_onlyViewed, &QCheckBox::clicked, this, [this] { UpdatePrecision(); });
    connect(m_resolution, &QComboBox::currentIndexChanged, this, [this] {
        // The first fill sets the combo before the check box. Without this test UpdatePrecision
        // would read the box too early and overwrite the restored m_bShowOnlyViewed.
        if (IsDialogInitialized())
            UpdatePrecision();
    });
}

bool CSimulateToolpathsDlg::OnInitDialog()
{
    CToolpathOutputDlg::OnInitDialog();
    // When the visible part is no different from the stock, the option has no use and is switched
    // off. The caller must set m_bVisiblePartDiffers before the dialog opens.
    if (!m_bVisiblePartDiffers) {
        m_bShowOnlyViewed = 0;
        // The box has to be cleared on screen as well, because UpdatePrecision reads the widgets
        // and would bring the old flag back.
        UpdateData(false);
        m_onlyViewed->setEnabled(false);
    }
    UpdatePrecision();
    return true;
}

void CSimulateToolpathsDlg::DoDataExchange(bool saveAndValidate)
{
    CToolpathOutputDlg::DoDataExchange(saveAndValidate);
    if (saveAndValidate) {
        m_nResolution = m_resolution->currentIndex();
        m_bShowOnlyViewed = m_onlyViewed->isChecked() ? 1 : 0;
    } else {
        m_resolution->setCurrentIndex(m_nResolution);
        m_onlyViewed->setChecked(m_bShowOnlyViewed != 0);
    }
}

double CSimulateToolpathsDlg::GetGridDensity() const
{
    // The density depends on the area simulated: the visible part when the box is checked,
    // otherwise the whole stock.
    return SimulationGridDensity(m_nResolution, m_bShowOnlyViewed ? m_dVisibleArea : m_dStockArea);
}

void CSimulateToolpathsDlg::UpdatePrecision()
{
    // GetGridDensity works from the members, so the widgets are read into them first.
    UpdateData(true);
    const std::string text = SimulationPrecisionText(GetGridDensity(), m_bInches);
    m_precision->setText(QString::fromStdString(FormatC(LoadString(IDS_PRECISION).c_str(), text.c_str())));
}

// There is no file to check, so this step accepts whatever was chosen.
bool CSimulateToolpathsDlg::OnOk()
{
    CSettingsFile settings;
    settings.WriteInt(m_section, "Resolution", m_nResolution);
    settings.WriteInt(m_section, "ShowOnlyViewed", m_bShowOnlyViewed);
    SaveChoice();
    return true;
}
