#pragma once

#include "app/SimulatorHandOver.h"
#include "core/DoubleRect.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAppServicesHolder;
class CMioMemFile;
class CNewMDIFrameWnd;
class CSingleInstance;
class QPrinter;

// The design program's application object: one instance per user, the
// folders and seed files, the program-wide tables and services, the
// simulator hand-over and the parameters handed to the next new document.
class CTavroFoamApp : public QObject
{
public:
    CTavroFoamApp();
    ~CTavroFoamApp() override;

    // Start-up before the main frame exists. arguments: the command line
    // after the program name. programFolder: empty for the default. False
    // when another instance runs (any existing file named on the command line
    // is handed to it first); the program then ends.
    bool InitInstance(const QStringList& arguments, const std::string& programFolder = {});
    // Start-up once the main frame exists: its commands, the files handed
    // over by later starts and the drawings the crash check offered to reopen.
    void AttachMainFrame(CNewMDIFrameWnd* frame);
    // Saves what start-up loaded and releases what it created.
    int ExitInstance();

    // Opens an existing file in a window of its document type and lists it
    // in the recent files. A missing file, an unknown type or a file that
    // cannot be read is reported and leaves no window and no recent entry.
    bool OpenDocumentFile(const std::string& path);
    const QStringList& GetRecentFiles() const { return m_recentFiles; }
    // Puts the file at the top of the recent files (saved documents too).
    void AddRecentFile(const std::string& path);
    // Opens the recent file at index (0 the latest); one that cannot be
    // opened is reported and leaves the list.
    bool OpenRecentFile(int index);

    // New documents.
    void NewDocumentOfTemplate(int position);
    void OnFileNewCad() { NewDocumentOfTemplate(1); }
    void OnFileNewCam();
    void NewCadDocumentFrom(const std::string& title, void* data, const std::string& name,
                            const CDoubleRect* extents);
    void NewCamDocumentFrom(const std::string& title, void* data, void* source);
    void OnFileCrashRecovery();
    void OpenRecoveredDocument(const std::string& path, int position);
    void OnAppAbout();
    void PrinterSetup();
    // Makes the named printer (compared without case) the program's
    // printer. False when it does not exist, with message 63869 when
    // reportErrors; the current printer then stays.
    bool SelectPrinter(const std::string& printerName, bool reportErrors);
    QPrinter* GetPrinter();

    // Language and help. A language switch stores the code and starts the
    // program again once every document has closed; when one stays open
    // nothing changes and this instance keeps its lock.
    void SwitchLanguage(int code);
    void ShowHelpTopic(uint32_t resourceId);
    void ShowHelpPage(const std::string& page);
    void OnHelpManual();
    std::string m_strHelpFilePath;
    // Starts the program again after a language switch; tests replace it.
    std::function<bool(const QString& program)> m_startProgram;

    // The simulator hand-over.
    bool Run3DViewer(CMioMemFile& job, const std::string& key, const std::string& program)
    {
        return m_handOver.Run3DViewer(job, key, program);
    }
    CSimulatorHandOver& GetHandOver() { return m_handOver; }

    int m_nOpenViews = 0;
    int m_nLanguage = 1;
    std::string m_strLangSuffix;
    void* m_pNewDocData = nullptr;
    double m_dNewDocA = 0.0;
    double m_dNewDocB = 0.0;
    std::string m_strNewDocTitle;
    std::string m_strNewDocName;
    CDoubleRect m_rcNewDocExtents;
    void* m_pNewDocSource = nullptr;
    int m_bStartupDone = 0;

    // The "Settings" values of the program's settings file.
    int m_nPreview3DResolution = 2;
    // The pages the print preview showed last.
    int m_nNumPreviewPages = 0;
    int m_nRemoveNearlyVertical = 0;
    double m_dNearlyVerticalAngle = 2.0;
    int m_nDisable3D = 0;

    // Window implementations of the message, help, progress and busy-cursor
    // services; tests that record messages turn this off before start-up.
    bool m_bWindowServices = true;

    // The files that open once the main frame is there: drawings the crash
    // check offered to reopen, files named on the command line or handed
    // over by a later start while this one was still starting.
    std::vector<std::string> m_filesToReopen;

private:
    void ApplyLanguage(const std::string& programFolder);
    void InstallLanguageAndHelpCommands(CNewMDIFrameWnd* frame);
    void InstallOptionsCommands(CNewMDIFrameWnd* frame);
    void InstallPrintCommands(CNewMDIFrameWnd* frame);
    void LoadSettingsValues();
    void SaveSettingsValues();

    std::unique_ptr<CSingleInstance> m_instance;
    std::unique_ptr<CAppServicesHolder> m_services;
    CSimulatorHandOver m_handOver;
    ISimulatorService* m_previousSimulator = nullptr;
    QPointer<CNewMDIFrameWnd> m_frame;
    std::unique_ptr<QPrinter> m_printer;
    QStringList m_recentFiles;
    bool m_initialised = false;
    bool m_optionsLoaded = false;
};

// The running application object, or null.
CTavroFoamApp* GetTavroFoamApp();

// Copies a crash backup (".bck1" drawing, ".bck2" CAM file, extension
// without case) to a free name beside it ("<backup>.mk1" or "<backup>.mk2",
// else "_1" ...) and gives the copy's path with the template position that
// opens it; position 0 and nothing copied for any other file.
std::string RecoverBackupFile(const std::string& backupPath, int& position);
