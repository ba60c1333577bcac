#pragma once

#include "core/HelpService.h"
#include "core/LanguageTable.h"
#include "core/MessageService.h"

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
    // A request as the topic map builds it ("<manual>::/<page>.htm").
    void ShowHelpPage(const std::string& request);

    // Opens a resolved page; tests replace it.
    std::function<void(const SHelpTarget&)> m_open = OpenHelpTarget;
    static void OpenHelpTarget(const SHelpTarget& target);
};
