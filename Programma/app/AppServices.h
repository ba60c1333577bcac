#pragma once

#include "core/FileChoiceService.h"
#include "core/HelpService.h"
#include "core/LanguageTable.h"
#include "core/MessageService.h"
#include "core/ShellOpenService.h"

#include <QString>

#include <functional>
#include <string>

// Message boxes of model code shown as QMessageBox over the active window,
// with the documented buttons and icon.
class CQtMessageService : public IMessageService
{
public:
    int ShowMessage(const std::string& text, unsigned type, int helpId) override;
};

// The process's help routing: set by the language step of start-up.
void SetHelpContext(const SHelpContext& context);
const SHelpContext& GetHelpContext();

// Help pages opened in the desktop's browser, or in the program's own page
// window where the desktop has none: for English the local page of the
// topic map beside the manual, for other languages the translated online page.
class CQtHelpService : public IHelpService
{
public:
    void ShowHelpTopic(uint32_t resourceId) override;
    void ShowHelpContents() override;
    void ShowNamedTopic(const std::string& page) override;
    // A request as the topic map builds it ("<manual>::/<page>.htm").
    void ShowHelpPage(const std::string& request);

    // Opens a resolved page; tests replace it.
    std::function<void(const SHelpTarget&)> m_open = OpenHelpTarget;
    static void OpenHelpTarget(const SHelpTarget& target);
};

// The platform's save dialog: Qt's form of the filter, the initial path, the
// suffix added to a name without one; empty on Cancel.
QString RunSaveFileDialog(const QString& filter, const QString& initialPath, const QString& defaultSuffix,
                          bool overwritePrompt);

// Model code's file choices in the platform's save dialog; tests replace
// the dialog.
class CQtFileChoiceService : public IFileChoiceService
{
public:
    bool ChooseSaveFile(std::string& path, const std::string& filter,
                        const std::string& defaultExtension) override;
    bool ChooseOpenFile(std::string& path, const std::string& filter,
                        const std::string& defaultExtension) override;

    std::function<QString(const QString& filter, const QString& initialPath, const QString& defaultSuffix)>
        m_runDialog = [](const QString& f, const QString& initial, const QString& suffix) {
            return RunSaveFileDialog(f, initial, suffix, true);
        };
};

// Files model code asks to open (a report page) go to the desktop's program
// for their type.
class CQtShellOpenService : public IShellOpenService
{
public:
    bool OpenFile(const std::string& path) override;
};
