/*
 * Runs the application from the single-instance lock to the final save. InitInstance takes the
 * lock, sets up folders, language, crash handling and command tables, and collects files to open.
 * AttachMainFrame then wires the menu commands and opens those files, and ExitInstance writes the
 * settings back and releases what start-up made. Files from the Open dialog, the recent list,
 * drops and later starts go through OpenDocumentFile, which reuses an open window or picks a
 * document template by position: 1 for drawings, 2 for CAM. New-document parameters travel in
 * member fields that are filled before the window opens.
 */
#include "app/TavroFoamApp.h"

#include "app/AboutDlg.h"
#include "app/AppServices.h"
#include "app/ArchivioDlg.h"
#include "app/CadProgramLink.h"
#include "app/DataFolders.h"
#include "app/DocumentWindows.h"
#include "app/FileDrop.h"
#include "app/MainFrame.h"
#include "app/ModelServices.h"
#include "app/PrinterList.h"
#include "app/PrinterSettingsRecord.h"
#include "app/ProgramFolders.h"
#include "app/RecentFileMenu.h"
#include "app/SingleInstance.h"
#include "cad/UserCommandMenu.h"
#include "core/CommandAliases.h"
#include "core/CommandTable.h"
#include "core/CrashHandler.h"
#include "core/CrashReport.h"
#include "core/FileException.h"
#include "core/FileNames.h"
#include "core/IniDocument.h"
#include "core/KeyCommandTable.h"
#include "core/MessageService.h"
#include "core/Opzioni.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "drawing/files/DocumentKind.h"
#include "drawing/styles/ProgramStyles.h"
#include "dxf/DxfDrawing.h"
#include "kernel/GeomKernel.h"
#include "ui/MainWindow.h"
#include "ui/menu/NewFrame.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSettings>

#include <filesystem>

namespace {

constexpr unsigned ID_PROJECTS_MANAGER = 32771; // "Open the Projects manager"

// Set by the constructor and cleared by the destructor, so GetTavroFoamApp gives null outside the
// object's lifetime.
CTavroFoamApp* g_theApp = nullptr;

const char* const kRecentSection = "Recent File List";

// The language code is kept in this same store by the language commands, so the two names must
// stay equal to those used there.
QSettings ApplicationSettings()
{
    return QSettings(QStringLiteral("MarlekTeam software"), QStringLiteral("tavroFoam"));
}

// A message number for AfxMessageBox, used when no template fits a file.
enum : int { kInvalidFileFormat = 62634 };

enum : unsigned {
    ID_FILE_NEW_CAD = 32797,
    ID_FILE_NEW_CAM = 34090,
    ID_FILE_CRASH_RECOVERY = 33809,
};

void SetCrashScreen(const QScreen* screen)
{
    if (screen)
        SetCrashScreenInfo(
            {screen->size().width(), screen->size().height(), screen->depth(), int(screen->refreshRate())});
}

} // namespace

// The window services while the application runs.
class CAppServicesHolder
{
public:
    // Each service is installed by the initialiser that stores its predecessor. Members are built
    // in declaration order, not in the order written here, so every service object must be
    // declared before the m_previous field whose initialiser hands out its address.
    explicit CAppServicesHolder(CTavroFoamApp& app)
        : m_previousMessages(SetMessageService(&m_messages)), m_previousHelp(SetHelpService(&m_help)),
          m_previousFileChoice(SetFileChoiceService(&m_fileChoice)),
          m_previousShellOpen(SetShellOpenService(&m_shellOpen)),
          m_previousCadProgram(SetCadProgramService(&m_cadProgram)), m_printers(app),
          m_previousPrinters(SetPrintLayoutPrinters(&m_printers))
    {
    }
    // The former services go back before the members are destroyed, so no service pointer is left
    // aimed at a dead object.
    ~CAppServicesHolder()
    {
        SetPrintLayoutPrinters(m_previousPrinters);
        SetCadProgramService(m_previousCadProgram);
        SetShellOpenService(m_previousShellOpen);
        SetFileChoiceService(m_previousFileChoice);
        SetMessageService(m_previousMessages);
        SetHelpService(m_previousHelp);
    }

private:
    CQtMessageService m_messages;
    CQtHelpService m_help;
    CQtFileChoiceService m_fileChoice;
    CQtShellOpenService m_shellOpen;
    CCadProgramLink m_cadProgram;
    CModelServices m_model;
    IMessageService* m_previousMessages;
    IHelpService* m_previousHelp;
    IFileChoiceService* m_previousFileChoice;
    IShellOpenService* m_previousShellOpen;
    ICadProgramService* m_previousCadProgram;
    // Declared ahead of m_previousPrinters, whose initialiser installs this object.
    CAppLayoutPrinters m_printers;
    IPrintLayoutPrinters* m_previousPrinters;
};

CTavroFoamApp* GetTavroFoamApp()
{
    return g_theApp;
}

CTavroFoamApp::CTavroFoamApp()
{
    g_theApp = this;
    // Model code hands its simulation jobs over through this object.
    m_previousSimulator = SetSimulatorService(&m_handOver);
}

CTavroFoamApp::~CTavroFoamApp()
{
    // Covers a caller that has not ended the instance itself; after an earlier ExitInstance the
    // flag is off and nothing is saved twice.
    if (m_initialised)
        ExitInstance();
    // m_handOver is a member and dies after this body, so it must be withdrawn as the simulator
    // service here.
    SetSimulatorService(m_previousSimulator);
    // A newer application object may have taken the pointer over; it then keeps it.
    if (g_theApp == this)
        g_theApp = nullptr;
}

bool CTavroFoamApp::InitInstance(const QStringList& arguments, const std::string& programFolder)
{
    // Installed before the lock is tried, because a refused start still has a message to show.
    if (m_bWindowServices)
        m_services = std::make_unique<CAppServicesHolder>(*this);
    // Drawings open ".dxf" files through the DXF library.
    DxfInstallDrawingReader();

    // Comes before any settings or folders are touched, so a second start leaves the running
    // instance's data alone.
    m_instance = std::make_unique<CSingleInstance>(QStringLiteral("tavroFoam"));
    if (!m_instance->TryLock()) {
        // Arguments that name no existing file, such as switches, are skipped. Paths are made
        // absolute because the running instance may have another working folder.
        for (const QString& argument : arguments) {
            if (QFileInfo(argument).isFile())
                m_instance->SendPath(QFileInfo(argument).absoluteFilePath().toStdString());
        }
        AfxMessageBox(64406, MB_ICONINFORMATION);
        m_instance.reset();
        m_services.reset();
        return false;
    }
    connect(m_instance.get(), &CSingleInstance::PathReceived, this, [this](const QString& path) {
        if (!m_frame) {
            // Still starting (a start-up question is open): the file opens
            // with the others once the main frame is there.
            if (QFileInfo(path).isFile())
                m_filesToReopen.push_back(path.toStdString());
            return;
        }
        OpenDocumentFile(path.toStdString());
        // Asked again because opening can show dialogs, and m_frame turns null by itself once the
        // frame is destroyed.
        if (m_frame) {
            m_frame->raise();
            m_frame->activateWindow();
        }
    });
    // Set once the lock is held; until then ExitInstance returns at once, so a refused start
    // cannot overwrite saved settings.
    m_initialised = true;

    QSettings settings = ApplicationSettings();
    const int recent = settings.beginReadArray(QLatin1String(kRecentSection));
    // A missing list reads as 0 entries, and a stored list longer than the menu holds is cut to
    // kRecentFileCount.
    for (int i = 0; i < std::min(recent, kRecentFileCount); ++i) {
        settings.setArrayIndex(i);
        m_recentFiles << settings.value(QStringLiteral("File")).toString();
    }
    settings.endArray();

    // The folders, then the crash handling that writes into them. The crash
    // check reads the last run's log from Temp, so it comes before Temp is emptied.
    InitProgramFolders(programFolder);
    // Works from g_strProgramFolder rather than from its argument, so the program folders must be
    // set first.
    ApplyLanguage(programFolder);
    PrepareBaseFolders();
    SetCrashScreen(QGuiApplication::primaryScreen());
    InstallCrashHandlers();
    // The crash log names the screen the program runs on.
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [](QScreen* screen) {
        SetCrashScreen(screen);
        RefreshCrashSignalLines();
    });
    m_filesToReopen = CrashCheckPreviousRun();
    // Files named on the command line open once the main frame is there.
    for (const QString& argument : arguments)
        if (QFileInfo(argument).isFile())
            m_filesToReopen.push_back(QFileInfo(argument).absoluteFilePath().toStdString());

    // A plain owning pointer: ExitInstance deletes it and sets it back to null.
    g_pUnitsDialog = new CUnitsDialog;

    const std::string exePath = QCoreApplication::applicationFilePath().toStdString();
    // Written at every start, so the stored folder and program path follow a program that has been
    // moved.
    settings.setValue(
        QStringLiteral("Installazione/Path"),
        QString::fromStdString(WithTrailingSlash(QCoreApplication::applicationDirPath().toStdString())));
    settings.setValue(QStringLiteral("Installazione/ExeFileName"), QString::fromStdString(exePath));

    PrepareDataFolders();

    // Kernel tolerances: zero 1e-6, distance 0.01.
    gk_set_tolerance_factor(10000);
    // The two figures belong together: 10000 times 1e-6 gives the distance of 0.01.
    gk_set_zero_tolerance(1e-6);

    g_CommandTable.Load(g_strUserDataFolder);
    LoadCommandAliases(g_strUserDataFolder + kCommandAliasFileName);
    LoadProgramStyles(GetProgramStyles());
    CUserCommandMenu::Load(g_strUserCommandsFolder);
    // After the user commands: a key bound to an unknown "M_" command is dropped.
    g_KeyCommandTable.SetPath(g_strUserDataFolder + "CadKeys.acc");
    // Just the returned index counts here, so the four output pointers are left null; 0 or more
    // means the command exists.
    g_KeyCommandTable.Load([](const std::string& name) {
        return CUserCommandMenu::FindCommand(name, nullptr, nullptr, nullptr, nullptr) >= 0;
    });
    LoadSettingsValues();
    return true;
}

void CTavroFoamApp::AttachMainFrame(CNewMDIFrameWnd* frame)
{
    // From here on, a path sent by a later start is opened directly instead of being queued.
    m_frame = frame;
    // The view options, once the main frame exists; the working tolerance
    // starts at its standard value whatever the last exit left.
    if (m_initialised && !m_optionsLoaded) {
        g_Opzioni.Load();
        g_Opzioni.TollUnits = 0.02;
        // Keeps a second attach from reloading over changed options, and tells ExitInstance that
        // there are loaded options to save.
        m_optionsLoaded = true;
    }
    SetMainWindow(frame);
    if (frame) {
        CCommandMap& commands = frame->Commands();
        // The handlers keep a bare pointer to this object, so it must outlive the frame's use of
        // them. Those that need the frame read m_frame when they run.
        commands.SetHandler(ID_APP_ABOUT, [this] { OnAppAbout(); });
        commands.SetHandler(ID_FILE_NEW_CAD, [this] { OnFileNewCad(); });
        commands.SetHandler(ID_FILE_NEW_CAM, [this] { OnFileNewCam(); });
        commands.SetHandler(ID_FILE_CRASH_RECOVERY, [this] { OnFileCrashRecovery(); });
        commands.SetHandler(ID_FILE_PRINT_SETUP, [this] { PrinterSetup(); });
        commands.SetHandler(ID_PROJECTS_MANAGER, [this] { RunProjectsManager(m_frame); });
        commands.SetHandler(ID_FILE_NEW, [this] { OnFileNewCad(); });
        commands.SetHandler(ID_FILE_OPEN, [this] {
            const QString path = QFileDialog::getOpenFileName(
                m_frame, QString(), QString::fromStdString(g_strDocumentsFolder),
                QStringLiteral("Tavro Foam files (*.mk1 *.dxf *.mk2);;All files (*)"));
            if (!path.isEmpty())
                OpenDocumentFile(path.toStdString());
        });
        // The File menu lists the recent files; choosing one opens it.
        frame->SetPopupHook([this](CNewMenu* popup) { UpdateRecentFileMenu(popup, m_recentFiles); });
        // The menu numbers are consecutive: i = 2 gives ID_FILE_MRU_FILE1 + 2 and opens the third
        // entry. An index past the end of the list is refused by OpenRecentFile.
        for (int i = 0; i < kRecentFileCount; ++i)
            commands.SetHandler(ID_FILE_MRU_FILE1 + unsigned(i), [this, i] { OpenRecentFile(i); });
        commands.SetUpdater(ID_FILE_MRU_FILE1,
                            [this](QAction* action) { action->setEnabled(!m_recentFiles.isEmpty()); });
        // Files dropped on the frame open as if chosen with Open.
        AcceptDroppedFiles(frame, [this](const std::string& path) { OpenDocumentFile(path); });
        // Passes the addresses of the fields themselves, the same ones LoadSettingsValues fills
        // and SaveSettingsValues writes.
        InstallFrameCommands(frame, {&m_nPreview3DResolution, &m_nRemoveNearlyVertical, &m_nDisable3D});
        InstallLanguageAndHelpCommands(frame);
        InstallOptionsCommands(frame);
        InstallPrintCommands(frame);
        // The toolbar buttons of these commands are live from the start.
        frame->UpdateToolBarCommands();
    }
    // With m_frame already set, a path arriving while a file opens here is not added to this list,
    // which would upset the running loop.
    for (const std::string& path : m_filesToReopen)
        OpenDocumentFile(path);
    m_bStartupDone = 1;
}

int CTavroFoamApp::ExitInstance()
{
    if (!m_initialised)
        return 0;
    // Cleared before the work starts, so a repeated call, such as the destructor's, ends at the
    // check above.
    m_initialised = false;
    SaveSettingsValues();
    // Options that were not loaded are not saved, since defaults would replace the user's stored
    // values.
    if (m_optionsLoaded)
        g_Opzioni.Save();
    m_optionsLoaded = false;
    // The alias file exists once the user has made an alias.
    const std::string aliases = g_strUserDataFolder + kCommandAliasFileName;
    // An existing file is rewritten even when the table is empty, so removed aliases do not come
    // back at the next start.
    if (!g_aliasToCommand.empty() || std::filesystem::exists(aliases))
        SaveCommandAliases(aliases);
    // The font size factors go back to their file now, while the folders and
    // the message windows still exist, not when the table dies with the program.
    CFontSizeTable& fontSizes = GetProgramStyles().fontSizes;
    if (!fontSizes.path.empty())
        fontSizes.Save();
    // An empty path marks the table as written: the check above then skips a further save.
    fontSizes.path.clear();
    delete g_pUnitsDialog;
    g_pUnitsDialog = nullptr;
    m_handOver.CloseHandOverHandles();

    QSettings settings = ApplicationSettings();
    // No size is given, so it follows from the indexes written; a list shorter than the last one
    // hides the older entries.
    settings.beginWriteArray(QLatin1String(kRecentSection));
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("File"), m_recentFiles[i]);
    }
    settings.endArray();
    settings.sync();

    SetMainWindow(nullptr);
    // The lock goes after the recent files are synced, and the services last, so the saves above
    // can still report through them.
    m_instance.reset();
    m_services.reset();
    return 0;
}

// The defaults repeat the field initialisers in the class, and the key names must match those in
// SaveSettingsValues.
void CTavroFoamApp::LoadSettingsValues()
{
    CSettingsFile file;
    m_nPreview3DResolution = file.GetInt("Settings", "RisoluzionePreview3D", 2);
    m_nRemoveNearlyVertical = file.GetInt("Settings", "GLOBAL_ELIMINA_QUASI_VERTICALI", 0);
    m_dNearlyVerticalAngle = file.GetDouble("Settings", "TangAngoloEliminaVerticali", 2.0);
    m_nDisable3D = file.GetInt("Settings", "DISABILITA_3D", 0);
}

void CTavroFoamApp::SaveSettingsValues()
{
    CSettingsFile file;
    file.WriteInt("Settings", "RisoluzionePreview3D", m_nPreview3DResolution);
    file.WriteInt("Settings", "GLOBAL_ELIMINA_QUASI_VERTICALI", m_nRemoveNearlyVertical);
    file.WriteDouble("Settings", "TangAngoloEliminaVerticali", m_dNearlyVerticalAngle);
    file.WriteInt("Settings", "DISABILITA_3D", m_nDisable3D);
}

// Adding B to A, B, C gives B, A, C. Entries are compared exactly, so callers should pass the
// absolute path, as OpenDocumentFile does; a relative spelling would be listed separately.
void CTavroFoamApp::AddRecentFile(const std::string& path)
{
    const QString entry = QString::fromStdString(path);
    m_recentFiles.removeAll(entry);
    m_recentFiles.prepend(entry);
    while (m_recentFiles.size() > kRecentFileCount)
        m_recentFiles.removeLast();
}

bool CTavroFoamApp::OpenDocumentFile(const std::string& path)
{
    // Must stay a named variable: it lives to the end of the method and so spans both the choice
    // of template and the opening of the window.
    const CSniffOnce sniffOnce;
    const QFileInfo file(QString::fromStdString(path));
    // A folder fails this test too and is reported as a file not found.
    if (!file.isFile()) {
        ReportFileException(path, CFileException(CFileException::fileNotFound, path));
        return false;
    }
    const std::string full = file.absoluteFilePath().toStdString();
    // A file already open comes forward in its window: a second window of
    // it would save over the first one's changes, or lose its own.
    if (CNewMDIChildWnd* open = FindDocumentWindow(m_frame, full)) {
        // Restored first, since activating a window does not by itself bring it back from its
        // minimised state.
        if (open->isMinimized())
            open->showNormal();
        m_frame->GetMdiArea()->setActiveSubWindow(open);
        AddRecentFile(full);
        return true;
    }
    const int position = TemplatePositionForFile(path);
    if (position == 0) {
        AfxMessageBox(kInvalidFileFormat, MB_ICONERROR);
        return false;
    }
    // Listed only once it opened: a file that failed has told why and left no window.
    CMyDocument* document = OpenDocumentWindow(m_frame, position, full);
    if (!document)
        return false;
    document->SetOpenedFile(full);
    AddRecentFile(full);
    return true;
}

bool CTavroFoamApp::OpenRecentFile(int index)
{
    if (index < 0 || index >= m_recentFiles.size())
        return false;
    // Success moves the entry to the top through AddRecentFile. Failure returns before the list is
    // touched, so index still names the same entry for the removal below.
    if (OpenDocumentFile(m_recentFiles[index].toStdString()))
        return true;
    m_recentFiles.removeAt(index);
    return false;
}

void CTavroFoamApp::NewDocumentOfTemplate(int position)
{
    // Drops data left by an earlier NewCadDocumentFrom or NewCamDocumentFrom, which a plain new
    // document must not pick up.
    m_pNewDocData = nullptr;
    OpenDocumentWindow(m_frame, position, {});
}

void CTavroFoamApp::OnFileNewCam()
{
    // Set before the call, because the window and its document are created inside it.
    m_dNewDocA = -1.0;
    m_dNewDocB = -1.0;
    NewDocumentOfTemplate(2);
}

// The data pointer is passed on without taking ownership. Null extents leave m_rcNewDocExtents as
// it was.
void CTavroFoamApp::NewCadDocumentFrom(const std::string& title, void* data, const std::string& name,
                                       const CDoubleRect* extents)
{
    m_pNewDocData = data;
    m_strNewDocTitle = title;
    m_strNewDocName = name;
    if (extents)
        m_rcNewDocExtents = *extents;
    OpenDocumentWindow(m_frame, 1, {});
}

void CTavroFoamApp::NewCamDocumentFrom(const std::string& title, void* data, void* source)
{
    m_pNewDocData = data;
    m_pNewDocSource = source;
    m_strNewDocTitle = title;
    OpenDocumentWindow(m_frame, 2, {});
}

std::string RecoverBackupFile(const std::string& backupPath, int& position)
{
    // The last extension decides: "Part.v2.BCK1" gives "bck1" and position 1.
    const QString suffix = QFileInfo(QString::fromStdString(backupPath)).suffix().toLower();
    position = suffix == QLatin1String("bck1") ? 1 : suffix == QLatin1String("bck2") ? 2 : 0;
    if (position == 0)
        return {};
    // The new extension is appended, not swapped: "Part.bck1" becomes "Part.bck1.mk1", which keeps
    // the backup's name visible.
    const std::string target = MakeUniqueFileName(backupPath + (position == 1 ? ".mk1" : ".mk2"));
    std::error_code ec;
    // With an error code the copy does not throw; OpenRecoveredDocument checks that the file is
    // there before opening it.
    std::filesystem::copy_file(backupPath, target, std::filesystem::copy_options::overwrite_existing, ec);
    return target;
}

void CTavroFoamApp::OnFileCrashRecovery()
{
    // "Backup of Cad file (*.bck1)|*.bck1|..." as the dialog's filters.
    QStringList filters;
    const QStringList parts = QString::fromStdString(LoadString(64039)).split(QLatin1Char('|'));
    // Labels and patterns alternate, so every second part is taken; Qt reads the pattern from the
    // label's brackets. "A (*.x)|*.x|" splits into three parts, and the empty last one is left out
    // by the i + 1 limit.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (!parts[i].isEmpty())
            filters << parts[i];
    }
    const QString path = QFileDialog::getOpenFileName(
        m_frame, QString(), QString::fromStdString(g_strDocumentsFolder), filters.join(QStringLiteral(";;")));
    if (path.isEmpty())
        return;
    int position = 0;
    const std::string target = RecoverBackupFile(path.toStdString(), position);
    if (position != 0)
        OpenRecoveredDocument(target, position);
}

void CTavroFoamApp::OpenRecoveredDocument(const std::string& path, int position)
{
    // Opens the window directly, past OpenDocumentFile, so the recovered copy does not enter the
    // recent files here.
    if (QFileInfo(QString::fromStdString(path)).isFile())
        OpenDocumentWindow(m_frame, position, path);
}

void CTavroFoamApp::OnAppAbout()
{
    CAboutDlg about(m_frame);
    about.exec();
}

QPrinter* CTavroFoamApp::GetPrinter()
{
    // The system's default printer, else (no printer at all) the PDF printer.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    // The application keeps ownership, and each call gives the same object, so choices made in the
    // print dialog or by SelectPrinter last.
    return m_printer.get();
}

bool CTavroFoamApp::SelectPrinter(const std::string& printerName, bool reportErrors)
{
    CWaitCursor wait;
    // The current printer is compared first, which spares building the printer list. An empty name
    // matches nothing and ends in the false return.
    if (!printerName.empty() && CompareNoCase(PrinterNameOf(*GetPrinter()), printerName) == 0)
        return true;
    // A layout may store only the 31 characters a device name held.
    const CPrinterList printers;
    const int found = printerName.empty() ? -1 : printers.FindPrinter(printerName);
    if (found >= 0) {
        // Uses the full name from the list, as the requested one may be a shortened form.
        SetPrinterByName(*GetPrinter(), printers.GetPrinterName(found));
        return true;
    }
    if (reportErrors) {
        std::string text = LoadString(63869);
        // A text without the placeholder is shown unchanged.
        const size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, printerName);
        AfxMessageBox(text, MB_ICONWARNING);
    }
    return false;
}

void CTavroFoamApp::PrinterSetup()
{
    // Printing to a PDF file is offered too: without a printer it is the only choice.
    QPrintDialog dialog(GetPrinter(), m_frame);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile);
    // The result is not needed: accepting the dialog writes the choices into the printer object it
    // was given.
    dialog.exec();
}
