// The application object's language and help: the start-up language step,
// the language menu and its restart, and the help commands.
#include "app/AppServices.h"
#include "app/LanguageDlg.h"
#include "app/SingleInstance.h"
#include "app/TavroFoamApp.h"
#include "core/HelpService.h"
#include "core/LanguageTable.h"
#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "ui/menu/NewFrame.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSettings>

namespace {

const QString kLanguageKey = QStringLiteral("Impostazioni/CodLingua");

enum : unsigned { ID_HELP_MANUAL = 34075 };

QSettings LanguageSettings()
{
    return QSettings(QStringLiteral("MarlekTeam software"), QStringLiteral("tavroFoam"));
}

} // namespace

void CTavroFoamApp::ApplyLanguage(const std::string&)
{
    QSettings settings = LanguageSettings();
    int code = settings.value(kLanguageKey, -1).toInt();
    if (code < 0) {
        // Asked once; closing the dialog keeps English. Without windows
        // (tests) nothing is asked and nothing stored.
        code = kLanguageEnglish;
        if (m_bWindowServices) {
            CLanguageDlg dialog;
            if (dialog.DoModal() == IDOK)
                code = dialog.m_nLanguage;
            settings.setValue(kLanguageKey, code);
        }
    }
    // A language whose file has gone would only change the help: English.
    if (!IsLanguageAvailable(code, g_strProgramFolder))
        code = kLanguageEnglish;
    m_nLanguage = code;
    m_strLangSuffix.clear();
    m_strHelpFilePath = g_strProgramFolder;
    ResetLanguageStrings();
    LoadProgramTexts(code == kLanguageEnglish);
    if (const SLanguageInfo* language = FindLanguage(code)) {
        m_strLangSuffix = language->suffix;
        g_strContextHelpFile = g_strProgramFolder + language->contextHelpFile;
        g_strContextHelpPopupFile = language->contextHelpText;
        g_strDateFormat = language->dateFormat;
        if (code == kLanguageEnglish)
            m_strHelpFilePath = g_strHtmlHelpFolder + "index.htm";
        else if (LoadLanguageStrings(g_strProgramFolder + language->languageFile))
            LoadProgramTexts(false); // the texts taken from the table at start-up, now translated
    }
    SetHelpContext({m_strLangSuffix, m_strHelpFilePath});
}

void CTavroFoamApp::SwitchLanguage(int code)
{
    // Every document closes first, asking to save as the Exit command does;
    // one that stays open leaves this instance as it was, lock included.
    if (m_frame) {
        QMdiArea* area = m_frame->GetMdiArea();
        area->closeAllSubWindows();
        if (!area->subWindowList().isEmpty())
            return;
    }
    m_nLanguage = code;
    QSettings settings = LanguageSettings();
    settings.setValue(kLanguageKey, code);
    settings.sync();
    if (m_frame && !m_frame->close())
        return;
    if (m_instance)
        m_instance->Unlock();
    const QString program = QCoreApplication::applicationFilePath();
    if (m_startProgram)
        m_startProgram(program);
    else
        QProcess::startDetached(program, {});
}

void CTavroFoamApp::ShowHelpTopic(uint32_t resourceId)
{
    WinHelp(HID_BASE_RESOURCE + resourceId, HELP_CONTEXT);
}

void CTavroFoamApp::ShowHelpPage(const std::string& page)
{
    if (auto* service = dynamic_cast<CQtHelpService*>(GetHelpService()))
        service->ShowHelpPage(page);
    else
        CQtHelpService().ShowHelpPage(page);
}

void CTavroFoamApp::OnHelpManual()
{
    if (m_strLangSuffix.empty())
        WinHelp(0, HELP_CONTENTS);
    else
        ShowHelpPage("::/AUG.70.010.htm");
}

void CTavroFoamApp::InstallLanguageAndHelpCommands(CNewMDIFrameWnd* frame)
{
    CCommandMap& commands = frame->Commands();
    for (int code = 0; code < kLanguageCount; ++code) {
        const unsigned id = FindLanguage(code)->menuId;
        commands.SetHandler(id, [this, code] { SwitchLanguage(code); });
        commands.SetUpdater(id, [this, code](QAction* action) {
            // A language without its file would restart the program unchanged.
            action->setEnabled(code != m_nLanguage && IsLanguageAvailable(code, g_strProgramFolder));
            action->setCheckable(true);
            action->setChecked(code == m_nLanguage);
        });
    }
    commands.SetHandler(ID_HELP_MANUAL, [this] { OnHelpManual(); });
    commands.SetHandler(ID_HELP_FINDER, [] { WinHelp(0, HELP_CONTENTS); });
}
